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
    // Painted once the bar has its size; painting again replaces the earlier gradient.
    createGradientLayer();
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
}

void UPIPaymentView::viewDidDisappear(bool animated)
{
    CheckoutViewController::viewDidDisappear(animated);
    chain_ = Chain::ended;
}

bool UPIPaymentView::accessibilityPerformEscape()
{
    const auto cancel = btnCancelButton.lock();
    return cancel && cancel->accessibilityActivate();
}

bool UPIPaymentView::askToLeave(const std::shared_ptr<PaymentCallBack>& reportTo)
{
    if (withdrawing_ || expired_) {
        leaveReport_ = reportTo;
        return true;
    }
    windowCloseReport_ = reportTo;
    const bool asked = accessibilityPerformEscape();
    // Only a withdrawal sent just now reports there.
    windowCloseReport_ = nullptr;
    return asked;
}

bool UPIPaymentView::settleBeforeExpiry()
{
    // Nothing is out at the gateway: loaded offline, the collect request refused, or the outcome known.
    if (reported_ || chain_ == Chain::ended || (chain_ == Chain::notStarted && !collectOut_))
        return false;
    expired_ = true;
    showExpiry();
    // A collect request still out is withdrawn once it is answered: before that the gateway may not know it.
    if (chain_ == Chain::running)
        cancelUPICall();
    return true;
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
    GatewayPost::send(address, form,
        GatewayPost::whileAlive(self(), [handler](UPIPaymentView& screen, const platform::HttpResponse& response) {
            (screen.*handler)(UPIReply::read(response));
        }));
}

void UPIPaymentView::initiateUPICall()
{
    if (!payment)
        return;
    collectOut_ = true;
    post(testMode() ? Constants::submitInitiateUPIPayment_TEST() : Constants::submitInitiateUPIPayment(),
        UPICollectForm::make(*payment, upiAdd), &UPIPaymentView::collectAnswered);
}

void UPIPaymentView::collectAnswered(const UPIReply& reply)
{
    collectOut_ = false;
    if (reply.failed && !reply.lost) {
        notCollected(reply.failure.value_or(collectFailed));
        return;
    }
    if (!reply.lost && !reply.statusTrue()) {
        notCollected(reply.object["error"].string());
        return;
    }
    if (expired_) {
        startPolling();
        cancelUPICall();
        return;
    }
    if (const auto cancel = btnCancelButton.lock())
        cancel->setEnabled(true);
    if (const auto send = imgSend.lock())
        send->setHidden(true);
    if (const auto sending = lblSendingRequest.lock(); sending && !reply.lost)
        sending->setText(reply.object["message"].string());
    startPolling();
}

void UPIPaymentView::notCollected(const std::string& message)
{
    chain_ = Chain::ended;
    if (expired_)
        expire();
    else
        closeLater(message);
}

void UPIPaymentView::startPolling()
{
    if (chain_ != Chain::notStarted)
        return;
    chain_ = Chain::running;
    // Counted from here, so that the third failed poll ends the chain also when a withdrawal held the first.
    exceptionCount = 1;
    schedulePoll(firstPollDelay);
}

void UPIPaymentView::checkStatusUPICall()
{
    if (!payment || chain_ == Chain::ended)
        return;
    pollAwaited_ = true;
    pollOut_ = true;
    post(testMode() ? Constants::checkUpiTransactionStatus_Test() : Constants::checkUpiTransactionStatus(),
        UPICollectForm::make(*payment, upiAdd), &UPIPaymentView::pollAnswered);
}

void UPIPaymentView::schedulePoll(double seconds)
{
    pollAwaited_ = true;
    delayWithSeconds(seconds, [weak = std::weak_ptr(self())] {
        const auto screen = weak.lock();
        if (!screen)
            return;
        screen->pollAwaited_ = false;
        // A withdrawal under way decides first; a refused one arms the next poll itself.
        if (!screen->withdrawing_)
            screen->checkStatusUPICall();
    });
}

