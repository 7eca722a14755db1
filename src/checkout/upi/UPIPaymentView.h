#pragma once

#include "checkout/host/setBodyContent.h"
#include "checkout/kit/CheckoutViewController.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace tarnwick {

class Payment;
class PaymentCallBack;
class UPIReply;

namespace platform {
    class ActivityIndicatorView;
    class Button;
    class ImageView;
    class Label;
    class View;
}

// The UPI collect screen (scene "UPIPaymentView"), presented over the UPI address screen: it raises a collect
// request for `upiAdd`, then polls its status until the payment's outcome is known and reports it; its cancel
// button withdraws the request. A refused or failed collect request closes the screen with nothing reported.
//
// One report at most per screen: the first outcome (a final poll reply, a confirmed withdrawal, the third failed
// poll) is reported and ends the polling; so does the screen closing (also when the session expires). A collect
// request whose reply was lost on the way may be live at the gateway, so it is polled as an accepted one. While
// a withdrawal is out the polls wait; a refused or failed withdrawal says so and the polls carry on, since
// the payment may already have been made.
//
// When the session ends while a collect request is out, the screen stays over the expired screen until it
// knows how the payment ends: it withdraws the request (once the collect request itself is answered) and
// still reads a poll already out. A confirmed or failed withdrawal closes the screen onto the expired screen,
// whose button reports the expiry; a final status, or a refused withdrawal followed by one, reports that
// payment. So the customer cannot approve a request of a checkout that ended as expired.
class UPIPaymentView : public CheckoutViewController {
public:
    static inline const std::string sceneIdentifier = "UPIPaymentView";
    static constexpr double firstPollDelay = 1.5;
    static constexpr double pollInterval = 2.0;
    static constexpr double closeDelay = 1.5;
    static inline const std::string notWithdrawnMessage = "The UPI request could not be withdrawn";
    static inline const std::string expiredMessage
        = "Your payment session has expired. The UPI request is being withdrawn...";
    // Withdrawals sent after the session's end, each refused one followed by a poll that is not final,
    // before the screen gives up and closes onto the expired screen.
    static constexpr int expiryWithdrawals = 3;

    void loadView() override;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void viewDidDisappear(bool animated) override;
    // Escape is the cancel button.
    bool accessibilityPerformEscape() override;
    // Closing the host's window takes the cancel button's road; from then on the screen reports to
    // `reportTo`. While a withdrawal is out (the customer's, or at the session's end) its outcome answers.
    bool askToLeave(const std::shared_ptr<PaymentCallBack>& reportTo) override;
    // Stays while a collect request is out, and withdraws it.
    bool settleBeforeExpiry() override;

    virtual void createGradientLayer();
    // The cancel button ("btnCancel:"): withdraws the collect request when online.
    virtual void btnCancel(const void* sender);
    virtual void initiateUPICall();
    virtual void checkStatusUPICall();
    virtual void handleBankSuccesResponse(const platform::Json& dictionary, const std::string& data);
    virtual void cancelUPICall();

    // Inputs.
    std::shared_ptr<Payment> payment;
    std::shared_ptr<PaymentCallBack> paymentCallback;
    std::optional<double> payableAmount;
    std::string paymentMode;
    std::string upiAdd;
    std::int64_t exceptionCount = 0;

    // Outlets, connected by the scene.
    std::weak_ptr<platform::View> viewOfbtnCancel;
    std::weak_ptr<platform::Button> btnCancelButton;
    std::weak_ptr<platform::ActivityIndicatorView> activityIndicator;
    std::weak_ptr<platform::ImageView> imgSend;
    std::weak_ptr<platform::Label> lblSendingRequest;
    std::weak_ptr<platform::Label> lblUPIPayment;
    std::weak_ptr<platform::View> viewOfPayment;

    // Whether further polls may still go out.
    bool isPolling() const { return chain_ != Chain::ended; }

private:
    enum class Chain { notStarted, running, ended };

    std::shared_ptr<UPIPaymentView> self();
    void post(const std::string& address, const FormParameters& form, void (UPIPaymentView::*handler)(const UPIReply&));
    void collectAnswered(const UPIReply& reply);
    void startPolling();
    void pollAnswered(const UPIReply& reply);
    void withdrawalAnswered(const UPIReply& reply);
    void notWithdrawn(const std::string& reason);
    void notCollected(const std::string& message);
    void showWithdrawing();
    void showExpiry();
    void settleExpiryAfterPoll();
    void expire();
    void schedulePoll(double seconds);
    void closeLater(const std::string& message);
    void close();
    void report(const std::string& data, const std::string& status);
    bool testMode() const;

    Chain chain_ = Chain::notStarted;
    bool collectOut_ = false;
    // A poll is out or armed: its reply or its delay carries the chain on.
    bool pollAwaited_ = false;
    bool pollOut_ = false;
    bool withdrawing_ = false;
    // Set once the screen has reported, or closed onto the expired screen: nothing further is reported.
    bool reported_ = false;
    // The session ended while a collect request was out: the screen settles it before it goes.
    bool expired_ = false;
    int expiryWithdrawalsLeft_ = expiryWithdrawals;
    // Set while the host's window is being closed: a withdrawal sent then takes it as leaveReport_.
    std::shared_ptr<PaymentCallBack> windowCloseReport_;
    // Where the screen reports once a close of the host's window waits on it.
    std::shared_ptr<PaymentCallBack> leaveReport_;
};

} // namespace tarnwick
