/*
 * Runs the card payment screen from typed number to bank page. loadView builds the controls and
 * the expiry lists that many later methods use without checking, so it has to come first. Each
 * edit passes through shouldChangeCharactersIn, which regroups the number, shows its brand and
 * moves the focus on when a field is full. Pay validates the whole form and, when no entry is
 * wrong, passes it to the bank page with the card's details encrypted. The discount screens answer
 * through the two update methods, and the discountCode set there goes out with the form unless it
 * is removed or the number is edited.
 */
#include "checkout/card/CardView.h"

#include "checkout/card/AppliedDiscountPanel.h"
#include "checkout/card/CardEntryScene.h"
#include "checkout/card/CardExpiryLists.h"
#include "checkout/card/CardValidator.h"
#include "checkout/discount/DiscountListViewController.h"
#include "checkout/discount/DiscountViewController.h"
#include "checkout/host/Color.h"
#include "checkout/host/Constants.h"
#include "checkout/host/FieldEncryption.h"
#include "checkout/host/color.h"
#include "checkout/host/stringConstants.h"
#include "checkout/kit/CheckBox.h"
#include "checkout/kit/ImageMeaning.h"
#include "checkout/kit/SecurityBadgeStrip.h"
#include "checkout/kit/TextField.h"
#include "checkout/kit/TextFieldPadding.h"
#include "checkout/modes/BankPageHandOff.h"
#include "checkout/modes/PaymentScreenChrome.h"
#include "checkout/modes/SessionReply.h"
#include "checkout/session/WebPaymentViewController.h"
#include "paywithtarnwick/Payment.h"
#include "platform/dispatch/Calendar.h"
#include "platform/foundation/Text.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/Toast.h"
#include "platform/ui/Toolbar.h"

#include <algorithm>

namespace tarnwick {

using Chrome = PaymentScreenChrome;
using platform::Text;
using platform::TextRange;

namespace {
    constexpr double discountToastSeconds = 2;
    constexpr std::size_t minimumCvvLength = 3;
    constexpr std::size_t binLength = 6;
    // Below this many characters a number change is taken as it is: no regrouping, no brand check.
    constexpr std::size_t regroupingFrom = 5;

    // Reduces a list row such as "Mar (3)" to "Mar", the form returnMonthNumber matches exactly;
    // text without a blank comes back whole.
    std::string firstWord(const std::string& text) { return text.substr(0, text.find(' ')); }

    std::size_t characters(const platform::TextField& field) { return Text::characterCount(field.text()); }

    template <class View> void setHidden(const std::weak_ptr<View>& view, bool hidden)
    {
        if (const auto shown = view.lock())
            shown->setHidden(hidden);
    }

    bool isEditing(const std::weak_ptr<platform::TextField>& field)
    {
        const auto shown = field.lock();
        return shown && shown->isEditing();
    }

    void moveEditing(const std::weak_ptr<platform::TextField>& from, const std::weak_ptr<platform::TextField>& to)
    {
        if (const auto field = from.lock())
            field->resignFirstResponder();
        if (const auto field = to.lock())
            field->becomeFirstResponder();
    }

    // The digits among the first `utf16Offset` units of `text`.
    std::size_t digitsBefore(const std::string& text, std::size_t utf16Offset)
    {
        return CardValidator::formattedCardNumber(std::string_view(text).substr(0, Text::byteOffset(text, utf16Offset)))
            .size();
    }

    // What made a pending edit: typing or pasting, a delete key (the caret, with nothing selected, just
    // after what it takes for Backspace, just before it for Delete), or deleting a selection.
    enum class EditKind { inserting, backspace, forwardDelete, deletingSelection };

    EditKind editKind(const platform::TextField& field, TextRange range, const std::string& replacement)
    {
        const TextRange caret = field.selectedRange();
        // Checked first, so typing over a selection counts as inserting, not as deleting the
        // selection.
        if (!replacement.empty())
            return EditKind::inserting;
        if (caret.length == 0 && caret.location == range.end())
            return EditKind::backspace;
        if (caret.length == 0 && caret.location == range.location)
            return EditKind::forwardDelete;
        return EditKind::deletingSelection;
    }