void UPIPaymentView::pollAnswered(const UPIReply& reply)
{
    pollAwaited_ = false;
    pollOut_ = false;
    if (reported_)
        return;
    if (!reply.failed && reply.statusTrue()) {
        close();
        handleBankSuccesResponse(reply.paymentResponse(), reply.paymentResponseText());
        return;
    }
    if (chain_ == Chain::ended)
        return;
    if (reply.failed && ++exceptionCount >= 4) {
        close();
        report(reply.failure.value_or(collectFailed), S::TXN_ERROR_SERVER_ERROR_CODE);
        return;
    }
    if (withdrawing_)
        return;
    if (expired_)
        settleExpiryAfterPoll();
    else
        schedulePoll(pollInterval);
}

void UPIPaymentView::settleExpiryAfterPoll()
{
    // The request still stands: it is withdrawn again, unless the gateway has refused that too often or a
    // withdrawal failed (then this poll was the last word).
    if (expiryWithdrawalsLeft_ <= 0) {
        expire();
        return;
    }
    showExpiry();
    cancelUPICall();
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
    if (withdrawing_)
        return;
    showWithdrawing();
    cancelUPICall();
}

void UPIPaymentView::showWithdrawing()
{
    if (const auto indicator = activityIndicator.lock())
        indicator->stopAnimating();
    if (const auto send = imgSend.lock())
        send->setHidden(false);
    platform::ActivityOverlay::show(*view());
}

void UPIPaymentView::showExpiry()
{
    // The screen settles the request by itself: there is nothing left for the customer to cancel.
    if (const auto cancel = btnCancelButton.lock())
        cancel->setEnabled(false);
    if (const auto sending = lblSendingRequest.lock())
        sending->setText(expiredMessage);
    showWithdrawing();
}

void UPIPaymentView::cancelUPICall()
{
    if (!payment || withdrawing_)
        return;
    withdrawing_ = true;
    if (windowCloseReport_)
        leaveReport_ = windowCloseReport_;
    post(testMode() ? Constants::cancelUPIPayment_TEST() : Constants::cancelUPIPayment(),
        { { "access_key", payment->access_token } }, &UPIPaymentView::withdrawalAnswered);
}

void UPIPaymentView::withdrawalAnswered(const UPIReply& reply)
{
    withdrawing_ = false;
    if (reported_)
        return;
    const bool confirmed = !reply.failed && reply.statusTrue();
    if (confirmed && expired_) {
        expire();
        return;
    }
    if (confirmed) {
        close();
        report(reply.paymentResponseText(), S::TXN_UPI_CANCELLED_CODE);
        return;
    }
    if (expired_ && reply.failed) {
        // Whether the request still stands is unknown; a poll already out may yet tell the outcome.
        expiryWithdrawalsLeft_ = 0;
        if (!pollOut_)
            expire();
        return;
    }
    if (expired_)
        --expiryWithdrawalsLeft_;
    notWithdrawn(reply.failed ? reply.failure.value_or("") : reply.object["error"].string());
}

void UPIPaymentView::notWithdrawn(const std::string& reason)
{
    // No collect request is known to be out (the screen loaded offline): nothing to follow.
    if (chain_ == Chain::notStarted) {
        closeLater(reason.empty() ? notWithdrawnMessage : reason);
        return;
    }
    if (chain_ == Chain::ended)
        return;
    // The request stands, perhaps already paid: the screen waits for its status again.
    platform::ActivityOverlay::hide(*view());
    if (const auto indicator = activityIndicator.lock())
        indicator->startAnimating();
    if (const auto send = imgSend.lock())
        send->setHidden(true);
    if (const auto sending = lblSendingRequest.lock())
        sending->setText(notWithdrawnMessage);
    if (!reason.empty())
        platform::Toast::show(*view(), reason);
    if (!pollAwaited_)
        schedulePoll(pollInterval);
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
    chain_ = Chain::ended;
    dismiss(true);
}

void UPIPaymentView::expire()
{
    close();
    // The expired screen beneath tells the customer, and its button the host; a close of the host's window
    // that waits on this screen hears of the expiry at once.
    if (leaveReport_)
        report("", S::TXN_SESSION_EXPIRED_CODE);
    reported_ = true;
}

void UPIPaymentView::report(const std::string& data, const std::string& status)
{
    if (reported_)
        return;
    reported_ = true;
    if (const auto& callback = leaveReport_ ? leaveReport_ : paymentCallback)
        callback->transactionResponse(data, status);
}

} // namespace tarnwick
