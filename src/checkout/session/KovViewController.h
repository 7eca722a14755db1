#pragma once

#include "checkout/session/CheckoutRootController.h"
#include "checkout/session/ReportGroup.h"
#include "checkout/host/PaymentCallBack.h"
#include "checkout/host/UserCancelCallBack.h"
#include "platform/foundation/Json.h"
#include "platform/ui/ViewController.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace tarnwick {

class Request;
class Spinner;

namespace platform {
    class Button;
    class Control;
    class Label;
    class View;
}

// The first screen of every checkout and the root of its navigation stack. It opens the session with
// the gateway, starts the countdown and pushes the first working screen; it is the one PaymentCallBack
// through which every screen reports, and turns those reports into exactly one result for the host
// before it closes the checkout. An ending other than a success waits while the payment's follows settle
// (the customer is told why, on the checkout, which stays up): a success they report is the result
// instead, and so is an outcome they cannot know. A session that cannot be opened shows its error panel, whose button
// closes the checkout and hands the host the error.
class KovViewController : public CheckoutRootController, public PaymentCallBack, public UserCancelCallBack {
public:
    // Has the pictures of the bar and of the chooser (badges, mode icons) read on a drawing thread, kept
    // once read: the first checkout of a process then does not read them on the main thread.
    static void readImagesAhead();
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // The bar's back image and buttons wired to tarnBack: stop the countdown and pop (nothing below the root).
    void btnBackNav(const void* sender) override;
    void tarnBack(platform::Button* sender) override;
    // Closing the host's window is a way off the checkout too: it asks the question of the screen on top
    // (its cancel, the bank page's back question; the cancel question where a pushed screen has none) and
    // keeps the window open. A confirmed answer takes that road, and the window closes once the host has
    // heard the result (also one that comes another way while the question is up); otherwise nothing
    // changes. The expired screen and the error panel have no
    // question: their own road is taken at once. While a question or a presented screen without one is
    // up, nothing more is asked.
    bool shouldKeepWindowOpen(const platform::Completion& closeWindow) override;

    void initPaymentCallback(const std::shared_ptr<Payment>& payment, const std::string& error) override;
    // Reports of the screens: results and bank failures close the checkout, cancellations go to the
    // gateway first, session expiry closes with an empty response; other codes change nothing. Only
    // the first report of a checkout counts, once the payment's follows have settled.
    void transactionResponse(const std::string& data, const std::string& status) override;
    void internalError(const std::string& errorJson, const std::string& status) override;
    void userCancelCallback(const std::string& data, const std::string& status) override;

    // The error panel's button: closes the checkout, then hands the host the start failure.
    virtual void backToClientApp(platform::Control& sender);
    // The "SessionExpiry" notification.
    void callFormSessionExoired();

    // Stop the countdown and dismiss the checkout (the second also skips returning to the root first).
    void popToClientCallBackController();
    void popToClientCallBackControllerForCancelCallBack();
    // Starts the countdown on this checkout's navigation controller, on a later turn of the main queue.
    void initializeTimer();
    // The object that `text` holds as JSON, or nothing.
    static std::optional<platform::Json> convertToDictionary(const std::string& text);

    std::shared_ptr<Spinner> spinner;
    std::shared_ptr<Request> request;
    std::string errorJsonString;
    std::string errorMsg;

    std::weak_ptr<platform::View> loaderView;
    std::weak_ptr<platform::View> errorView;
    std::weak_ptr<platform::Label> lblErrorTitle;
    std::weak_ptr<platform::Label> lblErrorSubTitle;
    std::weak_ptr<platform::Label> lblErrorDescription;
    std::weak_ptr<platform::Button> btnBack;

private:
    std::shared_ptr<KovViewController> self();
    // Runs `step` on a later turn of the main queue, if this controller is still there then.
    void later(std::function<void(KovViewController&)> step);
    void handOff();
    void getPamentOptions();
    void pushFirstWorkingScreen(bool isCoupon);
    void showErrorPanel();
    void fillErrorPanel();
    void leaveForWindowClose(const platform::Completion& closeWindow);
    void reportStartFailure();
    void requestCancellation(const std::string& data, const std::string& status);
    void finishCancellation(const std::string& data, const std::string& status);
    // Ends the checkout on a report of `group`: the host's result, or the gateway told of a cancellation.
    void end(ReportGroup group, const std::string& data, const std::string& status);
    void deliver(const std::string& result, const platform::Json& paymentResponse);
    // Holds the ending that `status` reports while the payment's follows settle; false when none runs.
    bool holdForFollows(const std::string& data, const std::string& status);
    void heardWhileHeld(const std::string& data, const std::string& status);
    void endHeld();
    void showWait(const std::string& text);
    // The root screen alone, its loading box saying `text`; the bar offers no Back, which could do nothing.
    void showLoader(const std::string& text);
    void stopCountdown();
    // A report's data as the host gets it: the object it holds, or else the text itself.
    static platform::Json readDataText(const std::string& text);

    struct Report {
        std::string data;
        std::string status;
    };
    // The ending that waits while the checkout settles.
    std::optional<Report> held_;
    // What a follow reported when it could not learn the outcome: the result then, instead of the ending's.
    std::optional<std::string> unknownOutcome_;
    // A closing of the host's window that waits for this checkout's result.
    platform::Completion closeWindow_;
    // The question that closing the window raised, as long as it is up: a result that comes another way
    // meanwhile closes the window too.
    std::weak_ptr<PaymentCallBack> windowQuestion_;
    platform::Completion questionedClose_;
};

} // namespace tarnwick
