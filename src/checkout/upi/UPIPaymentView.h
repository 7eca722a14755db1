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
// poll) is reported and ends the polling; so do a withdrawal being sent and the screen closing.
class UPIPaymentView : public CheckoutViewController {
public:
    static inline const std::string sceneIdentifier = "UPIPaymentView";
    static constexpr double firstPollDelay = 1.5;
    static constexpr double pollInterval = 2.0;
    static constexpr double closeDelay = 1.5;

    void loadView() override;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void viewDidDisappear(bool animated) override;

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
    bool isPolling() const { return !chainEnded_; }

private:
    std::shared_ptr<UPIPaymentView> self();
    void post(const std::string& address, const FormParameters& form, void (UPIPaymentView::*handler)(const UPIReply&));
    void collectAnswered(const UPIReply& reply);
    void pollAnswered(const UPIReply& reply);
    void withdrawalAnswered(const UPIReply& reply);
    void schedulePoll(double seconds);
    void closeLater(const std::string& message);
    void close();
    void report(const std::string& data, const std::string& status);
    bool testMode() const;

    bool chainEnded_ = false;
    bool reported_ = false;
};

} // namespace tarnwick
