/*
 * Runs the coupon list from the session reply to the payment record. Loading the view builds the
 * header, table and bar, and viewDidLoad then reads budget, coupons and earlier choices from the
 * record. A tap on a row changes the record's list of chosen ids, from which both the total and
 * the ticks are derived, so the screen keeps no second list of choices. Leaving forward goes
 * through a segue, whose inputs are handed over in prepare; leaving by a pop reports a
 * cancellation.
 */
#include "checkout/coupon/CouponViewController.h"

#include "checkout/coupon/CouponChoice.h"
#include "checkout/coupon/CouponDetails.h"
#include "checkout/coupon/CouponEntry.h"
#include "checkout/coupon/couponTableViewCell.h"
#include "checkout/host/Color.h"
#include "checkout/host/Constants.h"
#include "checkout/host/PaymentCallBack.h"
#include "checkout/host/color.h"
#include "checkout/host/stringConstants.h"
#include "checkout/kit/GradientBackground.h"
#include "checkout/modes/BankLogo.h"
#include "checkout/kit/CancelConfirmation.h"
#include "checkout/modes/CancelAction.h"
#include "checkout/modes/PaymentOptionsView.h"
#include "checkout/modes/PaymentScreenChrome.h"
#include "checkout/modes/SessionReply.h"
#include "checkout/session/CheckoutClosing.h"
#include "checkout/session/TimeProgress.h"
#include "paywithtarnwick/Payment.h"
#include "paywithtarnwick/StaticDataModel.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/AmountText.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Segue.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Toast.h"

#include <algorithm>

namespace tarnwick {

using Chrome = PaymentScreenChrome;
using platform::Json;
using platform::Rect;

namespace {

    constexpr double headerHeight = 100;
    constexpr double boxInset = 12;
    // Toasts sit above the bottom bar, centred.
    constexpr double toastRise = 80;

    std::shared_ptr<platform::Label> boxLabel(const platform::Font& font, double alpha)
    {
        auto label = std::make_shared<platform::Label>();
        label->setFont(font);
        label->setTextColor(platform::Color::rgba(1, 1, 1, alpha));
        return label;
    }

