/*
 * Lists one bank's instalment plans, lets the customer mark one and carries it on to card entry.
 * Loading reads the bank object into emiPlans; from then on selectedIndex ties the screen
 * together. A tap stores the row and reloads the table, drawing the marked row also writes the
 * total line, and btnnext builds the plan's JSON from the same index. The mark is a position, not
 * a plan, so emiPlans must keep its order while a mark stands.
 */
#include "checkout/card/EMIPlanViewController.h"

#include "checkout/card/CardView.h"
#include "checkout/host/Color.h"
#include "checkout/host/Constants.h"
#include "checkout/host/color.h"
#include "checkout/host/stringConstants.h"
#include "checkout/kit/ListCustomCell.h"
#include "checkout/modes/PaymentScreenChrome.h"
#include "platform/foundation/AmountText.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Toast.h"

namespace tarnwick {

using platform::Json;
using platform::Rect;

namespace {
    constexpr double margin = 15;
    constexpr double lineHeight = 28;
    constexpr double rowHeight = 52;
    constexpr double changeBankWidth = 120;
    // The background of the marked plan's row.
    constexpr platform::Color markedRowColour = platform::Color::rgba(239.0 / 255, 239.0 / 255, 244.0 / 255);

    // A member's text, or nothing when it is absent or no text.
    std::string textOf(const Json& plan, const char* key) { return plan[key].optionalString().value_or(""); }

