/*
 * Asks why a payment is being cancelled and passes the answer to the payment callback. viewDidLoad
 * fills the reason list once; a tap then stores the chosen row's text, which btnAbort checks
 * before a confirmation alert leads to the report. The card is laid out by hand: code changes the
 * constants of two height constraints, and their change handlers call layOutCard, which places the
 * parts. loadView creates those constraints and fills the weak outlets, so it has to run before
 * the other steps.
 */
#include "checkout/session/FeedbackViewController.h"

#include "checkout/host/Color.h"
#include "checkout/host/Logger.h"
#include "checkout/host/PaymentCallBack.h"
#include "checkout/host/stringConstants.h"
#include "checkout/kit/GradientBackground.h"
#include "checkout/kit/ViewControllerUtilities.h"
#include "checkout/kit/viewOfShadow.h"
#include "checkout/session/FeedbackOptionCell.h"
#include "paywithtarnwick/Payment.h"
#include "paywithtarnwick/StaticDataModel.h"
#include "platform/foundation/Json.h"
#include "platform/ui/AlertAction.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Toast.h"

#include <algorithm>
#include <cstdio>

namespace tarnwick {

using platform::Rect;

namespace {

    constexpr double titleHeight = 50;
    constexpr double barHeight = 50;
    constexpr double describeOpenHeight = 90;
    // Taller lists scroll inside this height.
    constexpr double tableMaximumHeight = 220;

