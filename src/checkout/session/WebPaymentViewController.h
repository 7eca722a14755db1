#pragma once

#include "checkout/kit/CheckoutViewController.h"
#include "checkout/session/BankPage.h"
#include "platform/web/WebViewDelegate.h"

#include <memory>
#include <string>

namespace tarnwick {

class Payment;
class PaymentCallBack;

namespace platform {
    class ActivityIndicatorView;
    class BarButtonItem;
    class NavigationController;
    class WebView;
}

// The bank page: posts the payment screen's form to the gateway from a self-submitting page, lets the
// customer follow the gateway's and the bank's pages, and turns the gateway's completion page into one
// report to the root controller. A page of that road that cannot be loaded, or a renderer process that
// dies, reports "error_server_error" with the reason: the payment's outcome is then the gateway's to
// tell. It reports at most once; leaving the stack without a report reports "bank_back_pressed" and
// closes the checkout. While it shows, the session countdown is frozen.
class WebPaymentViewController : public CheckoutViewController, public platform::WebViewDelegate {
public:
    static inline const std::string responseDataScript = "JSON.stringify(response_data)";
    static inline const std::string backPressedData = R"({"Error": "bank_back_pressed"})";

    // Keeps the form values that the page will post (see BankPage::bankPageParams) and clears the
    // redirect markers of earlier payments from the user defaults.
    void setUp(const BankPage::Params& param);

    void loadView() override;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void viewWillDisappear(bool animated) override;

    void startIndicator();
    void stopAnimating();

    void webViewDidFinishLoad(platform::WebView& webView) override;
    void didFailLoadWithError(platform::WebView& webView, const std::string& error) override;
    void webContentProcessDidTerminate(platform::WebView& webView, const std::string& reason) override;

    // The back confirmation; every back control of the screen asks it.
    virtual void backBtnAction(platform::BarButtonItem& sender);
    virtual void btnNavBack(const void* sender);
    void btnBackNav(const void* sender) override;
    // The back question, answered to `reportTo`.
    bool askToLeave(const std::shared_ptr<PaymentCallBack>& reportTo) override;

    std::shared_ptr<PaymentCallBack> paymentCallback;
    std::shared_ptr<Payment> payment;
    std::weak_ptr<platform::WebView> webView;
    std::shared_ptr<platform::ActivityIndicatorView> actIndi;

    // The form values as set up; read once, when the view loads.
    const BankPage::Params& data() const { return data_; }

private:
    std::shared_ptr<WebPaymentViewController> self();
    // The back question; "Yes" reports "bank_back_pressed" to `reportTo`.
    void confirmBack(const std::shared_ptr<PaymentCallBack>& reportTo);
    void readCompletionPage(platform::WebView& page);
    void finishWith(const std::string& data);
    // The one report of this page, to `to` (the root controller unless the window's closing asks).
    void report(const std::string& data, const std::string& status, const std::shared_ptr<PaymentCallBack>& to);
    void returnForCardCorrection();
    bool isTestMode() const;

    BankPage::Params data_;
    // Set by the first report: later completion loads, failures and back actions report nothing.
    bool finished_ = false;
    // Set once the completion page has loaded: its outcome is being read, and a later failed load
    // must not take its place.
    bool completionLoaded_ = false;
    // Set from a "cardvalidation" outcome until the page has returned to the screen below; only the
    // back question may still report meanwhile.
    bool correctionPending_ = false;
    // Set while the page pops itself so that the customer can correct the card.
    bool returningForCorrection_ = false;
};

} // namespace tarnwick
