#pragma once

#include "checkout/host/setBodyContent.h"
#include "checkout/kit/CheckoutViewController.h"
#include "checkout/session/PaymentFollow.h"
#include "checkout/upi/UPICollectLife.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace tarnwick {

class Payment;
class PaymentCallBack;
class PaymentFollows;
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
// What the request's replies, the timers and the customer's acts lead to is decided by its `UPICollectLife`
// (which reports at most once); the screen shows the life's state and sends the requests it asks for. A
// withdrawal of the customer's that does not go through closes the screen soon after saying why, and the
// payment is followed after that: a later payment still reaches the host (an unpaid end only ends the
// follow, the customer having gone on in the checkout), unless the customer raises another request, whose
// screen then follows the payment once it stands. The checkout's `paymentFollows` own the screen while its
// request may stand, so that whatever ends the checkout settles it first. When the session ends while a
// collect request is out, the screen stays over the expired screen until the gateway has withdrawn the
// request, said it holds none, or given the payment's outcome (at most `UPICollectLife::settleLimit`); the
// customer is told so.
class UPIPaymentView : public CheckoutViewController, public PaymentFollow {
public:
    static inline const std::string sceneIdentifier = "UPIPaymentView";
    static inline const std::string withdrawingMessage = "The UPI request is being withdrawn...";
    static inline const std::string expiredMessage
        = "Your payment session has expired. The UPI request is being withdrawn...";
    static inline const std::string expiredNotWithdrawnMessage
        = "Your payment session has expired, but the UPI request could not be withdrawn yet: approving it in your "
          "UPI app still pays. Waiting for its outcome...";

    void loadView() override;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void viewDidDisappear(bool animated) override;
    // Escape is the cancel button.
    bool accessibilityPerformEscape() override;
    // Closing the host's window ends the checkout on this screen; from then on the screen reports to
    // `reportTo`. With nothing raised (the screen loaded offline) it reports the cancellation at once.
    // Otherwise the request is withdrawn (once answered, while it is out) and settled as at the session's
    // end: the screen stays until the gateway has withdrawn it, says it holds none, or gives its outcome,
    // also when the customer's own withdrawal is out or did not go through.
    bool askToLeave(const std::shared_ptr<PaymentCallBack>& reportTo) override;
    // Stays while a collect request is out, and withdraws it.
    bool settleBeforeExpiry() override;

    bool running() const override;
    void sessionEnded() override;
    void checkoutEnding() override;
    void stop() override;
    std::string waitMessage() const override;

    virtual void createGradientLayer();
    // The cancel button ("btnCancel:"): withdraws the collect request when online; with nothing raised it
    // only closes the screen.
    virtual void btnCancel(const void* sender);
    virtual void initiateUPICall();
    virtual void checkStatusUPICall();
    // A final status's outcome object and its compact text: paid when its "status" is the text "success".
    virtual void handleBankSuccesResponse(const platform::Json& dictionary, const std::string& data);
    virtual void cancelUPICall();

    // Inputs.
    std::shared_ptr<Payment> payment;
    std::shared_ptr<PaymentCallBack> paymentCallback;
    std::optional<double> payableAmount;
    std::string paymentMode;
    std::string upiAdd;
    // The follows of the checkout's payment: this screen is one of them from its collect request on.
    std::weak_ptr<PaymentFollows> paymentFollows;
    // The failed-poll counter, as the collect request's life keeps it.
    std::int64_t exceptionCount = 0;

    // Outlets, connected by the scene.
    std::weak_ptr<platform::View> viewOfbtnCancel;
    std::weak_ptr<platform::Button> btnCancelButton;
    std::weak_ptr<platform::ActivityIndicatorView> activityIndicator;
    std::weak_ptr<platform::ImageView> imgSend;
    std::weak_ptr<platform::Label> lblSendingRequest;
    std::weak_ptr<platform::Label> lblUPIPayment;
    std::weak_ptr<platform::View> viewOfPayment;

private:
    std::shared_ptr<UPIPaymentView> self();
    void post(const std::string& address, const FormParameters& form, void (UPIPaymentView::*handler)(const UPIReply&));
    void collectAnswered(const UPIReply& reply);
    void pollAnswered(const UPIReply& reply);
    void withdrawalAnswered(const UPIReply& reply);
    // Hands `input` to the life, carries out its actions and shows its state; the life's `handled`.
    bool feed(const UPICollectLife::Input& input);
    // Tells the screens following an earlier request of this payment (if any) what became of this one's,
    // from the life's state before the last input.
    void tellFollowers(UPICollectLife::State before);
    void perform(const UPICollectLife::Action& action);
    void after(double seconds, UPICollectLife::Event event);
    void show();
    // Says so and is true when the customer's act would withdraw a standing request while offline.
    bool offlineToWithdraw();
    void showWaiting(bool cancellable);
    void showWithdrawing(const std::string& text);
    void report(const std::string& code, const std::string& data);
    bool testMode() const;

    UPICollectLife life_;
    // Where the screen reports once a close of the host's window waits on it.
    std::shared_ptr<PaymentCallBack> leaveReport_;
    // The screen itself, while its collect request or a withdrawal is out after the checkout has closed.
    std::shared_ptr<UPIPaymentView> heldUntilAnswered_;
};

} // namespace tarnwick