    std::shared_ptr<platform::Button> barButton(const std::string& title)
    {
        auto button = std::make_shared<platform::Button>();
        button->setTitle(title);
        button->setTitleColor(platform::Color::white());
        return button;
    }

} // namespace

void FeedbackViewController::loadView()
{
    ViewController::loadView();
    const auto& root = view();
    root->setBackgroundColor(platform::Color::rgba(0, 0, 0, 0.4));
    auto card = std::make_shared<viewOfShadow>();
    card->setBackgroundColor(platform::Color::white());
    card->cornerRadius = 6;

    const std::string question = "Why do you want to cancel?";
    // Read as a dialog named by its question, as an alert is.
    card->setAccessibilityRole(platform::AccessibilityRole::dialog);
    card->setAccessibilityLabel(question);
    // The card is 40 narrower than the root view, so taking off 72 leaves 16 on both sides of the
    // heading.
    auto heading = std::make_shared<platform::Label>(Rect(16, 12, root->bounds().width() - 72, 26));
    heading->setText(question);
    heading->setFont(platform::Font::boldSystemFont(17));
    card->addSubview(heading);

    auto table = std::make_shared<platform::TableView>();
    table->registerCell(FeedbackOptionCell::reuseIdentifier, [] { return std::make_shared<FeedbackOptionCell>(); });
    // self() works only once a shared pointer owns the controller, so this wiring belongs here and
    // could not run in a constructor.
    table->setDataSource(std::static_pointer_cast<platform::TableViewDataSource>(self()));
    table->setDelegate(std::static_pointer_cast<platform::TableViewDelegate>(self()));
    card->addSubview(table);

    auto describe = std::make_shared<viewOfShadow>();
    describe->setBackgroundColor(platform::Color::white());
    auto field = std::make_shared<platform::TextField>();
    field->setPlaceholder("Tell us the reason");
    describe->addSubview(field);
    card->addSubview(describe);

    auto bar = std::make_shared<platform::View>();
    auto keepPaying = barButton("Continue");
    auto abort = barButton("Cancel payment");
    auto line = std::make_shared<platform::Label>();
    line->setBackgroundColor(platform::Color::white());
    keepPaying->addTarget(self(), &FeedbackViewController::btnContinue, "btnContinue:");
    abort->addTarget(self(), &FeedbackViewController::btnAbort, "btnAbort:");
    const std::initializer_list<std::shared_ptr<platform::View>> barParts { keepPaying, line, abort };
    for (const auto& part : barParts)
        bar->addSubview(part);
    card->addSubview(bar);
    root->addSubview(card);

    // Both heights start at 0: the first layout shows neither rows nor the describe box.
    tableHeight_ = std::make_shared<platform::LayoutConstraint>(0, "heightOfTbl");
    describeHeight_ = std::make_shared<platform::LayoutConstraint>(0, "heightOfDescribeView");
    // The handlers hold a plain this because the controller owns both constraints. A shared
    // pointer here would form a cycle that keeps the controller alive.
    for (const auto& constraint : { tableHeight_, describeHeight_ })
        constraint->setChangeHandler([this](const platform::LayoutConstraint&) { layOutCard(); });

    viewOfBg = card;
    tblOptions = table;
    txtDescribe = field;
    viewOfButton = bar;
    viewOfDescribe = describe;
    lblLine = line;
    abortButton = abort;
    continueButton = keepPaying;
    heightOfTbl = tableHeight_;
    heightOfDescribeView = describeHeight_;
    // No constant has changed yet, so the first layout is asked for directly.
    layOutCard();
}

void FeedbackViewController::viewDidLoad()
{
    showDescribeBox(false);
    if (const auto table = tblOptions.lock())
        table->setScrollEnabled(false);
    // The fixed reason is added after the gateway's, which makes it the last row and leaves the
    // list with one row even when the gateway gives none.
    readGatewayReasons();
    reasonList.push_back(anyOtherReason);
    // The rows are known now; the card takes its height from them before it first appears.
    if (const auto table = tblOptions.lock())
        table->reloadData();
    // Follows the reload, because the height is taken from the table's content size.
    setTableHeightToContent();
    createGradientLayer();
}

// Adds the gateway's reasons to the list. The session data holds them as a text that is itself
// JSON, hence the second parse: the text ["Too slow","Wrong item"] gives two rows. Entries that
// are not texts are skipped, and a text that does not parse adds no rows.
void FeedbackViewController::readGatewayReasons()
{
    if (!payment || !payment->payment_data)
        return;
    const std::string reasons = (*payment->payment_data)["data"]["cancellation_reasons"].string();
    std::string error;
    const auto parsed = platform::Json::parse(reasons, &error);
    if (!parsed) {
        Logger::printLine("Error " + error);
        return;
    }
    for (const auto& reason : parsed->array()) {
        if (const auto text = reason.optionalString())
            reasonList.push_back(*text);
    }
}

// A layout pass can change the content size, so the height is matched again; an unchanged size
// writes nothing.
void FeedbackViewController::viewDidLayoutSubviews() { setTableHeightToContent(); }

void FeedbackViewController::viewDidAppear(bool)
{
    const auto table = tblOptions.lock();
    const auto height = heightOfTbl.lock();
    // The constant holds the full content height, not the height shown, so it tells whether rows
    // are cut off: 264 turns scrolling on, exactly 220 leaves it off.
    if (table && height && height->constant() > tableMaximumHeight)
        table->setScrollEnabled(true);
}

int FeedbackViewController::numberOfRowsInSection(platform::TableView&, int)
{
    return static_cast<int>(reasonList.size());
}

// Cells are reused, so text, image and checked state are set on every call, whatever the cell
// showed before.
std::shared_ptr<platform::TableViewCell> FeedbackViewController::cellForRowAt(
    platform::TableView& tableView, const platform::IndexPath& path)
{
    auto cell = std::dynamic_pointer_cast<FeedbackOptionCell>(
        tableView.dequeueReusableCell(FeedbackOptionCell::reuseIdentifier, path));
    if (!cell)
        return nullptr;
    // at() throws for a row outside the list instead of reading past its end.
    const std::string& reason = reasonList.at(static_cast<std::size_t>(path.row));
    if (const auto name = cell->lblOptionName.lock())
        name->setText(reason);
    cell->setSelectionStyle(platform::CellSelectionStyle::none);
    // The choice is matched by text, not by row number, so rows with equal reasons are marked
    // together.
    const bool chosen = reason == selectedReason;
    if (const auto image = cell->imgOption.lock())
        image->setImage(platform::Image::named(chosen ? "radioSelect" : "radioUnselect"));
    cell->setAccessibilityChecked(chosen);
    return cell;
}

void FeedbackViewController::didSelectRowAt(platform::TableView& tableView, const platform::IndexPath& path)
{
    view()->endEditing(true);
    // A path for which the table has no cell leaves the earlier choice in place.
    if (!tableView.cellForRow(path))
        return;
    selectedReason = reasonList.at(static_cast<std::size_t>(path.row));
    showDescribeBox(selectedReason == anyOtherReason);
    // All rows are reloaded, not just the tapped one, so that the previous choice loses its mark.
    tableView.reloadData();
    // The height is matched in a separate step after the reload. The weak pointer lets the screen
    // go away before that step runs.
    ViewControllerUtilities::delayWithSeconds(0, [weakSelf = std::weak_ptr(self())] {
        if (const auto screen = weakSelf.lock())
            screen->setTableHeightToContent();
    });
}

// Finds the reason to report. No choice shows a toast, a listed reason goes on as it is, and the
// fixed last reason is replaced by the typed text, so the report carries the customer's words
// instead of "Any other reason".
void FeedbackViewController::btnAbort(platform::Control&)
{
    view()->endEditing(true);
    if (selectedReason.empty()) {
        platform::Toast::show(*view(), "Please select cancellation reason");
        return;
    }
    if (selectedReason != anyOtherReason) {
        cancelTransaction(selectedReason);
        return;
    }
    // The box as it reads now: the customer may have changed it since an earlier attempt.
    const auto field = txtDescribe.lock();
    const std::string typed = field ? field->text() : std::string();
    if (typed.empty())
        platform::Toast::show(*view(), "Please enter cancellation reason");
    else
        cancelTransaction(typed);
}

void FeedbackViewController::cancelTransaction(const std::string& reason)
{
    auto alert = std::make_shared<platform::AlertController>(
        stringConstants::cancelTransactionMessage, "", platform::AlertControllerStyle::alert);
    // The reason is copied into the action, since the customer answers after this method has
    // returned and the reference may be dead by then.
    alert->addAction(std::make_shared<platform::AlertAction>("OK", platform::AlertActionStyle::defaultStyle,
        [weakSelf = std::weak_ptr(self()), reason](platform::AlertAction&) {
            // The locked pointer keeps the screen alive through both the report and the dismissal,
            // even if the report lets go of the last other owner.
            const auto screen = weakSelf.lock();
            if (!screen)
                return;
            if (screen->kovCallBack)
                screen->kovCallBack->transactionResponse(cancellationData(reason), StaticDataModel::TXN_USERCANCELLED_CODE);
            screen->dismiss(false);
        }));
    // Without a handler, this answer reports nothing and the chosen reason stays selected.
    alert->addAction(std::make_shared<platform::AlertAction>("Cancel", platform::AlertActionStyle::cancel));
    present(alert, true);
}

void FeedbackViewController::btnContinue(platform::Control&) { dismiss(true); }

bool FeedbackViewController::accessibilityPerformEscape()
{
    const auto keepPaying = continueButton.lock();
    // Goes through the button, so escape does what a press does. It returns false when the button
    // is gone.
    return keepPaying && keepPaying->accessibilityActivate();
}

std::shared_ptr<platform::View> FeedbackViewController::preferredFocusedView() const { return continueButton.lock(); }

void FeedbackViewController::createGradientLayer()
{
    const auto bar = viewOfButton.lock();
    if (!bar)
        return;
    bar->setBackgroundColor(Color::endColor);
    // The bar already has its height of 50 here, because loadView ends with a layout and
    // viewDidLoad calls this method later.
    paintGradient(*bar, Rect(0, 0, view()->frame().width(), bar->frame().height()), Color::buttonStartColor,
        Color::buttonEndColor);
    // The buttons and the line are raised above the painted gradient. The line comes last, so it
    // lies over the edges of both buttons.
    bar->bringSubviewToFront(abortButton.lock().get());
    bar->bringSubviewToFront(continueButton.lock().get());
    bar->bringSubviewToFront(lblLine.lock().get());
}

// Writes the report's text by hand, escaping the reason so that it stays one JSON string. The
// reason Too "slow" ends up as {"Error": "user canceled","Reason": "Too \"slow\""}.
std::string FeedbackViewController::cancellationData(const std::string& reason)
{
    std::string body;
    for (const char c : reason) {
        switch (c) {
        case '"': body += "\\\""; break;
        case '\\': body += "\\\\"; break;
        case '\b': body += "\\b"; break;
        case '\f': body += "\\f"; break;
        case '\n': body += "\\n"; break;
        case '\r': body += "\\r"; break;
        case '\t': body += "\\t"; break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char escaped[7];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
                body += escaped;
            } else {
                body += c;
            }
        }
    }
    return R"({"Error": "user canceled","Reason": ")" + body + "\"}";
}

