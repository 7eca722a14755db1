#include "checkout/discount/DiscountViewController.h"

#include "checkout/discount/DiscountForm.h"
#include "checkout/discount/DiscountReply.h"
#include "checkout/host/Color.h"
#include "checkout/host/Constants.h"
#include "checkout/host/GatewayPost.h"
#include "platform/foundation/AmountText.h"
#include "platform/foundation/Text.h"
#include "platform/ui/ActivityOverlay.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Toast.h"

namespace tarnwick {

using platform::Rect;

namespace {
    constexpr double cardMargin = 24;
    constexpr double headerHeight = 44;
    constexpr double inset = 16;

    std::shared_ptr<platform::Label> label(double size)
    {
        auto made = std::make_shared<platform::Label>();
        made->setFont(platform::Font::systemFont(size));
        made->setNumberOfLines(0);
        return made;
    }

    std::shared_ptr<platform::Button> textButton(const std::string& title, platform::Color color)
    {
        auto button = std::make_shared<platform::Button>();
        button->setTitle(title);
        button->setTitleColor(color);
        return button;
    }
}

std::shared_ptr<DiscountViewController> DiscountViewController::self()
{
    return std::static_pointer_cast<DiscountViewController>(shared_from_this());
}

void DiscountViewController::loadView()
{
    CheckoutViewController::loadView();
    view()->setBackgroundColor(platform::Color::gray(0, 0.5));
    card_ = std::make_shared<platform::View>();
    card_->setBackgroundColor(platform::Color::white());
    card_->layer().setCornerRadius(8);
    view()->addSubview(card_);
    const auto title = label(18);
    title->setText("Discount code");
    title->setFrame(Rect(inset, 0, 200, headerHeight));
    card_->addSubview(title);
    close_ = textButton("Close", Color::buttonEndColor);
    close_->addTarget(self(), &DiscountViewController::btnClose, "btnClose:");
    card_->addSubview(close_);
    loadPanels();
    recordHeight_ = std::make_shared<platform::LayoutConstraint>(0, "heightOfRecord");
    applyHeight_ = std::make_shared<platform::LayoutConstraint>(applyPanelHeight, "heightOFApplyView");
    applyWidth_ = std::make_shared<platform::LayoutConstraint>(applyButtonWidth, "widthOfBtnApply");
    for (const auto& constraint : { recordHeight_, applyHeight_, applyWidth_ })
        constraint->setChangeHandler([weak = std::weak_ptr(self())](const platform::LayoutConstraint&) {
            if (const auto dialog = weak.lock())
                dialog->view()->setNeedsLayout();
        });
    heightOfRecord = recordHeight_;
    heightOFApplyView = applyHeight_;
    widthOfBtnApply = applyWidth_;
}

void DiscountViewController::loadPanels()
{
    const auto apply = std::make_shared<platform::View>();
    const auto field = std::make_shared<platform::TextField>();
    field->setPlaceholder("Enter discount code");
    field->setBorderStyle(platform::TextBorderStyle::roundedRect);
    field->setDelegate(self());
    apply->addSubview(field);
    const auto applyButton = textButton("Apply", platform::Color::white());
    applyButton->setBackgroundColor(Color::buttonEndColor);
    applyButton->layer().setCornerRadius(4);
    applyButton->addTarget(self(), &DiscountViewController::btnApply, "btnApply:");
    apply->addSubview(applyButton);
    card_->addSubview(apply);
    viewOfApply = apply;
    txtPromocode = field;
    btnApplyButton = applyButton;

    const auto record = std::make_shared<platform::View>();
    const auto code = label(14);
    const auto pay = label(14);
    const auto discounted = label(16);
    const auto info = label(13);
    const auto remove = textButton("Delete", platform::Color::red());
    remove->addTarget(self(), &DiscountViewController::btnDelete, "btnDelete:");
    for (const auto& part : std::initializer_list<std::shared_ptr<platform::View>> { code, pay, discounted, info, remove })
        record->addSubview(part);
    card_->addSubview(record);
    viewOfRecord = record;
    lblAppliedCuoponCode = code;
    lblPayAmount = pay;
    lblDiscountedAmount = discounted;
    lblInfo = info;
}

void DiscountViewController::viewDidLoad()
{
    CheckoutViewController::viewDidLoad();
    setValuesAfterApllied();
    setApplyShown(false);
}

void DiscountViewController::viewDidLayoutSubviews()
{
    const Rect bounds = view()->bounds();
    const double width = bounds.width() - 2 * cardMargin;
    const double recordH = recordHeight_->constant();
    const double applyH = applyHeight_->constant();
    const double height = headerHeight + recordH + applyH + inset;
    card_->setFrame(Rect(cardMargin, std::max(0.0, (bounds.height() - height) / 2), width, height));
    close_->setFrame(Rect(width - 80, 0, 72, headerHeight));
    if (const auto apply = viewOfApply.lock()) {
        apply->setFrame(Rect(0, headerHeight, width, applyH));
        const double buttonWidth = applyWidth_->constant();
        if (const auto field = txtPromocode.lock())
            field->setFrame(Rect(inset, 20, width - 2 * inset - buttonWidth - (buttonWidth > 0 ? 8 : 0), 44));
        if (const auto button = btnApplyButton.lock())
            button->setFrame(Rect(width - inset - buttonWidth, 20, buttonWidth, 44));
    }
    if (const auto record = viewOfRecord.lock()) {
        record->setFrame(Rect(0, headerHeight, width, recordH));
        const auto& parts = record->subviews();
        const double rows[] = { 0, 26, 52, 82, 110 };
        for (std::size_t i = 0; i < parts.size() && i < std::size(rows); ++i)
            parts[i]->setFrame(Rect(inset, rows[i], width - 2 * inset, i == 3 ? 28 : 24));
    }
}

void DiscountViewController::showRecord(bool shown)
{
    recordHeight_->setConstant(shown ? recordHeight : 0);
    applyHeight_->setConstant(shown ? 0 : applyPanelHeight);
    if (const auto record = viewOfRecord.lock())
        record->setHidden(!shown);
    if (const auto apply = viewOfApply.lock())
        apply->setHidden(shown);
}

void DiscountViewController::setApplyShown(bool shown)
{
    if (const auto button = btnApplyButton.lock())
        button->setHidden(!shown);
    applyWidth_->setConstant(shown ? applyButtonWidth : 0);
}

std::string DiscountViewController::payAmountText() const
{
    return Constants::Inr + " " + platform::AmountText::format(payableAmount.value_or(0));
}

void DiscountViewController::showAppliedCode(const std::string& code)
{
    if (const auto applied = lblAppliedCuoponCode.lock())
        applied->setAttributedText(setAttributedStringWithColor(appliedPrefix, code, appliedPrefix + code,
            platform::Color::black(), Color::endColor, platform::Font::systemFont(14), platform::Font::boldSystemFont(14)));
}

void DiscountViewController::setValuesAfterApllied()
{
    showRecord(!discountCode.empty());
    if (discountCode.empty())
        return;
    if (const auto discounted = lblDiscountedAmount.lock())
        discounted->setText(Constants::Inr + " " + discountedAmountAfterDiscount.value_or("0.0"));
    if (const auto pay = lblPayAmount.lock())
        pay->setText(payAmountText());
    showAppliedCode(discountCode);
    if (const auto info = lblInfo.lock())
        info->setText(discountDescript.value_or(""));
}

bool DiscountViewController::shouldChangeCharactersIn(
    platform::TextField& field, platform::TextRange range, const std::string& replacement)
{
    const auto length = static_cast<long>(platform::Text::utf16Length(field.text())) - static_cast<long>(range.length)
        + static_cast<long>(platform::Text::utf16Length(replacement));
    setApplyShown(length >= 1);
    return true;
}

void DiscountViewController::btnApply(const void*)
{
    view()->endEditing(true);
    const auto field = txtPromocode.lock();
    if (requesting_)
        return;
    if (!field || field->text().empty()) {
        platform::Toast::show(*view(), "Please enter valid discount code");
        return;
    }
    platform::ActivityOverlay::show(*view());
    applyDiscountCode();
}

void DiscountViewController::applyDiscountCode()
{
    const auto field = txtPromocode.lock();
    DiscountForm form;
    form.accessKey = accessKey.value_or("");
    form.txnId = DiscountForm::txnIdOf(payment.get());
    form.modeSelected = paymentoption;
    form.binNumber = bin_number;
    form.discountCode = field ? field->text() : std::string();
    form.savedcardId = savedcard_id;
    requesting_ = true;
    GatewayPost::send(DiscountForm::endpoint(payment.get()), form.parameters(),
        [self = self(), sent = form.discountCode](
            const platform::HttpResponse& response) { self->handle(DiscountReply::read(response), sent); });
}

void DiscountViewController::handle(const DiscountReply& reply, const std::string& sentCode)
{
    requesting_ = false;
    platform::ActivityOverlay::hide(*view());
    if (reply.outcome != DiscountReply::Outcome::answered)
        return;
    if (reply.accepted()) {
        accept(reply, sentCode);
        return;
    }
    if (const auto text = reply.refusalText())
        platform::Toast::show(*view(), *text);
}

void DiscountViewController::accept(const DiscountReply& reply, const std::string& sentCode)
{
    showRecord(true);
    std::string finalAmount;
    std::string fee;
    if (const auto entry = reply.modeEntry(paymentoption)) {
        finalAmount = convertInToString(entry->json()["final_amount"]);
        fee = convertInToString(entry->json()["tarnwick_charge"]);
        if (const auto discounted = lblDiscountedAmount.lock())
            discounted->setText(Constants::Inr + " " + finalAmount);
    }
    if (const auto pay = lblPayAmount.lock())
        pay->setText(payAmountText());
    showAppliedCode(sentCode);
    const std::string description = reply.discountDescription();
    if (const auto info = lblInfo.lock())
        info->setText(description);
    if (!delegate)
        return;
    delegate->updateDiscountValue(finalAmount, sentCode, fee, description);
    // Also for a dialog closed meanwhile, which then has nothing left to dismiss.
    delayWithSeconds(0.5, [dialog = self()] {
        platform::Toast::show(*dialog->view(), successToast);
        dialog->dismiss(true);
    });
}

void DiscountViewController::btnDelete(const void*)
{
    if (delegate)
        delegate->updateDiscountValue("", "", "", "");
    discountCode.clear();
    showRecord(false);
}

void DiscountViewController::btnClose(const void*) { dismiss(true); }

bool DiscountViewController::accessibilityPerformEscape()
{
    btnClose(nullptr);
    return true;
}

bool DiscountViewController::askToLeave(const std::shared_ptr<PaymentCallBack>&)
{
    return accessibilityPerformEscape();
}

} // namespace tarnwick
