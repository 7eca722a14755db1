#include "checkout/discount/DiscountListViewController.h"

#include "checkout/discount/DiscountCell.h"
#include "checkout/discount/DiscountForm.h"
#include "checkout/discount/DiscountReply.h"
#include "checkout/host/Color.h"
#include "checkout/host/Constants.h"
#include "checkout/host/FieldEncryption.h"
#include "checkout/host/GatewayPost.h"
#include "checkout/host/color.h"
#include "checkout/host/stringConstants.h"
#include "checkout/kit/CustomAlertViewController.h"
#include "checkout/kit/viewOfShadow.h"
#include "checkout/modes/PaymentScreenChrome.h"
#include "checkout/modes/SessionReply.h"
#include "platform/foundation/Text.h"
#include "platform/ui/ActivityOverlay.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Toast.h"

namespace tarnwick {

using Chrome = PaymentScreenChrome;
using platform::Rect;

namespace {
    constexpr double margin = 16;
    constexpr double entryHeight = 56;
    constexpr double errorHeight = 24;
    constexpr double okHeight = 44;
    constexpr double applyWidth = 80;
    constexpr double cornerRadius = 4;

    void roundCorners(platform::View& view)
    {
        view.layer().setCornerRadius(cornerRadius);
        view.layer().setMasksToBounds(true);
    }
}

std::shared_ptr<DiscountListViewController> DiscountListViewController::self()
{
    return std::static_pointer_cast<DiscountListViewController>(shared_from_this());
}

void DiscountListViewController::loadView()
{
    CheckoutViewController::loadView();
    auto& root = *view();
    const auto panel = Chrome::makeAmountPanel();
    root.addSubview(panel.panel);
    viewOfPayAmount = panel.panel;
    lblTotalAmount = panel.total;
    lblPayableAmount = panel.caption;
    lblConvenienceFee = panel.fee;
    loadVoucherEntry();

    const auto error = std::make_shared<platform::Label>();
    error->setTextColor(platform::Color::red());
    error->setFont(platform::Font::systemFont(13));
    error->setAccessibilityAnnounces(true);
    root.addSubview(error);
    lblErrorCode = error;

    const auto table = std::make_shared<platform::TableView>();
    table->registerCell(DiscountCell::reuseIdentifier, DiscountCell::prototype);
    table->setRowHeight(70);
    table->setDataSource(self());
    table->setDelegate(self());
    root.addSubview(table);
    tblCoupanList = table;

    const auto ok = std::make_shared<platform::Button>();
    ok->setTitle("OK");
    ok->setTitleColor(platform::Color::white());
    ok->addTarget(self(), &DiscountListViewController::btnOk, "btnOk:");
    root.addSubview(ok);
    btnOkButton = ok;

    const auto popup = std::make_shared<platform::View>();
    const auto success = std::make_shared<platform::Label>();
    popup->addSubview(success);
    root.addSubview(popup);
    viewOfPopup = popup;
    lblSucceccMsg = success;
}

void DiscountListViewController::loadVoucherEntry()
{
    const auto entry = std::make_shared<viewOfShadow>();
    entry->setBackgroundColor(platform::Color::white());
    const auto field = std::make_shared<platform::TextField>();
    field->setPlaceholder("Enter discount code");
    entry->addSubview(field);
    const auto apply = std::make_shared<platform::Button>();
    apply->setTitle("Apply");
    apply->setTitleColor(platform::Color::white());
    apply->addTarget(self(), &DiscountListViewController::btnApply, "btnApply:");
    entry->addSubview(apply);
    view()->addSubview(entry);
    viewOfEnterVoucher = entry;
    txtVoucherCode = field;
    btnApplyVoucher = apply;
}

void DiscountListViewController::viewDidLoad()
{
    CheckoutViewController::viewDidLoad();
    setEdgesForExtendedLayout(platform::RectEdge::none);
    view()->setBackgroundColor(color::mainViewBackground);
    if (const auto popup = viewOfPopup.lock())
        popup->setHidden(true);
    setErrorText("");
    setNavigationGradient();
    createGradientLayer();
}

void DiscountListViewController::viewDidLayoutSubviews()
{
    const Rect content = Chrome::layout(*view(), viewOfPayAmount.lock().get(), nullptr);
    const double width = content.width() - 2 * margin;
    double top = content.minY() + margin;
    if (const auto entry = viewOfEnterVoucher.lock()) {
        entry->setFrame(Rect(margin, top, width, entryHeight));
        if (const auto field = txtVoucherCode.lock())
            field->setFrame(Rect(12, 8, width - applyWidth - 32, entryHeight - 16));
        if (const auto apply = btnApplyVoucher.lock())
            apply->setFrame(Rect(width - applyWidth - 10, 10, applyWidth, entryHeight - 20));
        top = entry->frame().maxY();
    }
    if (const auto error = lblErrorCode.lock())
        error->setFrame(Rect(margin, top + 4, width, errorHeight));
    top += errorHeight + 8;
    const double okTop = content.maxY() - okHeight - margin;
    if (const auto table = tblCoupanList.lock())
        table->setFrame(Rect(0, top, content.width(), std::max(0.0, okTop - top - 8)));
    if (const auto ok = btnOkButton.lock())
        ok->setFrame(Rect(margin, okTop, width, okHeight));
}

void DiscountListViewController::createGradientLayer()
{
    const auto total = lblTotalAmount.lock();
    const auto fee = lblConvenienceFee.lock();
    if (fee) {
        fee->setText("");
        if (SessionReply::isTdrOnCustomer(payment.get())) {
            fee->setHidden(false);
            fee->setText(Chrome::convenienceFeeText(getConvenienceChargeAmount(paymentMode)));
        }
    }
    if (total)
        total->setText(Chrome::moneyText(payableAmount.value_or(0)));
    setTitle(stringConstants::navigationTitle());
    Chrome::paintAmountPanel(*view(), viewOfPayAmount.lock().get(),
        { total.get(), lblPayableAmount.lock().get(), fee.get() }, Chrome::Countdown::notPlaced);
    if (const auto apply = btnApplyVoucher.lock())
        roundCorners(*apply);
    setApplyEnabled(false);
    if (const auto field = txtVoucherCode.lock())
        field->setDelegate(self());
    if (const auto ok = btnOkButton.lock()) {
        ok->setBackgroundColor(Color::buttonEndColor);
        roundCorners(*ok);
    }
}

double DiscountListViewController::getConvenienceChargeAmount(const std::string& mode) const
{
    return SessionReply::convenienceCharge(payment.get(), mode);
}

void DiscountListViewController::setApplyEnabled(bool enabled)
{
    const auto apply = btnApplyVoucher.lock();
    if (!apply)
        return;
    apply->setBackgroundColor(enabled ? Color::buttonEndColor : Color::gray);
    apply->setEnabled(enabled);
}

void DiscountListViewController::setErrorText(const std::string& text)
{
    if (const auto error = lblErrorCode.lock())
        error->setText(text);
}

bool DiscountListViewController::shouldChangeCharactersIn(
    platform::TextField& field, platform::TextRange range, const std::string& replacement)
{
    if (&field != txtVoucherCode.lock().get())
        return true;
    const auto length = static_cast<long>(platform::Text::utf16Length(field.text())) - static_cast<long>(range.length)
        + static_cast<long>(platform::Text::utf16Length(replacement));
    setApplyEnabled(length >= 1);
    return true;
}

void DiscountListViewController::btnApply(const void*)
{
    view()->endEditing(true);
    if (requesting_)
        return;
    setErrorText("");
    discountCopanResponse = platform::Json::emptyObject();
    setApplyEnabled(false);
    const auto field = txtVoucherCode.lock();
    const std::string code = field ? field->text() : std::string();
    if (code.empty()) {
        setErrorText("Please enter valid discount code");
        return;
    }
    startApplying(code);
}

void DiscountListViewController::btnApplyCoupan(platform::Control& sender)
{
    view()->endEditing(true);
    if (requesting_)
        return;
    const int row = sender.tag();
    setErrorText("");
    discountCopanResponse = platform::Json::emptyObject();
    const platform::Json entry
        = row >= 0 && row < static_cast<int>(coupanList.size()) ? coupanList[static_cast<std::size_t>(row)] : platform::Json();
    const auto code = entry["discount_code"].optionalString();
    if (!entry.isObject() || !code || code->empty()) {
        setErrorText("Please select valid discount code");
        return;
    }
    if (const auto field = txtVoucherCode.lock())
        field->setText(*code);
    startApplying(*code);
}

void DiscountListViewController::startApplying(const std::string& code)
{
    platform::ActivityOverlay::show(*view());
    applyDiscountCode(code);
}

void DiscountListViewController::applyDiscountCode(const std::string& coupan)
{
    DiscountForm form;
    form.accessKey = accessKey.value_or("");
    form.txnId = DiscountForm::txnIdOf(payment.get());
    form.modeSelected = paymentoption;
    form.binNumber = FieldEncryption::rsaEncryption(cardNumber, publicKey);
    form.discountCode = coupan;
    form.savedcardId = savedcard_id;
    requesting_ = true;
    GatewayPost::send(DiscountForm::endpoint(payment.get()), form.parameters(),
        [self = self()](const platform::HttpResponse& response) { self->handle(DiscountReply::read(response)); },
        GatewayPost::Headers::contentTypeOnly);
}

void DiscountListViewController::handle(const DiscountReply& reply)
{
    requesting_ = false;
    platform::ActivityOverlay::hide(*view());
    if (reply.outcome == DiscountReply::Outcome::transportFailure) {
        setApplyEnabled(true);
        return;
    }
    if (reply.outcome != DiscountReply::Outcome::answered)
        return;
    setApplyEnabled(false);
    if (reply.accepted())
        showAcceptance(reply);
    else
        showRefusal(reply);
}

void DiscountListViewController::showAcceptance(const DiscountReply& reply)
{
    const auto entry = reply.modeEntry(paymentoption);
    if (!entry)
        return;
    discountCopanResponse = entry->json();
    setErrorText("");
    // A list that has left the stack (its reply came late) announces nothing: it would hold the alert,
    // and the alert it, for good.
    if (!navigationController())
        return;
    const auto storyboard = Constants::getStoryboardInstance();
    const auto alert = std::dynamic_pointer_cast<CustomAlertViewController>(
        storyboard ? storyboard->instantiateViewController(CustomAlertViewController::sceneIdentifier) : nullptr);
    if (!alert)
        return;
    alert->strMgs = reply.message();
    alert->delegate = self();
    alert->successStatus = reply.hasMessage();
    alert->setModalPresentationStyle(platform::ModalPresentationStyle::overFullScreen);
    present(alert, false);
}

void DiscountListViewController::showRefusal(const DiscountReply& reply)
{
    const auto text = reply.refusalText();
    setErrorText(text.value_or(""));
    if (text)
        platform::Toast::show(*view(), *text);
}

void DiscountListViewController::btnOk(const void*) { discountStatus(true); }

void DiscountListViewController::discountStatus(bool)
{
    const auto keep = self();
    if (delegate)
        delegate->updateDiscountValues(discountCopanResponse);
    if (const auto navigation = navigationController())
        navigation->popViewController(false);
}

void DiscountListViewController::btnBackNav(const void*)
{
    if (const auto navigation = navigationController())
        navigation->popViewController(true);
}

bool DiscountListViewController::askToLeave(const std::shared_ptr<PaymentCallBack>&)
{
    btnBackNav(nullptr);
    return true;
}

int DiscountListViewController::numberOfRowsInSection(platform::TableView&, int)
{
    return static_cast<int>(coupanList.size());
}

std::shared_ptr<platform::TableViewCell> DiscountListViewController::cellForRowAt(
    platform::TableView& table, const platform::IndexPath& path)
{
    auto cell = table.dequeueReusableCell(DiscountCell::reuseIdentifier, path);
    const auto row = std::dynamic_pointer_cast<DiscountCell>(cell);
    if (!row || path.row < 0 || path.row >= static_cast<int>(coupanList.size()))
        return cell;
    row->setSelectionStyle(platform::CellSelectionStyle::none);
    const platform::Json& entry = coupanList[static_cast<std::size_t>(path.row)];
    if (const auto apply = row->btnApply.lock()) {
        roundCorners(*apply);
        apply->setTag(path.row);
        apply->addTarget(self(), &DiscountListViewController::btnApplyCoupan, "btnApplyCoupan:");
        apply->setBackgroundColor(Color::buttonEndColor);
    }
    if (const auto name = row->lblCoupanName.lock())
        name->setText(entry["discount_code"].optionalString().value_or(""));
    if (const auto description = row->lblDescription.lock())
        description->setText(entry["description"].optionalString().value_or(""));
    return cell;
}

} // namespace tarnwick