void FeedbackViewController::showDescribeBox(bool shown)
{
    if (const auto height = heightOfDescribeView.lock())
        height->setConstant(shown ? describeOpenHeight : 0);
    // A height of 0 is not enough to make the box vanish, as the field inside keeps its own height
    // of 40.
    if (const auto describe = viewOfDescribe.lock())
        describe->setHidden(!shown);
}

void FeedbackViewController::setTableHeightToContent()
{
    const auto table = tblOptions.lock();
    const auto height = heightOfTbl.lock();
    // Written only on a difference: a new constant lays the card out, which can bring on another
    // layout pass and this method again, and the comparison ends that round.
    if (table && height && height->constant() != table->contentSize().height)
        height->setConstant(table->contentSize().height);
}

// Stacks title, table, describe box and button bar, and centres the card. In bounds of 360 by 640
// with 132 of rows and the box closed, the bar starts at 190, the card is 240 high and its top is
// at 200. With the box open the card is 338 high and starts at 151.
void FeedbackViewController::layOutCard()
{
    const auto card = viewOfBg.lock();
    if (!card)
        return;
    const Rect bounds = view()->bounds();
    const double width = bounds.width() - 40;
    const double tableShown = std::min(tableHeight_->constant(), tableMaximumHeight);
    const double describe = describeHeight_->constant();
    // The gap of 8 above the box counts only while the box is open.
    const double describeTop = titleHeight + tableShown + (describe > 0 ? 8 : 0);
    const double height = describeTop + describe + 8 + barHeight;
    card->setFrame(Rect(20, (bounds.height() - height) / 2, width, height));
    if (const auto table = tblOptions.lock())
        table->setFrame(Rect(0, titleHeight, width, tableShown));
    if (const auto box = viewOfDescribe.lock())
        box->setFrame(Rect(16, describeTop, width - 32, describe));
    // Relative to the box, which is 32 narrower than the card: another 20 off leaves 10 on both
    // sides.
    if (const auto field = txtDescribe.lock())
        field->setFrame(Rect(10, 25, width - 52, 40));
    if (const auto bar = viewOfButton.lock()) {
        bar->setFrame(Rect(0, height - barHeight, width, barHeight));
        if (const auto keepPaying = continueButton.lock())
            keepPaying->setFrame(Rect(0, 0, width / 2, barHeight));
        // Centred on the border between the two halves, 1 wide, and 10 short of the bar at top and
        // bottom.
        if (const auto line = lblLine.lock())
            line->setFrame(Rect(width / 2 - 0.5, 10, 1, barHeight - 20));
        if (const auto abort = abortButton.lock())
            abort->setFrame(Rect(width / 2, 0, width / 2, barHeight));
    }
}

std::shared_ptr<FeedbackViewController> FeedbackViewController::self()
{
    return std::static_pointer_cast<FeedbackViewController>(shared_from_this());
}

} // namespace tarnwick
