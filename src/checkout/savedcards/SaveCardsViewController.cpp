/*
 * Runs a saved-card payment: it lists the cards held in the payment record, keeps one selected,
 * collects its CVV, shows an applied discount and opens the bank page with the resulting form.
 * cardSelected is the common reset, run on load, on a row tap and after a removal. Typed CVV text
 * reaches selectedCVV when editing ends, so Pay and Apply end editing before they check it. A
 * removal goes from the row's button through a confirmation and a gateway request, and the list
 * changes once the reply confirms it.
 */
#include "checkout/savedcards/SaveCardsViewController.h"

#include "checkout/discount/DiscountListViewController.h"
#include "checkout/host/Color.h"
#include "checkout/host/Constants.h"
#include "checkout/host/FieldEncryption.h"
#include "checkout/host/GatewayPost.h"
#include "checkout/host/Logger.h"
#include "checkout/host/color.h"
#include "checkout/host/stringConstants.h"
#include "checkout/kit/ImageMeaning.h"
#include "checkout/modes/BankPageHandOff.h"
#include "checkout/modes/PaymentScreenChrome.h"
#include "checkout/modes/SessionReply.h"
#include "checkout/savedcards/SaveCardsCell.h"
#include "paywithtarnwick/Payment.h"
#include "platform/foundation/Text.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/AlertAction.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/KeyboardType.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Toast.h"
#include "platform/ui/Toolbar.h"

#include <algorithm>

namespace tarnwick {

using Chrome = PaymentScreenChrome;
using platform::Json;
using platform::Rect;

namespace {
    constexpr double gap = 10;
    constexpr double cardPanelHeight = 110;
    constexpr double applyPanelHeight = 50;
    constexpr double appliedPanelHeight = 112;
    constexpr double totalRowHeight = 40;
    constexpr double discountToastSeconds = 2.0;
    // The upper limit is applied while typing, in shouldChangeCharactersIn; the lower one when the
    // customer pays or asks for a discount. Both count characters, not bytes.
    constexpr std::size_t longestCvv = 4;
    constexpr std::size_t shortestCvv = 3;

    // The gateway's answer about a removal as text: the reply object written out again, a transport
    // error's description, or "Error occuerd".
    std::string removalAnswer(const platform::HttpResponse& response)
    {
        if (response.failed()) {
            Logger::printLine(*response.error);
            return *response.error;
        }
        const auto reply = GatewayPost::replyObject(response);
        // This fallback is not a JSON object, so removalConfirmed treats it as a failure, just
        // like an error description.
        return reply ? reply->compact() : "Error occuerd";
    }

    // Only a reply whose "status" is the number 1 says the card is gone.
    bool removalConfirmed(const std::string& answer)
    {
        // Text that gives no object leads to a missing status, which is no number. So {"status":1}
        // confirms the removal, while {"status":"1"} does not.
        const auto reply = Json::parse(answer);
        const Json status = reply && reply->isObject() ? (*reply)["status"] : Json::missing();
        return status.isNumber() && status.number() == 1;
    }

    // Takes the card `saveCardId` out of the record's list; the row it had, or nothing when it was not
    // listed (any more).
    std::optional<std::size_t> takeOutStoredCard(Payment& payment, const std::string& saveCardId)
    {
        // The card is found by id, not by a remembered row, because other removals may have
        // shifted the rows while the request was under way. Ids are compared as text, the form in
        // which the request carried them.
        auto& cards = payment.savedCards;
        const auto found = std::find_if(cards.begin(), cards.end(), [&](const Json& card) {
            return card.isObject() && card["saved_card_id"].exists()
                && std::to_string(card["saved_card_id"].integer()) == saveCardId;
        });
        if (found == cards.end())
            return std::nullopt;
        // The row is worked out before the erase, which invalidates the iterator. The caller needs
        // it to drop the matching entry of cvvSelectedFlag.
        const auto row = static_cast<std::size_t>(found - cards.begin());
        cards.erase(found);
        return row;
    }

    std::shared_ptr<platform::Label> label(double size, platform::Color colour = color::errorMsgDescription)
    {
        auto made = std::make_shared<platform::Label>();
        made->setFont(platform::Font::systemFont(size));
        made->setTextColor(colour);
        return made;
    }

    std::shared_ptr<platform::Button> linkButton(const std::string& title)
    {
        auto button = std::make_shared<platform::Button>();
        button->setTitle(title);
        button->setTitleColor(color::textColor);
        button->titleLabel().setFont(platform::Font::boldSystemFont(15));
        return button;
    }

    std::shared_ptr<platform::View> whitePanel()
    {
        auto panel = std::make_shared<platform::View>();
        panel->setBackgroundColor(platform::Color::white());
        panel->layer().setCornerRadius(6);
        return panel;
    }

    // A font name that can't be resolved gives the default font, so the caller has a usable font
    // either way.
    platform::Font fontOr(const std::string& name, double size) { return platform::Font::named(name, size).value_or(platform::Font()); }

    constexpr double lineHeight = 24;