    // Where an edit of `typed` lies once its digits are regrouped in fours: on the same digits; an edit
    // that covers no digit, right before the digit that followed it, but a delete key that took only a
    // blank (which the regrouping puts back) takes the digit beyond the blank in its direction, as it
    // does in a formatted field. Deleting the last digits takes the blank before them too, so that none
    // is left dangling at the end.
    TextRange regroupedRange(const std::string& typed, TextRange range, EditKind kind)
    {
        // Digit 4 (counted from 0) sits at position 5, after the first blank: "4111 1".
        const auto positionOfDigit = [](std::size_t index) { return index + index / 4; };
        const std::size_t digits = CardValidator::formattedCardNumber(typed).size();
        const std::size_t first = digitsBefore(typed, range.location);
        const std::size_t end = digitsBefore(typed, range.end());
        // The cap stops an edit at the end from landing beyond the text: after eight digits
        // positionOfDigit(8) is 10, but "4111 1111" is only 9 long. In a text without digits the
        // edit starts at 0.
        const std::size_t start = std::min(positionOfDigit(first), digits ? positionOfDigit(digits - 1) + 1 : 0);
        // Backspace over the blank of "4111 1" has four digits before both ends of its range, so
        // it is turned into taking position 3, the fourth digit; the Delete key below takes
        // position 5 instead.
        if (end == first && range.length > 0 && kind == EditKind::backspace && first > 0)
            return { positionOfDigit(first - 1), 1 };
        if (end == first && range.length > 0 && kind == EditKind::forwardDelete && first < digits)
            return { positionOfDigit(first), 1 };
        if (end == first)
            return { start, 0 };
        // Deleting the last digit of "4111 1" gives first 4 and end 5 of 5 digits, so the range
        // grows from {5, 1} to {4, 2} and "4111" is left. Inserting is excepted, since the new
        // digits need the blank before them.
        const bool danglingBlank = kind != EditKind::inserting && end == digits && first > 0 && first % 4 == 0;
        const std::size_t from = danglingBlank ? start - 1 : start;
        return { from, positionOfDigit(end - 1) + 1 - from };
    }
} // namespace

std::shared_ptr<CardView> CardView::self() { return std::static_pointer_cast<CardView>(shared_from_this()); }

void CardView::loadView()
{
    PaymentScreen::loadView();
    loadChrome("Pay Now", "btnCancelClicked:");
    chromeStyle.absentAmountAsZero = true;
    CardEntryScene::build(*this);
    // The outlets are copied as weak pointers here, so the scene has to be built first; a control
    // assigned later would not reach the lists.
    expiryLists = std::make_shared<CardExpiryLists>(CardExpiryLists::Outlets {
        tblMonthList, tblYear, expiryDateTextField, std::weak_ptr<platform::TextField>(txtYEar.lock()),
        expiryDateErrorLabel, lblYearError, monthListButton, yearListButton });
    connectActions();
}

void CardView::connectActions()
{
    const auto me = self();
    // The year field is held under another type, so it is converted to give the braced list a
    // single element type. The number field is left out here and gets its delegate in viewDidLoad.
    for (const auto& field : { nameOnCardField.lock(), expiryDateTextField.lock(), cardCVVTextField.lock(),
             std::shared_ptr<platform::TextField>(txtYEar.lock()) })
        field->setDelegate(std::static_pointer_cast<platform::TextFieldDelegate>(me));
    payButton.lock()->addTarget(me, &CardView::payButtonAction, "payButtonAction:");
    btnChangePlanButton.lock()->addTarget(me, &CardView::btnChangePlan, "btnChangePlan:");
    monthListButton.lock()->addTarget(me, &CardView::btnSelectMonth, "btnSelectMonth:");
    yearListButton.lock()->addTarget(me, &CardView::btnSelectYear, "btnSelectYear:");
    const auto voucher = viewofVoucher.lock();
    voucher->btnApplyVoucher.lock()->addTarget(me, &CardView::btnApplyVoucher, "btnApplyVoucher:");
    voucher->btnDiscount.lock()->addTarget(me, &CardView::btndiscountClick, "btndiscountClick:");
    voucher->btnClosedCoupan.lock()->addTarget(me, &CardView::btnClosedCoupan, "btnClosedCoupan:");
    // The screen's action runs before the box flips itself, so it reads the state before the tap.
    const auto noCvv = cvvCheckBox.lock();
    noCvv->addTarget(me, &CardView::cvvBtnClick, "cvvBtnClick:");
    noCvv->awakeFromNib();
    saveCardBox.lock()->awakeFromNib();
}

// The heading, the boxes and the plan button are set from isCredit, isSaveCard and isEmi in this
// pass, so the presenting code has to fill these in before the view loads.
void CardView::viewDidLoad()
{
    PaymentScreen::viewDidLoad();
    setEdgesForExtendedLayout(platform::RectEdge::none);
    view()->setBackgroundColor(color::mainViewBackground);
    cardNumberTextField.lock()->setDelegate(std::static_pointer_cast<platform::TextFieldDelegate>(self()));
    pageHeading.lock()->setText(isCredit ? "Credit Card Details" : "Debit Card Details");
    setUp();
    SetBorderToTextFields();
    SetMonthAndYearArray();
    btnChangePlanButton.lock()->setHidden(!isEmi);
    const auto voucher = viewofVoucher.lock();
    voucher->showApplyRow();
    sortCoupanCode();
    setNavigationGradient();
    voucher->showTotalPayment(payableAmount);
    showCardImage(Constants::AcceptedCards);
    createGradientLayer();
}

void CardView::viewDidLayoutSubviews()
{
    const auto voucher = viewofVoucher.lock();
    voucher->setHidden(!isDiscount);
    // Only the first layout returns the panel to its apply row. updateDiscountValues asks for a
    // new layout after showing an accepted code, and an unconditional call would undo that display
    // at once.
    if (isFirstLoad) {
        isFirstLoad = false;
        voucher->showApplyRow();
    }
    CardEntryScene::layout(*this, layoutChrome());
}

void CardView::btnBackNav(const void*) { backButtonAction(); }

void CardView::tarnBack(platform::Button*) { backButtonAction(); }

void CardView::btnChangePlan(const void*)
{
    if (const auto navigation = navigationController())
        navigation->popViewController(false);
}

// Runs again when a discount is taken away, because it also puts back the caption that
// updateDiscountValues changed to "Transaction Amount".
void CardView::createGradientLayer()
{
    PaymentScreen::createGradientLayer();
    if (const auto caption = lblPayableAmount.lock())
        caption->setText("Payable Amount");
    if (const auto voucher = viewofVoucher.lock())
        voucher->lblVoucherAvvailable.lock()->setTextColor(Color::startColor);
    if (const auto changePlan = btnChangePlanButton.lock())
        changePlan->setTitleColor(Color::endColor);
}

void CardView::chromeWillAppear() { placeCountdown(); }

void CardView::cancelTransaction(const void* sender)
{
    expiryLists->hideBoth();
    PaymentScreen::cancelTransaction(sender);
}

// Expiry drop-downs.

void CardView::SetMonthAndYearArray() { expiryLists->SetMonthAndYearArray(platform::Calendar::year()); }

void CardView::btnSelectMonth(const void*)
{
    // Ending the editing first matters: it leads to textFieldDidEndEditing, which hides both
    // lists, and after showMonths that would close the list just opened. btnSelectYear keeps the
    // same order.
    view()->endEditing(true);
    expiryLists->showMonths();
}

void CardView::btnSelectYear(const void*)
{
    view()->endEditing(true);
    expiryLists->showYears();
}

// Input handling.

void CardView::setUp()
{
    // One toolbar serves three fields, so its Done action cannot tell which field it came from,
    // and doneButton_Clicked asks the fields in turn whether they are being edited.
    toolbar_ = std::make_shared<platform::Toolbar>();
    auto done = std::make_shared<platform::BarButtonItem>(platform::SystemItem::done);
    done->setAction(self(), &CardView::doneButton_Clicked, "doneButton_ClickedWithSender:");
    toolbar_->setItems({ std::make_shared<platform::BarButtonItem>(platform::SystemItem::flexibleSpace), done });
    for (const auto& field : { cardNumberTextField.lock(), nameOnCardField.lock(), cardCVVTextField.lock() })
        field->setInputAccessoryView(toolbar_);
    setHidden(cvvCheckBox, isCredit);
    setHidden(cvvCheckBoxLabel, isCredit);
    setHidden(saveCardBox, !isSaveCard);
    setHidden(saveCardLabel, !isSaveCard);
}

void CardView::SetBorderToTextFields()
{
    const std::shared_ptr<platform::View> bordered[] { viewOfCardNumber.lock(), nameOnCardField.lock(),
        cardCVVTextField.lock(), expiryDateTextField.lock(), txtYEar.lock() };
    for (const auto& view : bordered) {
        view->layer().setBorderWidth(1.0);
        view->layer().setBorderColor(platform::Color::lightGray());
    }
    TextFieldPadding::setLeftPaddingPoints(*cardNumberTextField.lock(), 3);
    for (const auto& field : { expiryDateTextField.lock(), nameOnCardField.lock(), cardCVVTextField.lock(),
             std::shared_ptr<platform::TextField>(txtYEar.lock()) })
        TextFieldPadding::setLeftPaddingPoints(*field, 6);
}

void CardView::doneButton_Clicked(platform::BarButtonItem&)
{
    // One tap moves one field on: number, name, month, CVV, then none. The else chain keeps it to
    // a single step, since each move can make the next condition true. With the no-CVV box ticked
    // the row below the name is collapsed, so the name is the last stop.
    if (isEditing(cardNumberTextField))
        moveEditing(cardNumberTextField, nameOnCardField);
    else if (isEditing(nameOnCardField))
        moveEditing(nameOnCardField, isNoCvvTicked() ? std::weak_ptr<platform::TextField>() : expiryDateTextField);
    else if (isEditing(expiryDateTextField))
        moveEditing(expiryDateTextField, cardCVVTextField);
    else if (isEditing(cardCVVTextField))
        moveEditing(cardCVVTextField, {});
    // The result is dropped; the call is made for the error lines. It follows the move, so a month
    // field that has just taken the focus is not yet reported as empty.
    validateEntries();
}

bool CardView::textFieldShouldBeginEditing(platform::TextField&)
{
    expiryLists->hideBoth();
    return true;
}

void CardView::textFieldDidEndEditing(platform::TextField&) { expiryLists->hideBoth(); }

bool CardView::textFieldShouldReturn(platform::TextField& field)
{
    if (&field == nameOnCardField.lock().get())
        moveEditing({}, expiryDateTextField);
    validateEntries();
    return true;
}

// Asked before the edit is applied; false refuses it. The length limits therefore look at the text
// as it stands, and an edit that replaces or deletes something (a range longer than 0) passes them
// even in a full field.
bool CardView::shouldChangeCharactersIn(platform::TextField& field, TextRange range, const std::string& replacement)
{
    expiryLists->hideBoth();
    const bool typing = range.length == 0;
    if (&field == cardNumberTextField.lock().get())
        return cardNumberChange(field, range, replacement);
    if (&field == nameOnCardField.lock().get())
        return true;
    if (&field == expiryDateTextField.lock().get()) {
        // Once the month field holds monthFieldLimit characters, the next typed one is dropped and
        // the focus goes to the CVV, as long as the no-CVV box is clear.
        if (characters(field) < monthFieldLimit || !typing)
            return true;
        moveEditing(expiryDateTextField, cardCVVTextField);
        return isNoCvvTicked();
    }
    if (&field == cardCVVTextField.lock().get()) {
        if (characters(field) < cvvFieldLimit || !typing)
            return true;
        moveEditing(cardCVVTextField, {});
        return isNoCvvTicked();
    }
    // The year is only chosen from its list.
    return false;
}

bool CardView::cardNumberChange(platform::TextField& field, TextRange range, const std::string& replacement)
{
    // A code was chosen for the number as it stood, so the first edit of the number drops it. The
    // emptied discountCode then keeps later keystrokes from resetting the panel each time.
    if (!discountCode.empty())
        btnClosedCoupan(nullptr);
    if (characters(field) < regroupingFrom)
        return true;
    const std::string typed = field.text();
    // The kind and `typed` are taken before setText, because the caret and `range` belong to the
    // old text. Typing a sixth digit after "41111" regroups it to "4111 1" and moves the pending
    // insertion from offset 5 to 6, giving "4111 11".
    const EditKind kind = editKind(field, range, replacement);
    field.setText(CardValidator::groupedCardNumber(typed));
    // The edit keeps to the digits it was made on, wherever the regrouping moved them.
    field.movePendingEdit(regroupedRange(typed, range, kind));
    return cardNumberDidChange(range);
}

// Runs while the edit is still pending, so the digits are those before it. A visa number of 15
// digits lets the sixteenth in; only the next typed digit finds 16 there and is refused while the
// focus goes to the name.
bool CardView::cardNumberDidChange(TextRange range)
{
    const std::string digits = cardNumberDigits();
    const bool typing = range.length == 0;
    if (showBrand(digits)) {
        if (digits.size() < static_cast<std::size_t>(CardValidator::validLength(digits)) || !typing)
            return true;
        moveEditing(cardNumberTextField, nameOnCardField);
        return false;
    }
    return !(digits.size() >= unknownBrandDigitLimit && typing);
}

// Keeps selectedcardType, which the payment form sends, in step with the picture and tells whether
// a brand matched. An unmatched number leaves the type empty; an empty field shows the accepted
// cards rather than the unknown one.
bool CardView::showBrand(const std::string& digits)
{
    const auto detected = CardValidator::cardType(digits);
    if (const auto* type = std::get_if<CardValidator::CardType>(&detected)) {
        selectedcardType = CardValidator::stringValue(*type);
        showCardImage(selectedcardType);
        return true;
    }
    selectedcardType.clear();
    showCardImage(digits.empty() ? Constants::AcceptedCards : Constants::UnknownCard);
    return false;
}

void CardView::showCardImage(const std::string& name)
{
    // A picture that is missing or cannot be decoded shows the unknown card.
    auto image = platform::Image::named(name);
    if (!image)
        image = platform::Image::named(Constants::UnknownCard);
    if (const auto brand = cardImageView.lock()) {
        brand->setImage(image);
        // The label is taken from the picture in use, not from the requested name, so a fallback
        // is described as what it is. Without even the fallback picture the label is still set,
        // from an empty name.
        brand->setAccessibilityLabel(ImageMeaning::of(image ? image->name() : std::string()));
    }
}

// The box still has its state from before the tap: a ticked box is about to be cleared, so the
// expiry row returns, and an unticked one is about to be ticked, so the row collapses.
void CardView::cvvBtnClick(const void*)
{
    const bool wasTicked = isNoCvvTicked();
    view()->endEditing(true);
    showExpiryRow(wasTicked);
    expiryLists->hideBoth();
}

void CardView::showExpiryRow(bool shown)
{
    heightOfMonthCardView->setConstant(shown ? expiryRowHeight : 0);
    // The collapsed row's captions and list openers are neither read nor keyboard stops.
    setHidden(expiryRow_, !shown);
    for (const auto& field : { expiryDateTextField, cardCVVTextField, std::weak_ptr<platform::TextField>(txtYEar.lock()) })
        setHidden(field, !shown);
    for (const auto& line : { expiryDateErrorLabel, cvvErrorLabel, lblYearError })
        setHidden(line, !shown);
}

bool CardView::isNoCvvTicked() const
{
    const auto box = cvvCheckBox.lock();
    return box && box->isChecked();
}

std::string CardView::cardNumberDigits() const
{
    const auto field = cardNumberTextField.lock();
    return CardValidator::formattedCardNumber(field ? field->text() : std::string());
}

// Validation and the card payment form.

void CardView::payButtonAction(const void*)
{
    if (!payment || !payment->isConnectedToNetwork()) {
        platform::Toast::show(*view(), stringConstants::noInternetToastMessage);
        return;
    }
    expiryLists->hideBoth();
    // Pay checks the whole form: a month still being edited is checked like the rest.
    view()->endEditing(true);
    if (!validateEntries())
        prepareCheckOut();
}

// Returns true when something is wrong, and keeps the same answer in invalidEntries. The checks
// stop at the first failing step (number, name, expiry, then CVV), so an empty form shows only the
// number's error; setemptyText first clears what an earlier run left.
bool CardView::validateEntries()
{
    setemptyText();
    bool valid = cardvalidate();
    if (valid && nameOnCardField.lock()->text().empty()) {
        showError(nameErrorLabel, Constants::EmptyCardHolderName);
        valid = false;
    }
    valid = valid && expiryDateYear() && checkCVVCheckBoxes();
    invalidEntries = !valid;
    return invalidEntries;
}

void CardView::setemptyText()
{
    for (const auto& line : { cardNumberTextLabel, nameErrorLabel, expiryDateErrorLabel, lblYearError, cvvErrorLabel })
        setHidden(line, true);
    cardNumberTextField.lock()->setTextColor(platform::Color::black());
}

void CardView::showError(const std::weak_ptr<platform::Label>& line, const std::string& message)
{
    if (const auto label = line.lock()) {
        label->setText(message);
        label->setHidden(false);
    }
}

bool CardView::cardvalidate()
{
    const auto field = cardNumberTextField.lock();
    if (field->text().empty()) {
        showError(cardNumberTextLabel, Constants::EmptyCardNumer);
        return false;
    }
    // Text without any digit is not empty, so it ends up here: the check needs at least nine
    // digits, and "----" is reported as invalid, not as missing.
    if (CardValidator::isValidCardNumber(field->text()))
        return true;
    showError(cardNumberTextLabel, Constants::InvalidCardNumber);
    field->setTextColor(Color::redColor);
    return false;
}

bool CardView::expiryDateYear()
{
    // A month still being edited passes for now, so Done and Return do not complain about a field
    // in progress; Pay ends the editing first and so gets the real check.
    if (isNoCvvTicked() || isEditing(expiryDateTextField)) {
        setHidden(expiryDateErrorLabel, true);
        setHidden(lblYearError, true);
        return true;
    }
    // The gateway reads "01" to "12": a month field that names no month is as good as empty.
    const bool noMonth = CardExpiryLists::returnMonthNumber(firstWord(expiryDateTextField.lock()->text())) == "0";
    const bool noYear = txtYEar.lock()->text().empty();
    if (noMonth)
        showError(expiryDateErrorLabel, Constants::EmptyExpiryDate);
    if (noYear)
        showError(lblYearError, Constants::EmptyExpiryYear);
    return !noMonth && !noYear;
}

bool CardView::checkCVVCheckBoxes()
{
    if (isNoCvvTicked())
        return true;
    const auto field = cardCVVTextField.lock();
    if (field->text().empty()) {
        showError(cvvErrorLabel, Constants::EmptyCVV);
        return false;
    }
    if (characters(*field) >= minimumCvvLength)
        return true;
    showError(cvvErrorLabel, Constants::inValidmptyCVV);
    return false;
}

void CardView::prepareCheckOut()
{
    if (!handOff.isReady(*this))
        return;
    const auto bankPage = std::dynamic_pointer_cast<WebPaymentViewController>(instantiate("WebPaymentViewController"));
    if (!bankPage)
        return;
    // The brand is worked out again from the number as it stands: a pasted number was never checked.
    showBrand(cardNumberDigits());
    bankPage->paymentCallback = paymentCallback;
    bankPage->payment = payment;
    // cardPaymentForm reads selectedcardType, so the form can only be put together after showBrand
    // has refreshed it.
    bankPage->setUp(cardPaymentForm());
    handOff.pushLater(*this, bankPage);
}

// Expects entries that validateEntries has passed: it does not check again, and a month it cannot
// read would go out as "0". "Mar (3)" with the year "2030" becomes "03/2030". With the no-CVV box
// ticked the hidden fields are not read; DefaultCardExpiry and a CVV of "0" take their place.
BankPage::Params CardView::cardPaymentForm() const
{
    const bool noCvv = isNoCvvTicked();
    const std::string expiry = noCvv ? Constants::DefaultCardExpiry
                                     : CardExpiryLists::returnMonthNumber(firstWord(expiryDateTextField.lock()->text()))
            + "/" + txtYEar.lock()->text();
    const std::string paymentOption = isEmi ? "emiview" : (isDebit ? "debitcardview" : "creditcardview");
    const auto save = saveCardBox.lock();
    return {
        { "access_key", accessKey.value_or("") },
        { "paymentoption", paymentOption },
        { "checkboxdebit", noCvv ? "on" : "off" },
        { "card_num", rsaEncryption(cardNumberDigits()) },
        { "name_on_card", rsaEncryption(nameOnCardField.lock()->text()) },
        { "cardType", selectedcardType },
        { "exp_date", rsaEncryption(expiry) },
        { "cvv", rsaEncryption(noCvv ? "0" : cardCVVTextField.lock()->text()) },
        { "selected_coupon", BankPageHandOff::couponListText(selectedCoupon.value_or(std::vector<std::int64_t> {})) },
        { "checkboxcarddetail", save && save->isChecked() ? "1" : "" },
        { "emi_dict", emiBankObjString },
        { "discount_code", discountCode },
    };
}

std::string CardView::rsaEncryption(const std::string& text) const
{
    return FieldEncryption::rsaEncryption(text, publicKey, FieldEncryption::FailureNote::Silent);
}

// Gives null when there is no storyboard. The callers cast the result to the class they expect,
// which gives null for another class as well, and then return without opening anything.
std::shared_ptr<platform::ViewController> CardView::instantiate(const std::string& scene) const
{
    const auto storyboard = Constants::getStoryboardInstance();
    return storyboard ? storyboard->instantiateViewController(scene) : nullptr;
}

// Discount codes.

void CardView::sortCoupanCode()
{
    coupanList = AppliedDiscountPanel::sortCoupanCode(payment.get(), paymentMode);
    viewofVoucher.lock()->showCodeCount(coupanList.size());
}

// EMI has no option of its own here: unlike cardPaymentForm, this looks at isDebit alone.
std::string CardView::discountPaymentOption() const { return isDebit ? "debitcardview" : "creditcardview"; }

void CardView::toastCentre(const std::string& message)
{
    platform::Toast::show(*view(), message, discountToastSeconds, platform::ToastPosition::center);
}

// The list opens only for a number that passes the Luhn check. Whether there are codes is tested
// first, so without codes no error appears on the number. setemptyText is not called here, so an
// error line shown by this method stays until the next validateEntries.
void CardView::btnApplyVoucher(const void*)
{
    view()->endEditing(true);
    const std::string cardNumber = cardNumberDigits();
    if (coupanList.empty()) {
        toastCentre(stringConstants::noCoupansAvailable);
        return;
    }
    if (cardNumber.empty()) {
        invalidEntries = true;
        showError(cardNumberTextLabel, Constants::EmptyCardNumer);
        toastCentre(stringConstants::cardNumberEmty);
        return;
    }
    if (!CardValidator::isValidCardNumber(cardNumber)) {
        showError(cardNumberTextLabel, Constants::InvalidCardNumber);
        cardNumberTextField.lock()->setTextColor(Color::redColor);
        toastCentre(stringConstants::cardNumberValidEmty);
        return;
    }
    const auto list = std::dynamic_pointer_cast<DiscountListViewController>(instantiate(DiscountListViewController::sceneIdentifier));
    if (!list)
        return;
    // The list prices every card as a credit card.
    list->takeCardHandOff(payment, paymentCallback, payableAmount, paymentMode, false);
    list->isDiscount = SessionReply::isDiscountEnabled(payment.get());
    // This screen gets the whole number encrypted under this name; the one btndiscountClick opens
    // gets the first six digits as they are.
    list->bin_number = rsaEncryption(cardNumber);
    list->delegate = self();
    list->cardNumber = cardNumber;
    list->paymentoption = discountPaymentOption();
    list->coupanList = coupanList;
    handOff.push(*this, list);
}

void CardView::btndiscountClick(const void*)
{
    view()->endEditing(true);
    const std::string cardNumber = cardNumberDigits();
    if (cardNumber.empty()) {
        invalidEntries = true;
        showError(cardNumberTextLabel, Constants::EmptyCardNumer);
        platform::Toast::show(*view(), Constants::EmptyCardNumer);
        return;
    }
    if (!CardValidator::isValidCardNumber(cardNumber)) {
        showError(cardNumberTextLabel, Constants::InvalidCardNumber);
        cardNumberTextField.lock()->setTextColor(Color::redColor);
        platform::Toast::show(*view(), Constants::InvalidCardNumber);
        return;
    }
    const auto single = std::dynamic_pointer_cast<DiscountViewController>(instantiate(DiscountViewController::sceneIdentifier));
    if (!single)
        return;
    single->setModalPresentationStyle(platform::ModalPresentationStyle::overFullScreen);
    single->setModalTransitionStyle(platform::ModalTransitionStyle::crossDissolve);
    single->paymentoption = discountPaymentOption();
    single->accessKey = accessKey;
    single->payment = payment;
    // A number that passed the check above has at least nine digits, so six are there to take:
    // "4111 1111 1111 1111" gives "411111".
    single->bin_number = cardNumber.substr(0, binLength);
    single->delegate = self();
    single->payableAmount = payableAmount;
    single->discountCode = discountCode;
    single->tdrCharge = tdrCharge;
    single->discountDescript = discountDescript;
    single->discountedAmountAfterDiscount = discountedAmountAfterDiscount;
    present(single, true);
}

// Besides the button, cardNumberChange calls this with a null sender when the number is edited
// under an applied code. createGradientLayer brings the "Payable Amount" caption back.
void CardView::btnClosedCoupan(const void*)
{
    const auto voucher = viewofVoucher.lock();
    voucher->showApplyRow();
    discountCode.clear();
    voucher->showTotalPayment(payableAmount);
    createGradientLayer();
    view()->setNeedsLayout();
}

void CardView::updateDiscountValues(const platform::Json& response)
{
    const auto voucher = viewofVoucher.lock();
    if (const auto fee = lblConvenienceFee.lock())
        fee->setText("");
    if (const auto caption = lblPayableAmount.lock())
        caption->setText("Transaction Amount");
    if (const auto total = lblTotalAmount.lock())
        total->setText(Chrome::moneyText(SessionReply::orderAmount(payment.get())));
    // When showAccepted gives no code, discountCode keeps the value it had.
    if (const auto code = voucher->showAccepted(response, SessionReply::isTdrOnCustomer(payment.get())))
        discountCode = *code;
    view()->setNeedsLayout();
}

// An empty code means the discount was removed. The four values are stored before that is decided,
// so the payment form and the next opening of the discount screen read the latest ones; on removal
// the other three are emptied again and the undiscounted amounts come back.
void CardView::updateDiscountValue(const std::string& finalAmount, const std::string& appliedCouponCode,
    const std::string& fee, const std::string& description)
{
    discountedAmountAfterDiscount = finalAmount;
    discountCode = appliedCouponCode;
    tdrCharge = fee;
    discountDescript = description;
    const auto voucher = viewofVoucher.lock();
    if (appliedCouponCode.empty()) {
        // Removed: the amount panel and the amount to pay show the undiscounted amounts again.
        discountedAmountAfterDiscount = tdrCharge = discountDescript = "";
        voucher->showTotalPayment(payableAmount);
        createGradientLayer();
        return;
    }
    if (const auto line = lblConvenienceFee.lock()) {
        const bool feeOnCustomer = SessionReply::isTdrOnCustomer(payment.get());
        // With the fee on the customer, a fee of "12.50" reads "12.50 (Convenience fee)";
        // otherwise the text is emptied, so a fee from an earlier code does not linger.
        line->setText(feeOnCustomer ? fee + " (Convenience fee)" : "");
        if (feeOnCustomer)
            line->setHidden(false);
    }
    // The amount to pay below the voucher area says what the panel says.
    const std::string discounted = Constants::Inr + finalAmount;
    if (const auto total = lblTotalAmount.lock())
        total->setText(discounted);
    if (const auto amountToPay = voucher->lblTotalPayment.lock())
        amountToPay->setText(discounted);
}

} // namespace tarnwick