    // Relies on the order in which amountBox adds the parts: caption first, amount second. A box
    // with another number of parts gets its frame but its parts stay where they are.
    void layoutBox(platform::View* box, Rect frame)
    {
        if (!box)
            return;
        box->setFrame(frame);
        const auto& parts = box->subviews();
        const double width = std::max(0.0, frame.width() - 2 * boxInset);
        if (parts.size() == 2) {
            parts[0]->setFrame(Rect(boxInset, 10, width, 18));
            parts[1]->setFrame(Rect(boxInset, 32, width, 30));
        }
    }

} // namespace

// The object must already be owned by a shared_ptr, so this cannot be used from a constructor. The
// buttons and the table take their target, data source and delegate from here.
std::shared_ptr<CouponViewController> CouponViewController::self()
{
    return std::static_pointer_cast<CouponViewController>(shared_from_this());
}

void CouponViewController::loadView()
{
    CheckoutViewController::loadView();
    auto& root = *view();
    root.setBackgroundColor(color::mainViewBackground);
    loadHeader(root);

    const auto table = std::make_shared<platform::TableView>();
    // The factory captures its own copy of the identifier and not the screen, so the table holds
    // no reference back to its owner through it.
    table->registerCell(couponCell, [identifier = couponCell] { return couponTableViewCell::prototype(identifier); });
    table->setRowHeight(couponTableViewCell::rowHeight);
    table->setBackgroundColor(platform::Color::white());
    root.addSubview(table);
    couponTable = table;
    loadBar(root);
}

void CouponViewController::loadHeader(platform::View& root)
{
    const auto header = std::make_shared<platform::View>(Rect(0, 0, root.bounds().width(), headerHeight));
    root.addSubview(header);
    viewOfCoupans = header;
    viewOfCashback = amountBox("Cashback budget", cashbackCoupon, *header);
    viewOfSelectedCoupan = amountBox("Coupons chosen", selectedCoupon, *header);
}

// Builds one captioned box and adds it to the header. `amount` is an output: it is pointed at the
// value label, which the box keeps alive and whose text viewDidLoad fills in later.
std::shared_ptr<platform::View> CouponViewController::amountBox(
    const std::string& caption, std::weak_ptr<platform::Label>& amount, platform::View& header)
{
    const auto box = std::make_shared<platform::View>();
    box->setBackgroundColor(platform::Color::rgba(1, 1, 1, 0.14));
    box->layer().setCornerRadius(8);
    const auto title = boxLabel(platform::Font::systemFont(13), 0.85);
    title->setText(caption);
    const auto value = boxLabel(platform::Font::boldSystemFont(22), 1);
    box->addSubview(title);
    box->addSubview(value);
    header.addSubview(box);
    amount = value;
    return box;
}

void CouponViewController::loadBar(platform::View& root)
{
    const auto bar = Chrome::makeButtonBar();
    const auto cancel = Chrome::makeBarButton("Cancel");
    const auto proceed = Chrome::makeBarButton("Proceed to pay");
    // The line is a label without text, seen only through its white background.
    const auto line = std::make_shared<platform::Label>();
    line->setBackgroundColor(platform::Color::white());
    for (const auto& part : std::initializer_list<std::shared_ptr<platform::View>> { cancel, proceed, line })
        bar->addSubview(part);
    root.addSubview(bar);
    cancel->addTarget(self(), &CouponViewController::cancelTransaction, "cancelTransaction:");
    proceed->addTarget(self(), &CouponViewController::btnProceedPay, "btnProceedPay:");
    viewOfBottomButtons = bar;
    btnCancel = cancel;
    btnProceedToPay = proceed;
    lblLine = line;
}

void CouponViewController::viewDidLoad()
{
    CheckoutViewController::viewDidLoad();
    setEdgesForExtendedLayout(platform::RectEdge::none);
    if (const auto navigation = navigationController())
        navigation->setNavigationBarHidden(false);
    // The loader has to exist before the table asks for rows, because cellForRowAt uses it without
    // a check.
    cache = std::make_shared<LogoLoader::ImageCache>();
    logos_ = std::make_shared<LogoLoader>(cache, platform::Image::named("NetBIcon"));
    if (const auto table = couponTable.lock()) {
        table->setDataSource(std::static_pointer_cast<platform::TableViewDataSource>(self()));
        table->setDelegate(std::static_pointer_cast<platform::TableViewDelegate>(self()));
    }
    cashbackAmount = CouponChoice::budget(payment.get());
    couponList = SessionReply::reply(payment.get())["coupons"].array();
    // Choices already in the record count from the start, so the total agrees with the rows that
    // cellForRowAt ticks. The list must be read first, since the total is worked out from it.
    couponAmount = payment ? CouponChoice::total(payment->selected_coupon, couponList) : 0;
    if (const auto label = cashbackCoupon.lock())
        label->setText(amountText(cashbackAmount));
    if (const auto label = selectedCoupon.lock())
        label->setText(amountText(couponAmount));
    setNavigationGradient();
}

void CouponViewController::viewDidAppear(bool animated)
{
    CheckoutViewController::viewDidAppear(animated);
    setEdgesForExtendedLayout(platform::RectEdge::none);
}

void CouponViewController::viewWillDisappear(bool animated)
{
    CheckoutViewController::viewWillDisappear(animated);
    // Opening the mode chooser or the details over this screen also makes it disappear, and the
    // checkout has to go on then.
    if (!isMovingFromParent())
        return;
    if (!kovCallBack) {
        CheckoutClosing::dismissCheckout(*this, true);
        return;
    }
    // Off the stack, the checkout ends through the root, which closes only the checkout once the host has
    // its one result. Closing it from here would take the root down while it still waits for the gateway
    // to confirm a cancellation, and the host would hear nothing. A report already under way (the one that
    // popped this screen) wins: the root counts only the first report of a checkout.
    platform::DispatchQueue::main().async([callback = kovCallBack] {
        // Only the callback is captured, not the screen, which may be gone by the time this runs.
        callback->transactionResponse(CancelConfirmation::cancelledData, StaticDataModel::TXN_USERCANCELLED_CODE);
    });
}

// Frames come first and painting last, because the gradient is drawn to the header's bounds. Since
// it is repainted on each pass, it follows a change of size.
void CouponViewController::viewDidLayoutSubviews()
{
    const auto& root = *view();
    const auto bar = viewOfBottomButtons.lock();
    const auto header = viewOfCoupans.lock();
    const Rect content = Chrome::layout(root, nullptr, bar.get());
    const double width = content.width();
    // Two boxes share the width with three insets: at 320 each is 142 wide, the first starting at
    // 12 and the second at 166, which leaves 12 on the right.
    const double boxWidth = std::max(0.0, (width - 3 * boxInset) / 2);
    if (header) {
        header->setFrame(Rect(0, 0, width, headerHeight));
        layoutBox(viewOfCashback.lock().get(), Rect(boxInset, 14, boxWidth, headerHeight - 28));
        layoutBox(viewOfSelectedCoupan.lock().get(), Rect(2 * boxInset + boxWidth, 14, boxWidth, headerHeight - 28));
    }
    // The table takes what remains of the content below the header, and never less than zero.
    if (const auto table = couponTable.lock())
        table->setFrame(Rect(0, headerHeight, width, std::max(0.0, content.height() - headerHeight)));
    if (bar)
        Chrome::layoutBar(*bar, { btnCancel.lock().get(), btnProceedToPay.lock().get() }, lblLine.lock().get());
    if (header)
        createGradientLayer(*header);
}

// Expects the header to have its final frame. It runs on each layout pass, so whatever is added
// here has to bear being repeated.
void CouponViewController::createGradientLayer(platform::View& header)
{
    header.setBackgroundColor(Color::endColor);
    paintGradient(header, header.bounds(), Color::startColor, Color::endColor);
    Chrome::raise(header, { viewOfCashback.lock().get(), viewOfSelectedCoupan.lock().get() });
    setTitle(stringConstants::navigationTitle());
    Chrome::paintButtonBar(*view(), viewOfBottomButtons.lock().get(),
        { btnCancel.lock().get(), btnProceedToPay.lock().get(), lblLine.lock().get() });
    // When there is no countdown label, the bar's right item is left as it is.
    if (const auto countdown = TimeProgress::timeProgress().getTimerLabel(header))
        navigationItem().setRightBarButtonItem(std::make_shared<platform::BarButtonItem>(countdown));
}

void CouponViewController::btnProceedPay(const void*)
{
    // The hand-off check comes before the network check, so a tap that it turns down shows no
    // toast. The same hand-off object guards the details button.
    if (!payment || !handOff_.isReady(*this))
        return;
    if (!payment->isConnectedToNetwork()) {
        showToastAboveBar(stringConstants::noInternetToastMessage);
        return;
    }
    performSegue(proceedSegue, nullptr);
}

void CouponViewController::cancelTransaction(const void*) { CancelAction::run(*this, payment, kovCallBack); }

void CouponViewController::btnBackNav(const void* sender) { cancelTransaction(sender); }

void CouponViewController::btnViewDetails(platform::Control& sender)
{
    if (!handOff_.isReady(*this))
        return;
    if (!payment || !payment->isConnectedToNetwork()) {
        showToastAboveBar(stringConstants::noInternetToastMessage);
        return;
    }
    // The button travels along as the sender, because prepare finds the coupon through the row
    // that holds it.
    performSegue(detailsSegue, &sender);
}

void CouponViewController::prepare(platform::Segue& segue, platform::View* sender)
{
    // The inputs go over whatever happened to the connection since the tap: a screen opened without
    // them would have nothing to show or to pay with.
    if (segue.identifier() == proceedSegue) {
        if (const auto chooser = std::dynamic_pointer_cast<PaymentOptionsView>(segue.destination())) {
            // Both screens share one record, so the chosen ids reach the chooser without being
            // passed separately.
            chooser->payment = payment;
            chooser->kovCallBack = kovCallBack;
        }
        return;
    }
    const auto details = std::dynamic_pointer_cast<CouponDetails>(segue.destination());
    // The coupon is found by walking from the button to its cell and from the cell to its current
    // row. Cells are reused, so a row number stored in the button could belong to an earlier
    // coupon. If any step fails, `entry` stays null and the details receive nothing.
    const auto cell = sender ? couponTableViewCell::enclosing(*sender) : nullptr;
    const auto table = couponTable.lock();
    const auto path = cell && table ? table->indexPath(*cell) : std::nullopt;
    const Json* entry = path ? entryAt(path->row) : nullptr;
    if (segue.identifier() == detailsSegue && details && entry) {
        details->couponData = *entry;
        details->payment = payment;
    }
}

int CouponViewController::numberOfRowsInSection(platform::TableView&, int)
{
    return static_cast<int>(couponList.size());
}

std::shared_ptr<platform::TableViewCell> CouponViewController::cellForRowAt(
    platform::TableView& table, const platform::IndexPath& path)
{
    // The cell may have shown another coupon before, so title and brand are written even when the
    // entry has none, which clears the old text.
    auto cell = table.dequeueReusableCell(couponCell, path);
    const auto row = std::dynamic_pointer_cast<couponTableViewCell>(cell);
    const Json* entry = entryAt(path.row);
    if (!row || !entry)
        return cell;
    if (const auto image = row->couponImage.lock())
        logos_->show(image, CouponEntry::logoAddress(*entry, BankLogo::baseAddress(payment.get())));
    if (const auto details = row->viewDetails.lock())
        details->addTarget(self(), &CouponViewController::btnViewDetails, "btnViewDetailsWithSender:");
    if (const auto title = row->couponTitle.lock())
        title->setText(CouponEntry::text(*entry, "title"));
    if (const auto brand = row->couponProvider.lock())
        brand->setText(CouponEntry::text(*entry, "brand"));
    // The same string is appended to the line and passed as the part to colour: an amount of
    // "100.50" gives "Worth  ₹ 100.50", with "₹ 100.50" in the price colour.
    const std::string price = Constants::Inr + " " + CouponEntry::amountText(*entry);
    if (const auto worth = row->couponMiniAmount.lock())
        worth->setAttributedText(
            createAttributedString("Worth  " + price, color::worthLabelColor, price, color::priceLabelColor));
    const auto id = CouponEntry::id(*entry);
    // The conditional yields a temporary vector, which the reference keeps alive to the end of the
    // function; without a record it is empty.
    const auto& chosen = payment ? payment->selected_coupon : std::vector<std::int64_t> {};
    // A coupon without a usable id is never ticked, and a reused cell loses the tick of its former
    // coupon.
    row->showChosen(id && std::find(chosen.begin(), chosen.end(), *id) != chosen.end());
    return cell;
}

std::optional<double> CouponViewController::heightForRowAt(platform::TableView&, const platform::IndexPath&)
{
    return couponTableViewCell::rowHeight;
}

// Without a record, a row or an entry the tap ends before anything changes. Otherwise the toggle
// works on the record's own list, and the label and tick follow its outcome.
void CouponViewController::didSelectRowAt(platform::TableView& table, const platform::IndexPath& path)
{
    const auto row = std::dynamic_pointer_cast<couponTableViewCell>(table.cellForRow(path));
    const Json* entry = entryAt(path.row);
    if (!row || !entry || !payment)
        return;
    const auto outcome = CouponChoice::toggle(payment->selected_coupon, couponList, *entry, cashbackAmount);
    if (outcome == CouponChoice::Outcome::overBudget)
        showToastAboveBar(overBudgetToastMessage);
    // A refusal over the budget has shown its toast by now; this and any other outcome leave the
    // total and the tick alone.
    if (outcome != CouponChoice::Outcome::chosen && outcome != CouponChoice::Outcome::dropped)
        return;
    // Summing afresh from the ids avoids the rounding drift that adding and subtracting single
    // amounts would build up.
    couponAmount = CouponChoice::total(payment->selected_coupon, couponList);
    if (const auto label = selectedCoupon.lock())
        label->setText(amountText(couponAmount));
    row->showChosen(outcome == CouponChoice::Outcome::chosen);
}

platform::AttributedString CouponViewController::createAttributedString(const std::string& fullString,
    platform::Color fullStringColor, const std::string& subString, platform::Color subStringColor)
{
    platform::AttributedString text(fullString);
    // The whole text is coloured first, so that the part's colour replaces it afterwards; in the
    // other order the part would be painted over. If the part is not found, the single colour
    // remains.
    text.addForegroundColor(fullStringColor, { 0, text.length() });
    if (const auto part = getRangeOfSubString(subString, fullString))
        text.addForegroundColor(subStringColor, *part);
    return text;
}

std::string CouponViewController::amountText(double amount)
{
    return Constants::Inr + " " + platform::AmountText::format(amount);
}

void CouponViewController::showToastAboveBar(const std::string& message)
{
    auto& root = *view();
    const Rect frame = root.frame();
    // The point is measured from the root's size: 320 by 480 puts the toast at 160, 400.
    platform::Toast::show(root, message, platform::Toast::defaultDuration,
        platform::Point { frame.width() / 2, frame.height() - toastRise });
}

// Returns null for a row outside the list, which callers must check. The pointer leads into
// couponList and holds only until that list is replaced or resized.
const Json* CouponViewController::entryAt(int row) const
{
    return row >= 0 && row < static_cast<int>(couponList.size()) ? &couponList[static_cast<std::size_t>(row)] : nullptr;
}

} // namespace tarnwick