    // A caption at the left and its value at the right of one line of `width` at `y`.
    void placeLine(platform::View* caption, platform::View* value, double width, double y)
    {
        // At a width of 380 the caption runs from 16 to 224 and the value from 224 to 364, so the
        // two meet without overlapping. The clamps stop negative sizes and positions before the
        // first real layout. A null view is skipped.
        constexpr double inset = 16;
        constexpr double valueWidth = 140;
        if (caption)
            caption->setFrame(Rect(inset, y, std::max(0.0, width - valueWidth - 2 * inset), lineHeight));
        if (value)
            value->setFrame(Rect(std::max(0.0, width - valueWidth - inset), y, valueWidth, lineHeight));
    }
} // namespace

SaveCardsViewController::SaveCardsViewController()
    : BadgedPaymentScreen(Refresh::OnRequest)
{
}

std::shared_ptr<SaveCardsViewController> SaveCardsViewController::self()
{
    // This needs a shared_ptr that already owns the screen, so the delegates, targets and handlers
    // that use it are set from loadView on, not in the constructor.
    return std::static_pointer_cast<SaveCardsViewController>(shared_from_this());
}

void SaveCardsViewController::loadView()
{
    BadgedPaymentScreen::loadView();
    loadPayChrome();
    content_ = std::make_shared<platform::ScrollView>();
    view()->addSubview(content_);
    auto& content = content_->documentView();
    const auto table = std::make_shared<platform::TableView>();
    table->registerCell(SaveCardsCell::reuseIdentifier, SaveCardsCell::prototype);
    table->setRowHeight(SaveCardsCell::rowHeight);
    table->setSeparatorStyle(platform::SeparatorStyle::none);
    table->setBackgroundColor(platform::Color::clear());
    table->setDataSource(self());
    table->setDelegate(self());
    content.addSubview(table);
    tblSaveCards = table;
    loadCardPanel(content);
    loadVoucherArea(content);
    // The constraints come last because their change handler lays out the views built above, and
    // layOutContent uses voucher_.close without a null check.
    loadConstraints();
}

void SaveCardsViewController::loadCardPanel(platform::View& content)
{
    const auto panel = whitePanel();
    const auto brand = std::make_shared<platform::ImageView>(Rect(16, 12, 48, 32));
    brand->setContentMode(platform::ContentMode::scaleAspectFit);
    const auto number = label(17, color::textColor);
    number->setFrame(Rect(76, 12, 260, 32));
    const auto cvv = std::make_shared<platform::TextField>(Rect(16, 54, 96, 36));
    cvv->setPlaceholder("CVV");
    cvv->setSecureTextEntry(true);
    cvv->setKeyboardType(platform::KeyboardType::numberPad);
    cvv->setBorderStyle(platform::TextBorderStyle::roundedRect);
    cvv->setDelegate(self());
    const auto tick = std::make_shared<platform::ImageView>(Rect(128, 62, 20, 20));
    const auto noCvv = linkButton("My card has no CVV");
    noCvv->titleLabel().setFont(platform::Font::systemFont(14));
    noCvv->titleLabel().setTextAlignment(platform::TextAlignment::left);
    noCvv->setFrame(Rect(150, 54, 150, 36));
    noCvv->addTarget(self(), &SaveCardsViewController::btnHideTextfield, "btnHideTextfield:");
    // The words and the tick drawn beside them are one check box.
    noCvv->setAccessibilityRole(platform::AccessibilityRole::checkBox);
    noCvv->attachLabel(tick);
    noCvvBox_ = noCvv;
    lblErrorcvvNumber = label(12, Color::redColor);
    lblErrorcvvNumber->setFrame(Rect(16, 91, 300, 16));
    lblErrorcvvNumber->setHidden(true);
    lblErrorcvvNumber->setAccessibilityAnnounces(true);
    for (const auto& part : std::initializer_list<std::shared_ptr<platform::View>> {
             brand, number, cvv, tick, noCvv, lblErrorcvvNumber })
        panel->addSubview(part);
    content.addSubview(panel);
    // These outlets are locked at each use and don't own their views; the view tree does. The
    // error label is used without a lock and is held by the screen itself.
    viewOfbg = panel;
    imgCards = brand;
    lblCardNumber = number;
    txtField = cvv;
    imgTickmark = tick;
}

void SaveCardsViewController::loadVoucherArea(platform::View& content)
{
    const auto area = whitePanel();
    const auto apply = std::make_shared<platform::View>();
    const auto count = label(14);
    voucher_.apply = linkButton("Apply code");
    voucher_.apply->addTarget(self(), &SaveCardsViewController::btnApplyVoucher, "btnApplyVoucher:");
    apply->addSubview(count);
    apply->addSubview(voucher_.apply);

    const auto applied = std::make_shared<platform::View>();
    const auto code = label(15);
    voucher_.close = linkButton("\u2715");
    voucher_.close->setAccessibilityLabel("Remove discount code");
    voucher_.close->addTarget(self(), &SaveCardsViewController::btnClosedCoupan, "btnClosedCoupan:");
    voucher_.discountCaption = label(14);
    voucher_.discountCaption->setText("Discount");
    lblConvenienceFeeTitle = label(14);
    lblConvenienceFeeTitle->setText("Convenience fee");
    voucher_.discountedCaption = label(14);
    voucher_.discountedCaption->setText("Amount after discount");
    const auto discount = label(14, color::green);
    const auto fee = label(14);
    const auto discounted = label(14);
    for (const auto& value : { discount, fee, discounted })
        value->setTextAlignment(platform::TextAlignment::right);
    for (const auto& part : std::initializer_list<std::shared_ptr<platform::View>> { code, voucher_.close,
             voucher_.discountCaption, discount, lblConvenienceFeeTitle, fee, voucher_.discountedCaption, discounted })
        applied->addSubview(part);

    voucher_.totalCaption = label(15, color::textColor);
    voucher_.totalCaption->setText("Total payable");
    const auto total = label(17, color::textColor);
    total->setFont(platform::Font::boldSystemFont(17));
    total->setTextAlignment(platform::TextAlignment::right);
    for (const auto& part : std::initializer_list<std::shared_ptr<platform::View>> { apply, applied, voucher_.totalCaption, total })
        area->addSubview(part);
    content.addSubview(area);

    viewofVoucher = area;
    viewOfApplyVoucher = apply;
    viewOfAppliedVoucher = applied;
    lblVoucherAvvailable = count;
    lblAppliedVoucher = code;
    lblCoupanAppliedPrice = discount;
    lblDiscountedConFee = fee;
    lblDiscountedAmount = discounted;
    lblTotalPayment = total;
}

void SaveCardsViewController::loadConstraints()
{
    tableHeight_ = std::make_shared<platform::LayoutConstraint>(0, "heightOfTbl");
    topOfCardView = std::make_shared<platform::LayoutConstraint>(gap, "topOfCardView");
    // The starting states are set before the handlers are attached below, so they cause no layout
    // while the set of constraints is incomplete.
    topOfCardView->setActive(false);
    heightOfSelectedCardView = std::make_shared<platform::LayoutConstraint>(cardPanelHeight, "heightOfSelectedCardView");
    bottomOfCardView = std::make_shared<platform::LayoutConstraint>(gap, "bottomOfCardView");
    bottomOfApplyVoucher = std::make_shared<platform::LayoutConstraint>(0, "bottomOfApplyVoucher");
    bottomOfAppliedVoucher = std::make_shared<platform::LayoutConstraint>(0, "bottomOfAppliedVoucher");
    bottomOfAppliedVoucher->setActive(false);
    // The screen owns these constraints, so a handler holding it strongly would form a cycle and
    // keep the screen alive. With the weak pointer, a change after the screen has gone does
    // nothing.
    std::weak_ptr<SaveCardsViewController> weakSelf = self();
    for (const auto& constraint : { tableHeight_, topOfCardView, heightOfSelectedCardView, bottomOfCardView,
             bottomOfApplyVoucher, bottomOfAppliedVoucher }) {
        constraint->setChangeHandler([weakSelf](const platform::LayoutConstraint&) {
            if (const auto screen = weakSelf.lock())
                screen->layOutContent();
        });
    }
    heightOfTbl = tableHeight_;
}

void SaveCardsViewController::viewDidLoad()
{
    BadgedPaymentScreen::viewDidLoad();
    setEdgesForExtendedLayout(platform::RectEdge::none);
    // One entry per stored card, in the same order. removeStoredCard erases the matching entry so
    // the two lists stay in step, and btnApplyVoucher uses the size as its bound for
    // selectedIndex.
    if (payment)
        cvvSelectedFlag.assign(payment->savedCards.size(), 0);
    auto& root = *view();
    root.setBackgroundColor(color::mainViewBackground);
    actIndi = showActivityIndicatory(root);
    root.addSubview(actIndi);
    // The table is made as tall as its rows by setTableHeight and the surrounding scroll view
    // moves the page, so the table must not scroll by itself.
    if (const auto table = tblSaveCards.lock())
        table->setScrollEnabled(false);
    lblNoCardsAvailable = noRecordsLabel(noCardsMessage, root);
    root.addSubview(lblNoCardsAvailable);
    checkLabelNoCardsHiddenShow();
    if (const auto applied = viewOfAppliedVoucher.lock())
        applied->setHidden(true);
    if (const auto apply = viewOfApplyVoucher.lock())
        apply->setHidden(false);
    if (payment)
        coupanList = payment->discountCodeList;
    if (const auto count = lblVoucherAvvailable.lock())
        count->setText(std::to_string(coupanList.size()) + " discount code available");
    setNavigationGradient();
    if (const auto total = lblTotalPayment.lock())
        total->setText(Chrome::moneyText(payableAmount.value_or(0)));
    createGradientLayer();
    if (const auto field = txtField.lock())
        setToolBarToTextField(*field);
    // The first card starts out selected. This runs last because the reset touches the outlets,
    // the voucher labels and the constraints prepared above; with no cards it returns at once.
    cardSelected(0);
}

void SaveCardsViewController::viewDidLayoutSubviews()
{
    BadgedPaymentScreen::viewDidLayoutSubviews();
    // The scroll view gets its frame first, since layOutContent takes the width of the rows and
    // panels from it, and a constant changed by setTableHeight can already set off a layout.
    content_->setFrame(layoutPayChrome());
    setTableHeight();
    // Later layout passes must leave the voucher state alone, or a rotation or resize would hide a
    // discount that has been applied.
    if (isFirstLoad) {
        isFirstLoad = false;
        bottomOfApplyVoucher->setActive(true);
        bottomOfAppliedVoucher->setActive(false);
        if (const auto applied = viewOfAppliedVoucher.lock())
            applied->setHidden(true);
        if (const auto apply = viewOfApplyVoucher.lock())
            apply->setHidden(false);
    }
    layOutContent();
}

void SaveCardsViewController::layOutContent()
{
    // Stacks the table, the card panel and the voucher area from top to bottom, then sizes the
    // scrollable content to fit. It reads the constraints and sets frames, so it can be run again
    // at any time after loadView.
    if (!content_)
        return;
    const double width = content_->frame().width();
    const auto table = tblSaveCards.lock();
    if (table)
        table->setFrame(Rect(0, gap, width, tableHeight_->constant()));
    // With three cards the table takes 10 to 214, the card panel starts at 224 and ends at 334,
    // and the voucher area starts at 344. Once topOfCardView is active its constant of 10 is used
    // instead, as if there were no table.
    const double below = table && !topOfCardView->isActive() ? table->frame().maxY() + gap : topOfCardView->constant();
    const auto panel = viewOfbg.lock();
    if (panel)
        panel->setFrame(Rect(gap, below, std::max(0.0, width - 2 * gap), heightOfSelectedCardView->constant()));
    const double voucherTop = (panel ? panel->frame().maxY() : below) + bottomOfCardView->constant();
    const auto area = viewofVoucher.lock();
    if (!area)
        return;
    const double areaWidth = std::max(0.0, width - 2 * gap);
    // The applied panel needs its own constraint active and the other inactive. While the two are
    // being switched one after the other, a layout in between sees both or neither active and uses
    // the shorter panel; the second switch settles it.
    const bool applied = bottomOfAppliedVoucher->isActive() && !bottomOfApplyVoucher->isActive();
    const double panelHeight = applied ? appliedPanelHeight : applyPanelHeight;
    if (const auto apply = viewOfApplyVoucher.lock())
        apply->setFrame(Rect(0, 0, areaWidth, applyPanelHeight));
    placeLine(lblVoucherAvvailable.lock().get(), voucher_.apply.get(), areaWidth, (applyPanelHeight - lineHeight) / 2);
    if (const auto appliedPanel = viewOfAppliedVoucher.lock())
        appliedPanel->setFrame(Rect(0, 0, areaWidth, appliedPanelHeight));
    if (const auto code = lblAppliedVoucher.lock())
        code->setFrame(Rect(16, 8, std::max(0.0, areaWidth - 64), 24));
    voucher_.close->setFrame(Rect(std::max(0.0, areaWidth - 44), 6, 32, 28));
    placeLine(voucher_.discountCaption.get(), lblCoupanAppliedPrice.lock().get(), areaWidth, 38);
    placeLine(lblConvenienceFeeTitle.get(), lblDiscountedConFee.lock().get(), areaWidth, 62);
    placeLine(voucher_.discountedCaption.get(), lblDiscountedAmount.lock().get(), areaWidth, 86);
    // The total sits in a row of 40 below whichever panel shows: its line starts at 58 under the
    // apply panel and at 120 under the applied one. The whole area is then 90 or 152 high.
    placeLine(voucher_.totalCaption.get(), lblTotalPayment.lock().get(), areaWidth, panelHeight + (totalRowHeight - lineHeight) / 2);
    area->setFrame(Rect(gap, voucherTop, areaWidth, panelHeight + totalRowHeight));
    content_->setContentSize(platform::Size { width, area->frame().maxY() + gap });
}

void SaveCardsViewController::createGradientLayer()
{
    // This puts back the caption that updateDiscountValues changes to "Transaction Amount";
    // btnClosedCoupan calls this method for that reason.
    if (const auto caption = lblPayableAmount.lock())
        caption->setText("Payable Amount");
    BadgedPaymentScreen::createGradientLayer();
    if (const auto count = lblVoucherAvvailable.lock())
        count->setTextColor(Color::startColor);
}

std::shared_ptr<PaymentCallBack> SaveCardsViewController::reportingCallback() const { return kovCallBack; }

int SaveCardsViewController::storedCardCount() const
{
    // A missing payment record counts as no cards, which lets callers that check an index against
    // this count read payment without a null check of their own.
    return payment ? static_cast<int>(payment->savedCards.size()) : 0;
}

Json SaveCardsViewController::storedCard(int index) const
{
    // An index out of range and an entry that is not an object both give an empty object, so
    // callers can look up keys without checking first. The result is a copy, unaffected by later
    // removals from the list.
    if (index < 0 || index >= storedCardCount())
        return Json::emptyObject();
    const Json& card = payment->savedCards[static_cast<std::size_t>(index)];
    return card.isObject() ? card : Json::emptyObject();
}

// Makes one card current and discards what belonged to the previous one: the CVV, the tick for a
// card without CVV and any discount. An index outside the list changes nothing, so after the last
// card is removed the call has no effect.
void SaveCardsViewController::cardSelected(int index)
{
    if (index < 0 || index >= storedCardCount())
        return;
    const Json card = storedCard(index);
    selectedcardType = card["card_type"].optionalString();
    selectedSaveCardId = std::to_string(card["saved_card_id"].integer());
    selectedIndex = index;
    isCVVBtnSelected = false;
    selectedCVV.clear();
    discountCode.clear();
    btnClosedCoupan(nullptr);
    // selectedIndex has to be set before this reload, because cellForRowAt compares each row with
    // it to mark the chosen card.
    if (const auto table = tblSaveCards.lock())
        table->reloadData();
    showTick();
    if (const auto field = txtField.lock()) {
        field->setHidden(false);
        field->setText("");
    }
    if (const auto number = lblCardNumber.lock())
        number->setText(card["saved_card_number"].optionalString());
    if (const auto brand = imgCards.lock())
        ImageMeaning::show(*brand, selectedcardType.value_or(""));
}

void SaveCardsViewController::setTableHeight()
{
    const int cards = storedCardCount();
    // Three cards give 3 * 68 = 204. With no cards the table, the card panel and the gap under it
    // all shrink to 0, so no blank space remains.
    tableHeight_->setConstant(cards * SaveCardsCell::rowHeight);
    heightOfSelectedCardView->setConstant(cards == 0 ? 0 : cardPanelHeight);
    bottomOfCardView->setConstant(cards == 0 ? 0 : gap);
}

void SaveCardsViewController::checkLabelNoCardsHiddenShow()
{
    const bool none = storedCardCount() == 0;
    if (lblNoCardsAvailable)
        lblNoCardsAvailable->setHidden(!none);
    // The table pointer is converted to a plain view pointer because a braced list needs one
    // element type.
    for (const auto& part : { viewofVoucher.lock(), viewOfbg.lock(), std::shared_ptr<platform::View>(tblSaveCards.lock()) }) {
        if (part)
            part->setHidden(none);
    }
    // layOutContent then stops measuring from the table and starts the card panel at this
    // constraint's constant.
    if (none)
        topOfCardView->setActive(true);
}

// Done ends editing, and that is the moment textFieldDidEndEditing copies the typed digits into
// selectedCVV.
void SaveCardsViewController::setToolBarToTextField(platform::TextField& textfield)
{
    auto toolbar = std::make_shared<platform::Toolbar>();
    auto done = std::make_shared<platform::BarButtonItem>(platform::SystemItem::done);
    done->setAction(self(), &SaveCardsViewController::doneButton_Clicked, "doneButton_ClickedWithSender:");
    toolbar->setItems({ std::make_shared<platform::BarButtonItem>(platform::SystemItem::flexibleSpace), done });
    textfield.setInputAccessoryView(toolbar);
}

void SaveCardsViewController::doneButton_Clicked(platform::BarButtonItem&) { view()->endEditing(true); }

void SaveCardsViewController::startIndicator()
{
    if (actIndi)
        actIndi->startAnimating();
}

void SaveCardsViewController::stopAnimating()
{
    if (actIndi)
        actIndi->stopAnimating();
}

void SaveCardsViewController::showErrorLine(const std::string& message)
{
    lblErrorcvvNumber->setText(message);
    lblErrorcvvNumber->setHidden(false);
}

void SaveCardsViewController::centreToast(const std::string& message)
{
    platform::Toast::show(*view(), message, discountToastSeconds, platform::ToastPosition::center);
}

// Flips between entering a CVV and declaring that the card has none. Either way the typed text and
// the discount are dropped, so changing back starts with an empty field.
void SaveCardsViewController::btnHideTextfield(const void*)
{
    selectedCVV.clear();
    discountCode.clear();
    btnClosedCoupan(nullptr);
    lblErrorcvvNumber->setHidden(true);
    const auto field = txtField.lock();
    isCVVBtnSelected = !isCVVBtnSelected;
    if (field) {
        // A field that is hidden while it has the keyboard would keep taking keys.
        if (isCVVBtnSelected && field->isFirstResponder())
            field->resignFirstResponder();
        field->setText("");
        field->setHidden(isCVVBtnSelected);
    }
    showTick();
}

void SaveCardsViewController::showTick()
{
    if (const auto tick = imgTickmark.lock())
        tick->setImage(platform::Image::named(isCVVBtnSelected ? "checkbox_check" : "checkbox_uncheck"));
    if (const auto box = noCvvBox_.lock())
        box->setAccessibilityChecked(isCVVBtnSelected);
}

void SaveCardsViewController::btnPayAction(const void*)
{
    // The checks run in a fixed order: readiness, network, stored cards, then the CVV. The first
    // that fails ends the payment attempt, and from the network check on it tells the customer
    // why.
    if (!payment || !handOff.isReady(*this))
        return;
    // Ending the edit copies the field into selectedCVV. Without it, digits typed with the
    // keyboard still open would count as an empty CVV below.
    view()->endEditing(true);
    if (!payment->isConnectedToNetwork()) {
        platform::Toast::show(*view(), stringConstants::noInternetToastMessage);
        return;
    }
    if (payment->savedCards.empty()) {
        platform::Toast::show(*view(), stringConstants::noCardsAvailable);
        return;
    }
    if (isCVVBtnSelected) {
        // A card without CVV sends "0" in the CVV field, and the true passed on below sets
        // "checkboxdebit" to "on". The length checks are skipped, since one character would fail
        // them.
        selectedCVV = "0";
        lblErrorcvvNumber->setHidden(true);
        Logger::printLine("Card dont have cvv");
        prepareCheckOut(true);
        return;
    }
    const std::size_t length = platform::Text::characterCount(selectedCVV);
    if (length == 0) {
        showErrorLine(stringConstants::enterCVVMsg);
        return;
    }
    // Two characters are refused and three are accepted. There is no upper check here because the
    // field stops further typing at four.
    if (length < shortestCvv) {
        showErrorLine(stringConstants::invalidCVVMsg);
        return;
    }
    lblErrorcvvNumber->setHidden(true);
    prepareCheckOut(false);
}

void SaveCardsViewController::prepareCheckOut(bool isCVVChecked)
{
    BankPageHandOff::open(*this, handOff, payment, kovCallBack, checkOutParams(isCVVChecked));
}

BankPage::Params SaveCardsViewController::checkOutParams(bool isCVVChecked) const
{
    // The values are read when the form is built, so selectedCVV and discountCode must be final by
    // then. A missing optional becomes an empty text or an empty coupon list, and the CVV goes in
    // encrypted.
    return {
        { "access_key", accessKey.value_or("") },
        { "saved_card_id", selectedSaveCardId.value_or("") },
        { "paymentoption", paymentOption },
        { "checkboxdebit", isCVVChecked ? "on" : "off" },
        { "cardType", selectedcardType.value_or("") },
        { "selected_coupon", BankPageHandOff::couponListText(selectedCoupon.value_or(std::vector<std::int64_t> {})) },
        { "saved_card_cvv", rsaEncryption(selectedCVV) },
        { "discount_code", discountCode },
    };
}

std::string SaveCardsViewController::rsaEncryption(const std::string& text) const
{
    return FieldEncryption::rsaEncryption(text, publicKey);
}

void SaveCardsViewController::btnDeleteSaveCards(platform::Control& sender)
{
    if (!payment)
        return;
    if (!payment->isConnectedToNetwork()) {
        platform::Toast::show(*view(), stringConstants::noInternetToastMessage);
        return;
    }
    using platform::AlertAction;
    // Nothing is sent until OK is tapped. The OK action keeps the screen alive but holds the
    // button weakly, so confirmRemoval has to check that the button still exists.
    auto alert = std::make_shared<platform::AlertController>(stringConstants::removeCardMessage, "");
    const std::weak_ptr<platform::View> button = std::static_pointer_cast<platform::View>(sender.shared_from_this());
    alert->addAction(std::make_shared<AlertAction>("OK", platform::AlertActionStyle::defaultStyle,
        [screen = self(), button](AlertAction&) { screen->confirmRemoval(button); }));
    alert->addAction(std::make_shared<AlertAction>("Cancel", platform::AlertActionStyle::cancel));
    present(alert, true);
}

void SaveCardsViewController::confirmRemoval(const std::weak_ptr<platform::View>& sender)
{
    const auto button = sender.lock();
    const auto table = tblSaveCards.lock();
    if (!button || !button->superview() || !table)
        return;
    // The row is found from where the button is now. In the third row its centre lies 4 + 30 = 34
    // below the row's top, so at 136 + 34 = 170 in the table, which falls in row 2 counting from
    // 0. Its centre is in the superview's coordinates, hence the conversion from there.
    const auto path = table->indexPathForRow(button->superview()->convert(button->center(), table.get()));
    if (!path || path->row >= storedCardCount())
        return;
    const Json card = storedCard(path->row);
    if (!card["saved_card_id"].exists())
        return;
    const std::string saveCardId = std::to_string(card["saved_card_id"].integer());
    // A card already being removed is left out before the spinner starts or the discount is
    // dropped, so a second OK for it changes nothing on screen.
    if (removing_.contains(saveCardId))
        return;
    startIndicator();
    // The discount is dropped as soon as the removal begins, without waiting for the reply.
    btnClosedCoupan(nullptr);
    removeCard(saveCardId, self());
}

void SaveCardsViewController::removeCard(
    const std::string& saveCardId, const std::shared_ptr<SaveCardsViewController>& callBack)
{
    // The insert is both the test and the claim: its second value is false if the id was already
    // there. That keeps one request per card under way, while different cards can be removed side
    // by side.
    if (!callBack || !removing_.insert(saveCardId).second)
        return;
    const bool testMode = payment && Constants::isTestMode(payment->mode);
    const FormParameters form { { "access_key", accessKey }, { "saved_card_id", saveCardId } };
    // The request keeps the screen alive until its reply is handled, so that a card removed after the
    // customer has left is gone from the list later screens read.
    GatewayPost::send(testMode ? Constants::removeSaveCard_TEST() : Constants::removeSaveCard(), form,
        [screen = self(), callBack, saveCardId](const platform::HttpResponse& response) {
            // The claim is released whatever the answer, so a failed removal can be tried again.
            // With two requests running, the first reply leaves one id in the set and the spinner
            // goes on until the second.
            screen->removing_.erase(saveCardId);
            if (screen->removing_.empty())
                screen->stopAnimating();
            callBack->callBackFromDeleteCardsAPI(removalAnswer(response), saveCardId);
        });
}

void SaveCardsViewController::callBackFromDeleteCardsAPI(const std::string& data, const std::string& saveCardId)
{
    Logger::printLine("callback called");
    // A failed or unclear answer leaves the list, the selection and the rows as they were, apart
    // from the toast.
    if (!removalConfirmed(data)) {
        platform::Toast::show(*view(), removalFailedMessage);
        return;
    }
    removeStoredCard(saveCardId);
}

void SaveCardsViewController::removeStoredCard(const std::string& saveCardId)
{
    // An id that is no longer listed gives no row and ends the method, so a repeated confirmation
    // does not reset the selection again.
    const auto row = payment ? takeOutStoredCard(*payment, saveCardId) : std::nullopt;
    if (!row)
        return;
    // The card has already left the list here, so its flag must go too, or later entries would
    // belong to the wrong rows.
    if (*row < cvvSelectedFlag.size())
        cvvSelectedFlag.erase(cvvSelectedFlag.begin() + static_cast<std::ptrdiff_t>(*row));
    if (const auto table = tblSaveCards.lock())
        table->reloadData();
    selectedCVV.clear();
    // The visibility comes first so that, when the last card has gone, topOfCardView is active
    // before the heights shrink to 0. The reset at the end then selects the first remaining card,
    // whichever one was selected before.
    checkLabelNoCardsHiddenShow();
    setTableHeight();
    cardSelected(0);
}

void SaveCardsViewController::btnApplyVoucher(const void*)
{
    view()->endEditing(true);
    // There is one flag per card, so this stops when the selected row has no card behind it. After
    // the only card is removed, index 0 is not below size 0.
    if (selectedIndex >= static_cast<int>(cvvSelectedFlag.size()))
        return;
    const bool withoutCvv = isCVVBtnSelected;
    if (withoutCvv)
        selectedCVV = "0";
    if (coupanList.empty()) {
        centreToast(stringConstants::noCoupansAvailable);
        return;
    }
    // From here the CVV rules match those for paying, so the discount list opens only with a CVV
    // that Pay would accept too. Errors appear both under the field and as a toast.
    if (withoutCvv) {
        lblErrorcvvNumber->setHidden(true);
        Logger::printLine("Card dont have cvv");
        callDiscountView();
        return;
    }
    const std::size_t length = platform::Text::characterCount(selectedCVV);
    if (length == 0) {
        showErrorLine(stringConstants::enterCVVMsg);
        centreToast(stringConstants::cvvNumberEmty);
        return;
    }
    if (length < shortestCvv) {
        showErrorLine(stringConstants::invalidCVVMsg);
        centreToast(stringConstants::cvvNumberValidEmty);
        return;
    }
    lblErrorcvvNumber->setHidden(true);
    callDiscountView();
}

void SaveCardsViewController::callDiscountView()
{
    const auto storyboard = Constants::getStoryboardInstance();
    const auto screen = storyboard ? storyboard->instantiateViewController("DiscountListViewController") : nullptr;
    // A missing storyboard, or a screen of another type, leaves list null and nothing opens. list
    // and screen point to the same object, so the values set through list are in place when screen
    // is pushed.
    const auto list = std::dynamic_pointer_cast<DiscountListViewController>(screen);
    if (!list)
        return;
    list->publicKey = SessionReply::publicKey(payment.get());
    list->selectedCoupon = payment ? std::optional(payment->selected_coupon) : std::nullopt;
    list->accessKey = payment ? payment->access_token : std::nullopt;
    list->isSaveCard = SessionReply::isSaveCardEnabled(payment.get());
    list->isDiscount = SessionReply::isDiscountEnabled(payment.get());
    list->paymentCallback = kovCallBack;
    list->payment = payment;
    list->paymentMode = paymentMode;
    list->payableAmount = payableAmount;
    list->bin_number = "";
    list->paymentoption = paymentOption;
    list->coupanList = coupanList;
    list->savedcard_id = selectedSaveCardId.value_or("");
    // This makes the current screen the list's delegate.
    list->delegate = self();
    handOff.push(*this, screen);
}

// Switches the voucher area to its applied form and fills it from the reply. Labels for amounts
// change only if the reply has their key; a key whose value is not a number shows as zero.
void SaveCardsViewController::updateDiscountValues(const Json& response)
{
    if (const auto apply = viewOfApplyVoucher.lock())
        apply->setHidden(true);
    if (const auto applied = viewOfAppliedVoucher.lock())
        applied->setHidden(false);
    if (const auto fee = lblConvenienceFee.lock())
        fee->setText("");
    if (const auto caption = lblPayableAmount.lock())
        caption->setText("Transaction Amount");
    if (const auto total = lblTotalAmount.lock())
        total->setText(Chrome::moneyText(SessionReply::orderAmount(payment.get())));
    const auto amount = [&response](const char* key) { return Chrome::moneyText(response[key].optionalNumber().value_or(0)); };
    if (response["discount_code"].exists()) {
        // Keeping the code here is what makes the discount count, since checkOutParams sends this
        // field. For code SAVE10 and offer type Instant the line reads "SAVE10 applied (Instant)".
        discountCode = response["discount_code"].optionalString().value_or("");
        const std::string first = discountCode + " applied";
        const std::string second = "(" + response["offer_type"].optionalString().value_or("") + ")";
        if (const auto line = lblAppliedVoucher.lock()) {
            line->setAttributedText(setAttributedStringWithColor(first, second, first + " " + second, Color::redColor,
                platform::Color::grayColor(), fontOr("HelveticaNeue-Medium", 18), fontOr("HelveticaNeue", 14)));
        }
    }
    if (const auto discount = lblCoupanAppliedPrice.lock(); discount && response["discount_amount"].exists())
        discount->setText("-" + amount("discount_amount"));
    if (const auto total = lblTotalPayment.lock(); total && response["final_amount"].exists())
        total->setText(amount("final_amount"));
    // The fee's title and value are hidden together when the session does not charge the fee to
    // the customer. The text is still filled in if the reply has a charge.
    const bool feeShown = SessionReply::isTdrOnCustomer(payment.get());
    lblConvenienceFeeTitle->setHidden(!feeShown);
    if (const auto fee = lblDiscountedConFee.lock()) {
        fee->setHidden(!feeShown);
        if (response["tarnwick_charge"].exists())
            fee->setText("+" + Chrome::moneyText(roundOff(response["tarnwick_charge"].optionalNumber().value_or(0))));
    }
    if (const auto discounted = lblDiscountedAmount.lock(); discounted && response["discounted_amount"].exists())
        discounted->setText(amount("discounted_amount"));
    // Switching both constraints, in this order, makes layOutContent choose the taller panel and
    // move the total down.
    bottomOfApplyVoucher->setActive(false);
    bottomOfAppliedVoucher->setActive(true);
}

// Returns to the state without a discount: no code to send, the full payable amount as total and
// the apply panel in view. The sender is not used, so the other methods pass null, and calling it
// with nothing applied does no harm.
void SaveCardsViewController::btnClosedCoupan(const void*)
{
    if (const auto applied = viewOfAppliedVoucher.lock())
        applied->setHidden(true);
    if (const auto apply = viewOfApplyVoucher.lock())
        apply->setHidden(false);
    discountCode.clear();
    if (const auto total = lblTotalPayment.lock())
        total->setText(Chrome::moneyText(payableAmount.value_or(0)));
    createGradientLayer();
    bottomOfApplyVoucher->setActive(true);
    bottomOfAppliedVoucher->setActive(false);
}

int SaveCardsViewController::numberOfRowsInSection(platform::TableView&, int) { return storedCardCount(); }

std::shared_ptr<platform::TableViewCell> SaveCardsViewController::cellForRowAt(
    platform::TableView& table, const platform::IndexPath& path)
{
    auto cell = table.dequeueReusableCell(SaveCardsCell::reuseIdentifier, path);
    const auto row = std::dynamic_pointer_cast<SaveCardsCell>(cell);
    if (!row)
        return cell;
    const Json card = storedCard(path.row);
    if (const auto number = row->lblCardNumber.lock())
        number->setText(card["saved_card_number"].optionalString());
    if (const auto brand = row->imgCards.lock())
        ImageMeaning::show(*brand, card["card_type"].optionalString().value_or(""));
    // Rows share one handler, and confirmRemoval works out the card from the button's position, so
    // no row number is stored in a cell that will be reused.
    if (const auto remove = row->btnDeleteCard.lock())
        remove->addTarget(self(), &SaveCardsViewController::btnDeleteSaveCards, "btnDeleteSaveCardsWithSender:");
    // Both colours are set explicitly because a reused cell still has the background of the row it
    // showed before.
    const bool chosen = path.row == selectedIndex;
    if (const auto background = row->viewOfbg.lock())
        background->setBackgroundColor(chosen ? platform::Color::groupTableViewBackground() : platform::Color::white());
    row->setAccessibilitySelected(chosen);
    return cell;
}

void SaveCardsViewController::didSelectRowAt(platform::TableView& table, const platform::IndexPath& path)
{
    // The screen answers for its own table alone; a call from another table is ignored.
    if (tblSaveCards.lock().get() != &table)
        return;
    cardSelected(path.row);
    // cardSelected leaves the error line as it is, so the message about the previous card's CVV is
    // hidden here.
    lblErrorcvvNumber->setHidden(true);
}

// The stored CVV is void while the field is being edited, and textFieldDidEndEditing sets it
// again.
void SaveCardsViewController::textFieldDidBeginEditing(platform::TextField&) { selectedCVV.clear(); }

bool SaveCardsViewController::shouldChangeCharactersIn(
    platform::TextField& field, platform::TextRange range, const std::string&)
{
    // Any attempted edit drops the discount, even one refused on the next line, so a discount must
    // be applied again after the CVV is touched.
    btnClosedCoupan(nullptr);
    // A range of length 0 is a plain insertion. With "1234" in the field a fifth digit is refused,
    // while deleting a digit or typing over a selected one has length 1 or more and is allowed.
    return !(platform::Text::characterCount(field.text()) >= longestCvv && range.length == 0);
}

bool SaveCardsViewController::textFieldShouldReturn(platform::TextField& field)
{
    field.resignFirstResponder();
    return true;
}

// This is the one place where typed text enters selectedCVV; the checks before paying or choosing
// a discount read that copy, not the field.
void SaveCardsViewController::textFieldDidEndEditing(platform::TextField& field) { selectedCVV = field.text(); }

} // namespace tarnwick