    // An absent member, or text that does not parse as a number, counts as 0, so a plan lacking
    // its instalment or tenure shows a total of zero rather than failing.
    double numberOf(const Json& plan, const char* key)
    {
        const auto text = plan[key].optionalString();
        return text ? platform::AmountText::parse(*text).value_or(0) : 0;
    }
} // namespace

std::shared_ptr<EMIPlanViewController> EMIPlanViewController::self()
{
    return std::static_pointer_cast<EMIPlanViewController>(shared_from_this());
}

void EMIPlanViewController::loadView()
{
    PaymentScreen::loadView();
    loadChrome({}, "btncancel:");
    chromeStyle = { { .background = false, .gradientHeight = PaymentScreenChrome::amountPanelHeight }, true };
    auto& root = *view();
    const auto me = self();
    const auto next = PaymentScreenChrome::makeBarButton("Next");
    next->addTarget(me, &EMIPlanViewController::btnnext, "btnnext:");
    const auto bank = std::make_shared<platform::Label>();
    bank->setFont(platform::Font::boldSystemFont(15));
    bank->setNumberOfLines(2);
    bank->setTextColor(color::errorMsgDescription);
    const auto changeBank = std::make_shared<platform::Button>();
    changeBank->setTitle("Change bank");
    changeBank->titleLabel().setFont(platform::Font::systemFont(14, platform::FontWeight::semibold));
    changeBank->addTarget(me, &EMIPlanViewController::btnChangeBank, "btnChangeBank:");
    const auto table = std::make_shared<platform::TableView>();
    table->registerCell(ListCustomCell::reuseIdentifier, ListCustomCell::prototype);
    table->setRowHeight(rowHeight);
    table->setSeparatorInset({});
    table->setDataSource(me);
    table->setDelegate(me);
    const auto total = std::make_shared<platform::Label>();
    total->setFont(platform::Font::boldSystemFont(16));
    total->setTextColor(color::errorMsgDescription);
    // The members set below are weak, so it is the root view that keeps these parts alive; one
    // left out of this list would be gone once loadView returns.
    for (const auto& part : std::initializer_list<std::shared_ptr<platform::View>> { bank, changeBank, table, total, next })
        root.addSubview(part);
    btnNext = next;
    lblBank = bank;
    btnChangeBankButton = changeBank;
    tblPlan = table;
    lblTotalPayable = total;
}

void EMIPlanViewController::viewDidLoad()
{
    PaymentScreen::viewDidLoad();
    setEdgesForExtendedLayout(platform::RectEdge::none);
    view()->setBackgroundColor(color::mainViewBackground);
    storyBoard = Constants::getStoryboardInstance();
    if (const auto table = tblPlan.lock())
        table->setTableFooterView(std::make_shared<platform::View>());
    // Without a bank object the lookups run on a missing value: the caption is "Bank: " with
    // nothing after it, and the table has no rows.
    const Json bank = emiBankObj.value_or(Json::missing());
    lblBank.lock()->setText("Bank: " + textOf(bank, "display_name"));
    emiPlans = bank["emis"].optionalArray();
    lblTotalPayable.lock()->setText("");
    setNavigationGradient();
}

void EMIPlanViewController::viewDidLayoutSubviews()
{
    const Rect content = layoutChrome();
    // Cancel in the bar on the left half, Next on the right.
    if (const auto bar = viewOfCancel.lock()) {
        // The halving starts from the bar's present frame, so it relies on layoutChrome having set
        // the full width anew in this pass; otherwise each layout would halve it again. A bar 390
        // wide leaves 195 for Cancel and 195 for Next. Cancel is laid out after the bar is
        // narrowed, so that it fits the half.
        const Rect whole = bar->frame();
        const double half = whole.width() / 2;
        bar->setFrame(Rect(whole.minX(), whole.minY(), half, whole.height()));
        PaymentScreenChrome::layoutBar(*bar, { btnCancel.lock().get() }, nullptr);
        btnNext.lock()->setFrame(Rect(whole.minX() + half, whole.minY(), whole.width() - half, whole.height()));
    }
    // With content 390 wide from y 100 to 600, the bank line is 240 wide at x 15 and the
    // change-bank button starts at 270. Both end at 162, the table runs from 168 to 554, and the
    // total line sits at 562.
    const double inner = content.width() - 2 * margin;
    double y = content.minY() + 6;
    lblBank.lock()->setFrame(Rect(margin, y, inner - changeBankWidth, 2 * lineHeight));
    btnChangeBankButton.lock()->setFrame(Rect(content.width() - changeBankWidth, y, changeBankWidth, 2 * lineHeight));
    y += 2 * lineHeight + 6;
    const double totalY = content.maxY() - lineHeight - 10;
    tblPlan.lock()->setFrame(Rect(0, y, content.width(), std::max(0.0, totalY - y - 8)));
    lblTotalPayable.lock()->setFrame(Rect(margin, totalY, inner, lineHeight));
}

void EMIPlanViewController::createGradientLayer()
{
    PaymentScreen::createGradientLayer();
    if (const auto next = btnNext.lock())
        next->setBackgroundColor(Color::buttonEndColor);
    if (const auto changeBank = btnChangeBankButton.lock())
        changeBank->setTitleColor(Color::endColor);
}

int EMIPlanViewController::numberOfRowsInSection(platform::TableView&, int)
{
    return emiPlans ? static_cast<int>(emiPlans->size()) : 0;
}

std::string EMIPlanViewController::planTitle(const Json& plan)
{
    return textOf(plan, "description") + " @" + textOf(plan, "rate_of_interest") + "%";
}

// An instalment of "2500.50" over a tenure of "4" gives 10002.00; the plan's rate plays no part in
// the product.
std::string EMIPlanViewController::totalCost(const Json& plan)
{
    return platform::AmountText::twoDecimals(numberOf(plan, "emi_amount") * numberOf(plan, "emi_tenure"));
}

std::shared_ptr<platform::TableViewCell> EMIPlanViewController::cellForRowAt(
    platform::TableView& table, const platform::IndexPath& path)
{
    auto cell = table.dequeueReusableCell(ListCustomCell::reuseIdentifier, path);
    const auto row = std::dynamic_pointer_cast<ListCustomCell>(cell);
    if (!row || !emiPlans || path.row < 0 || path.row >= static_cast<int>(emiPlans->size()))
        return cell;
    row->setSeparatorInset({});
    row->setLayoutMargins({});
    const Json plan = (*emiPlans)[static_cast<std::size_t>(path.row)];
    // An entry that is no object still gets a row, drawn from a missing value with a zero total.
    // planDictionary refuses the same entry, so Next carries no plan for it.
    const Json entry = plan.isObject() ? plan : Json::missing();
    row->lblPlanTitle.lock()->setText(planTitle(entry));
    row->lblInstallments.lock()->setText(entry["emi_amount"].optionalString());
    const std::string total = totalCost(entry);
    row->lblTotalCost.lock()->setText(total);
    // Cells are reused, so colour and selected state are set for unmarked rows too; otherwise a
    // mark could turn up on another plan's row while scrolling.
    const bool marked = path.row == selectedIndex;
    row->setBackgroundColor(marked ? markedRowColour : platform::Color::white());
    row->setAccessibilitySelected(marked);
    if (marked)
        lblTotalPayable.lock()->setText("Total Payable: " + total);
    return cell;
}

void EMIPlanViewController::didSelectRowAt(platform::TableView& table, const platform::IndexPath& path)
{
    // The index has to change before the reload, since cellForRowAt compares against it to clear
    // the former mark and set the new one. Tapping the marked row again leaves it marked.
    selectedIndex = path.row;
    table.reloadData();
}

std::optional<Json> EMIPlanViewController::planDictionary() const
{
    if (!emiPlans || selectedIndex < 0 || selectedIndex >= static_cast<int>(emiPlans->size()))
        return std::nullopt;
    Json plan = (*emiPlans)[static_cast<std::size_t>(selectedIndex)];
    if (!plan.isObject())
        return std::nullopt;
    // The bank's code replaces any the plan brought along, and without one the plan's own entry is
    // removed, so "bank_code" comes from emiBankObj or is absent.
    const auto bankCode = emiBankObj ? (*emiBankObj)["bank_code"].optionalString() : std::nullopt;
    if (bankCode)
        plan.set("bank_code", *bankCode);
    else
        plan.remove("bank_code");
    return plan;
}

void EMIPlanViewController::btnnext(const void*)
{
    if (selectedIndex < 0) {
        platform::Toast::show(*view(), stringConstants::emiPlan);
        return;
    }
    const auto card = std::dynamic_pointer_cast<CardView>(
        storyBoard ? storyBoard->instantiateViewController("CardView") : nullptr);
    if (!card)
        return;
    card->takeCardHandOff(payment, paymentCallback, payableAmount, paymentMode, false);
    // Both EMI fields are filled in before the push, so they are in place by the time card entry
    // is shown. When planDictionary gives nothing, the plan text is empty while isEmi is still
    // set.
    card->isEmi = true;
    const auto plan = planDictionary();
    card->emiBankObjString = plan ? notPrettyString(*plan).value_or("") : "";
    handOff.push(*this, card);
}

std::optional<std::string> EMIPlanViewController::notPrettyString(const Json& value)
{
    if (!value.isArray() && !value.isObject())
        return std::nullopt;
    return value.compact();
}

void EMIPlanViewController::btnChangeBank(const void*)
{
    if (const auto navigation = navigationController())
        navigation->popViewController(false);
}

void EMIPlanViewController::btnBackNav(const void*) { backButtonAction(); }

} // namespace tarnwick
