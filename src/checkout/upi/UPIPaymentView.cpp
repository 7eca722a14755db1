#include "checkout/upi/UPIPaymentView.h"

#include "checkout/host/Color.h"
#include "checkout/host/Constants.h"
#include "checkout/host/GatewayPost.h"
#include "checkout/host/PaymentCallBack.h"
#include "checkout/host/stringConstants.h"
#include "checkout/kit/GradientBackground.h"
#include "checkout/upi/UPICollectForm.h"
#include "checkout/upi/UPIReply.h"
#include "paywithtarnwick/Payment.h"
#include "paywithtarnwick/StaticDataModel.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/ActivityOverlay.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Toast.h"

namespace tarnwick {

using platform::Rect;
using S = StaticDataModel;

namespace {
    constexpr double barHeight = 50;
    constexpr double barInset = 20;
    const std::string withdrawalFailed = "The UPI request could not be withdrawn";
    const std::string collectFailed = "The UPI request could not be sent";
}

std::shared_ptr<UPIPaymentView> UPIPaymentView::self()
{
    return std::static_pointer_cast<UPIPaymentView>(shared_from_this());
}

void UPIPaymentView::loadView()
{
    CheckoutViewController::loadView();
    auto& root = *view();
    root.setBackgroundColor(platform::Color::white());
    const auto payment = std::make_shared<platform::View>();
    const auto title = std::make_shared<platform::Label>();
    title->setText("UPI payment");
    title->setFont(platform::Font::boldSystemFont(20));
    title->setTextAlignment(platform::TextAlignment::center);
    const auto indicator = std::make_shared<platform::ActivityIndicatorView>();
    indicator->setStyle(platform::ActivityIndicatorStyle::whiteLarge);
    indicator->setColor(Color::buttonEndColor);
    const auto send = std::make_shared<platform::ImageView>();
    send->setImage(platform::Image::named("upi"));
    send->setContentMode(platform::ContentMode::scaleAspectFit);
    const auto sending = std::make_shared<platform::Label>();
    sending->setText("Sending a payment request to your UPI app...");
    sending->setNumberOfLines(0);
    sending->setTextAlignment(platform::TextAlignment::center);
    for (const auto& part : std::initializer_list<std::shared_ptr<platform::View>> { title, indicator, send, sending })
        payment->addSubview(part);
    root.addSubview(payment);
    const auto bar = std::make_shared<platform::View>();
    const auto cancel = std::make_shared<platform::Button>();
    cancel->setTitle("Cancel");
    cancel->setTitleColor(platform::Color::white());
    cancel->addTarget(self(), &UPIPaymentView::btnCancel, "btnCancel:");
    bar->addSubview(cancel);
    root.addSubview(bar);
    viewOfPayment = payment;
    lblUPIPayment = title;
    activityIndicator = indicator;
    imgSend = send;
    lblSendingRequest = sending;
    viewOfbtnCancel = bar;
    btnCancelButton = cancel;
}

void UPIPaymentView::viewDidLayoutSubviews()
{
    const Rect bounds = view()->bounds();
    const double width = bounds.width() - 2 * barInset;
    if (const auto payment = viewOfPayment.lock()) {
        payment->setFrame(Rect(barInset, bounds.height() / 4, width, 260));
        const auto& parts = payment->subviews();
        const Rect frames[] = { Rect(0, 0, width, 30), Rect(width / 2 - 20, 60, 40, 40), Rect(width / 2 - 32, 50, 64, 64),
            Rect(0, 140, width, 80) };
        for (std::size_t i = 0; i < parts.size() && i < std::size(frames); ++i)
            parts[i]->setFrame(frames[i]);
    }
    if (const auto bar = viewOfbtnCancel.lock()) {
        bar->setFrame(Rect(barInset, bounds.height() - barHeight - barInset, width, barHeight));
        if (const auto cancel = btnCancelButton.lock())
            cancel->setFrame(Rect(0, 0, width, barHeight));
    }
}

void UPIPaymentView::viewDidLoad()
{
    CheckoutViewController::viewDidLoad();
    if (payment && payment->isConnectedToNetwork()) {
        if (const auto cancel = btnCancelButton.lock())
            cancel->setEnabled(false);
        if (const auto indicator = activityIndicator.lock())
            indicator->startAnimating();
        if (const auto send = imgSend.lock())
            send->setHidden(true);
        initiateUPICall();
    } else {
        platform::Toast::show(*view(), stringConstants::noInternetToastMessage);
    }
    createGradientLayer();
}

void UPIPaymentView::viewDidDisappear(bool animated)
{
    CheckoutViewController::viewDidDisappear(animated);
    chainEnded_ = true;
}

void UPIPaymentView::createGradientLayer()
{
    const auto bar = viewOfbtnCancel.lock();
    if (!bar)
        return;
    bar->setBackgroundColor(Color::buttonEndColor);
    paintGradient(*bar, Rect(0, 0, view()->frame().width() - 2 * barInset, bar->frame().height()), Color::buttonStartColor,
        Color::buttonEndColor);
    if (const auto cancel = btnCancelButton.lock())
        bar->bringSubviewToFront(cancel.get());
}

bool UPIPaymentView::testMode() const { return payment && payment->mode == "test"; }

void UPIPaymentView::post(
    const std::string& address, const FormParameters& form, void (UPIPaymentView::*handler)(const UPIReply&))
{
    GatewayPost::send(address, form, [weak = std::weak_ptr(self()), handler](const platform::HttpResponse& response) {
        const UPIReply reply = UPIReply::read(response);
        if (const auto screen = weak.lock())
            (screen.get()->*handler)(reply);
    });
}

void UPIPaymentView::initiateUPICall()
{
    if (!payment)
        return;
    post(testMode() ? Constants::submitInitiateUPIPayment_TEST() : Constants::submitInitiateUPIPayment(),
        UPICollectForm::make(*payment, upiAdd), &UPIPaymentView::collectAnswered);
}

void UPIPaymentView::collectAnswered(const UPIReply& reply)
{
    if (reply.failed) {
        chainEnded_ = true;
        closeLater(reply.failure.value_or(collectFailed));
        return;
    }
    if (!reply.statusTrue()) {
        chainEnded_ = true;
        closeLater(reply.object["error"].string());
        return;
    }
    if (const auto cancel = btnCancelButton.lock())
        cancel->setEnabled(true);
    if (const auto send = imgSend.lock())
        send->setHidden(true);
    if (const auto sending = lblSendingRequest.lock())
        sending->setText(reply.object["message"].string());
    delayWithSeconds(firstPollDelay, [weak = std::weak_ptr(self())] {
        const auto screen = weak.lock();
        if (!screen || screen->chainEnded_)
            return;
        screen->exceptionCount = 1;
        screen->checkStatusUPICall();
    });
}

void UPIPaymentView::checkStatusUPICall()
{
    if (!payment || chainEnded_)
        return;
    post(testMode() ? Constants::checkUpiTransactionStatus_Test() : Constants::checkUpiTransactionStatus(),
        UPICollectForm::make(*payment, upiAdd), &UPIPaymentView::pollAnswered);
}

void UPIPaymentView::schedulePoll(double seconds)
{
    delayWithSeconds(seconds, [weak = std::weak_ptr(self())] {
        if (const auto screen = weak.lock())
            screen->checkStatusUPICall();
    });
}

void UPIPaymentView::pollAnswered(const UPIReply& reply)
{
    if (reported_)
        return;
    if (!reply.failed && reply.statusTrue()) {
        chainEnded_ = true;
        close();
        handleBankSuccesResponse(reply.paymentResponse(), reply.paymentResponseText());
        return;
    }
    if (chainEnded_)
        return;
    if (!reply.failed) {
        schedulePoll(pollInterval);
        return;
    }
    if (++exceptionCount < 4) {
        schedulePoll(pollInterval);
        return;
    }
    chainEnded_ = true;
    close();
    report(reply.failure.value_or(collectFailed), S::TXN_ERROR_SERVER_ERROR_CODE);
}

void UPIPaymentView::handleBankSuccesResponse(const platform::Json& dictionary, const std::string& data)
{
    const platform::Json status = dictionary["status"];
    report(data, status.isString() && status.string() == "success" ? S::TXN_SUCCESS_CODE : S::TXN_FAILED_CODE);
}

void UPIPaymentView::btnCancel(const void*)
{
    if (!payment || !payment->isConnectedToNetwork()) {
        platform::Toast::show(*view(), stringConstants::noInternetToastMessage);
        return;
    }
    if (const auto indicator = activityIndicator.lock())
        indicator->stopAnimating();
    if (const auto send = imgSend.lock())
        send->setHidden(false);
    platform::ActivityOverlay::show(*view());
    cancelUPICall();
}

void UPIPaymentView::cancelUPICall()
{
    if (!payment)
        return;
    chainEnded_ = true;
    post(testMode() ? Constants::cancelUPIPayment_TEST() : Constants::cancelUPIPayment(),
        { { "access_key", payment->access_token } }, &UPIPaymentView::withdrawalAnswered);
}

void UPIPaymentView::withdrawalAnswered(const UPIReply& reply)
{
    if (reported_)
        return;
    if (reply.failed) {
        closeLater(reply.failure.value_or(withdrawalFailed));
        return;
    }
    if (!reply.statusTrue()) {
        closeLater(reply.object["error"].string());
        return;
    }
    close();
    report(reply.paymentResponseText(), S::TXN_UPI_CANCELLED_CODE);
}

void UPIPaymentView::closeLater(const std::string& message)
{
    platform::Toast::show(*view(), message);
    delayWithSeconds(closeDelay, [weak = std::weak_ptr(self())] {
        if (const auto screen = weak.lock())
            screen->close();
    });
}

void UPIPaymentView::close()
{
    chainEnded_ = true;
    dismiss(true);
}

void UPIPaymentView::report(const std::string& data, const std::string& status)
{
    if (reported_)
        return;
    reported_ = true;
    if (paymentCallback)
        paymentCallback->transactionResponse(data, status);
}

} // namespace tarnwick
