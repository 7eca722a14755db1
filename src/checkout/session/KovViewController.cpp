/*
 * Runs a checkout from its session request to the one result given to the host. A started session
 * leads through handOff to the payment options, the countdown and the first pushed screen; a
 * failed start fills an error panel with a way back. Later reports meet in transactionResponse,
 * where ending_ decides whether a report ends the checkout, waits for payment follows that are
 * still running, or is dropped; a cancellation first goes to the server. deliver then stops what
 * is still running and calls the host. Steps queued with later run on the main queue in the order
 * they were queued.
 */
#include "checkout/session/KovViewController.h"

#include "checkout/host/Constants.h"
#include "checkout/host/Logger.h"
#include "checkout/host/Request.h"
#include "checkout/host/boolConstant.h"
#include "checkout/host/color.h"
#include "checkout/host/stringConstants.h"
#include "checkout/kit/CancelConfirmation.h"
#include "checkout/kit/Spinner.h"
#include "checkout/session/CheckoutClosing.h"
#include "checkout/session/FirstWorkingScreen.h"
#include "checkout/session/ReportGroup.h"
#include "checkout/session/ReportRelay.h"
#include "checkout/session/TimeProgress.h"
#include "checkout/session/sessionExpireView.h"
#include "paywithtarnwick/PayWithTarnwickCallback.h"
#include "paywithtarnwick/Payment.h"
#include "paywithtarnwick/StaticDataModel.h"
#include "platform/dispatch/Date.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/DrawAheadPool.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Storyboard.h"
#include "platform/web/WebEngine.h"

#include <array>
#include <utility>

namespace tarnwick {

using platform::DispatchQueue;
using platform::Json;
using platform::Rect;

namespace {

    const std::string loadingText = "Loading ...";

    // The name is held by address and read when the options are built, so setting up this table
    // does not depend on the strings being initialised first.
    struct ModeSwitch {
        const char* key;
        const std::string* name;
        bool needsSavedCards;
    };

    // The order here is the order in which the modes enter payment_options.
    const std::array<ModeSwitch, 9> modeSwitches { {
        { "enable_save_card", &Constants::SavedCardOption, true },
        { "enable_debit", &Constants::DebitCardOption, false },
        { "enable_credit", &Constants::CreditCardOption, false },
        { "enable_net_banking", &Constants::NetBankingOption, false },
        { "enable_cash_card", &Constants::WalletsCashCardOption, false },
        { "enable_atm_pin", &Constants::DebitAtmOption, false },
        { "enable_upi", &Constants::UpiOption, false },
        { "enable_emi", &Constants::EmaiOption, false },
        { "enable_ola_money", &Constants::olaOption, false },
    } };

    void setHidden(const std::weak_ptr<platform::View>& view, bool hidden)
    {
        if (const auto shown = view.lock())
            shown->setHidden(hidden);
    }

    void setText(const std::weak_ptr<platform::Label>& label, std::optional<std::string> text)
    {
        if (const auto shown = label.lock())
            shown->setText(std::move(text));
    }

    // A member's text for a panel line: "" when absent, no text when present but not a text.
    std::optional<std::string> panelLine(const Json& object, const char* key)
    {
        const Json member = object[key];
        return member.exists() ? member.optionalString() : std::optional<std::string>("");
    }

    std::shared_ptr<platform::Label> makeLabel(Rect frame, const platform::Font& font, platform::Color textColor)
    {
        auto label = std::make_shared<platform::Label>(frame);
        label->setFont(font);
        label->setTextColor(textColor);
        label->setTextAlignment(platform::TextAlignment::center);
        label->setNumberOfLines(0);
        return label;
    }

} // namespace

void KovViewController::loadView()
{
    ViewController::loadView();
    const auto& root = view();
    const Rect bounds = root->bounds();

    auto loader = std::make_shared<platform::View>(bounds);
    root->addSubview(loader);
    loaderView = loader;

    // The button ends at 196 + 44 = 240, which leaves 20 below it in the panel's height of 260.
    auto panel = std::make_shared<platform::View>(Rect(20, bounds.height() / 2 - 150, bounds.width() - 40, 260));
    panel->setBackgroundColor(platform::Color::white());
    panel->layer().setCornerRadius(8);
    const double width = panel->bounds().width() - 32;
    auto title = makeLabel(Rect(16, 20, width, 30), platform::Font::boldSystemFont(18), platform::Color::black());
    title->setText("Unable to start the payment");
    auto subTitle = makeLabel(Rect(16, 60, width, 50), platform::Font::systemFont(16), color::errorMsgDescription);
    auto description = makeLabel(Rect(16, 115, width, 60), platform::Font::systemFont(14), color::worthLabelColor);
    auto button = std::make_shared<platform::Button>(Rect(16, 196, width, 44));
    button->setTitle("Back to merchant");
    button->setTitleColor(platform::Color::white());
    button->layer().setCornerRadius(4);
    button->addTarget(self(), &KovViewController::backToClientApp, "backToClientApp:");
    const std::initializer_list<std::shared_ptr<platform::View>> parts { title, subTitle, description, button };
    for (const auto& part : parts)
        panel->addSubview(part);
    // Added after the loader, so the panel lies above it; viewDidLoad hides the panel until a
    // start fails.
    root->addSubview(panel);

    errorView = panel;
    lblErrorTitle = title;
    lblErrorSubTitle = subTitle;
    lblErrorDescription = description;
    btnBack = button;
}

void KovViewController::viewDidLoad()
{
    setHidden(errorView, true);
    view()->setBackgroundColor(color::mainViewBackground);

    spinner = std::make_shared<Spinner>("TarnWick");
    spinner->setText(loadingText);
    spinner->show();
    if (const auto loader = loaderView.lock()) {
        spinner->setCenter(loader->center());
        loader->addSubview(spinner);
    }
    if (const auto button = btnBack.lock())
        button->setBackgroundColor(color::textColor);

    if (payment) {
        // Coupons chosen in an earlier checkout of the same record are not this checkout's.
        payment->selected_coupon.clear();
        request = std::make_shared<Request>(payment, std::static_pointer_cast<PaymentCallBack>(self()));
        // Sent at once: the transport starts every request on the main thread, so a worker would only
        // add its own wake-up to the wait.
        request->initPayment();
        readImagesAhead();
    } else {
        // Without a record there is nothing to request, so the panel with its way back is shown at
        // once.
        showErrorPanel();
    }
    // Clearing the texts after the request was sent loses no message: internalError fills the
    // panel through later, so even a failure reported during the call above reaches the labels
    // after this method.
    setText(lblErrorDescription, "");
    setText(lblErrorSubTitle, "");

    // Only this checkout's expired screen reaches it: a stale expiry of an earlier checkout never does.
    platform::NotificationCenter::defaultCenter().addObserver(weak_from_this(),
        stringConstants::sessionExpiryNotification, [this] { callFormSessionExoired(); }, weak_from_this());
    setNavigationGradient();
    setTitle(stringConstants::navigationTitle());
}

void KovViewController::viewWillAppear(bool animated)
{
    CheckoutRootController::viewWillAppear(animated);
    if (const auto navigation = navigationController())
        navigation->setNavigationBarHidden(false, false);
}

void KovViewController::btnBackNav(const void*) { tarnBack(nullptr); }

void KovViewController::tarnBack(platform::Button*)
{
    stopCountdown();
    if (const auto navigation = navigationController())
        navigation->popViewController(true);
}

// Returns true while the host's window has to wait. An open checkout asks or reports first, one
// that is ending keeps the newest closing for deliver, and one already reported lets the window
// go.
bool KovViewController::shouldKeepWindowOpen(const platform::Completion& closeWindow)
{
    switch (ending_) {
    case Ending::open:
        leaveForWindowClose(closeWindow);
        return true;
    case Ending::settling:
    case Ending::cancelling:
        // The checkout is ending already: the window closes once the host has heard the result.
        closeWindow_ = closeWindow;
        return true;
    case Ending::reported:
        break;
    }
    return false;
}

void KovViewController::leaveForWindowClose(const platform::Completion& closeWindow)
{
    const auto navigation = navigationController();
    const auto presented = navigation ? navigation->presentedViewController() : nullptr;
    // A presented screen covers the stack, so it counts as the top one before the stack's own top.
    const auto top = presented ? presented : navigation ? navigation->topViewController() : nullptr;
    const auto panel = errorView.lock();
    const bool errorPanelShown = top.get() == this && panel && !panel->isHidden();
    // With the session expired or the start failed there is nothing left to ask, so the outcome is
    // reported straight away. The closing is stored before the report because deliver picks it up
    // from closeWindow_.
    if (std::dynamic_pointer_cast<sessionExpireView>(top) || errorPanelShown) {
        closeWindow_ = closeWindow;
        if (errorPanelShown)
            reportStartFailure();
        else
            callFormSessionExoired();
        return;
    }
    // Only the answer's report closes the window: "No" leaves everything as it was.
    auto reportTo = std::make_shared<ReportRelay>(
        [weakSelf = std::weak_ptr(self()), closeWindow](const std::string& data, const std::string& status) {
            if (const auto screen = weakSelf.lock()) {
                screen->closeWindow_ = closeWindow;
                screen->transactionResponse(data, status);
            }
        });
    // A checkout screen may put its own question and says so by returning true. This controller is
    // left out and gets the general confirmation instead.
    const auto screen = std::dynamic_pointer_cast<CheckoutViewController>(top);
    const bool asked = screen && screen.get() != this && screen->askToLeave(reportTo);
    // A question (or a screen without one) over the checkout is answered first: a close meanwhile asks
    // nothing, and the question an earlier close raised stays the one that closes the window.
    if (!asked && presented)
        return;
    if (!asked)
        CancelConfirmation::ask(*this, reportTo);
    // The question holds the relay while it is up.
    windowQuestion_ = reportTo;
    // Kept apart from closeWindow_, which "No" must leave empty. If another result ends the
    // checkout while the question is still up, deliver takes this closing, and the window closes
    // after that result.
    questionedClose_ = closeWindow;
}

void KovViewController::initPaymentCallback(const std::shared_ptr<Payment>&, const std::string&)
{
    // The session client always reports on this controller's own record.
    later([](KovViewController& screen) { screen.handOff(); });
}

void KovViewController::handOff()
{
    // The checkout may have ended while this step was queued, for instance by an expiry; a late
    // start must not push a screen then.
    if (ending_ != Ending::open)
        return;
    // An answer without data counts as a failed start and shows the panel.
    if (!payment || !payment->payment_data) {
        later([](KovViewController& screen) { screen.showErrorPanel(); });
        return;
    }
    initializeTimer();
    const Json data = (*payment->payment_data)["data"];
    // The record is completed before the push, since the first screen is given this same payment.
    payment->access_token = data["access_key"].string();
    getPamentOptions();
    pushFirstWorkingScreen(data["isCoupon"].boolean());
}

// Builds the list of modes from the session's switches. With enable_save_card, enable_debit and
// enable_upi at 1 and no saved cards, the list is DebitCardOption then UpiOption, as the
// saved-card mode also needs a card.
void KovViewController::getPamentOptions()
{
    if (!payment)
        return;
    // Replaced at each session start: a record handed to a second checkout shows each mode once.
    payment->payment_options.clear();
    if (!payment->payment_data)
        return;
    const Json data = (*payment->payment_data)["data"];
    if (!data.isObject())
        return;
    for (const auto& mode : modeSwitches) {
        const Json value = data[mode.key];
        // An absent switch and a value other than 1 both mean off.
        const bool on = value.exists() && value.integer() == 1;
        if (on && !(mode.needsSavedCards && payment->savedCards.empty()))
            payment->payment_options.push_back(*mode.name);
    }
}

void KovViewController::pushFirstWorkingScreen(bool isCoupon)
{
    const auto storyboard = Constants::getStoryboardInstance();
    const auto scene = storyboard
        ? storyboard->instantiateViewController(isCoupon ? "CouponViewController" : "PaymentOptionsView")
        : nullptr;
    // FirstWorkingScreen is a second base beside the controller class, so a dynamic cast is needed
    // to reach it. It also gives null for a missing scene, and nothing is pushed in either case.
    const auto inputs = std::dynamic_pointer_cast<FirstWorkingScreen>(scene);
    if (!inputs)
        return;
    // Set before the push, so the screen has its record and its callback by the time its view
    // loads.
    inputs->payment = payment;
    inputs->kovCallBack = std::static_pointer_cast<PaymentCallBack>(self());
    later([scene](KovViewController& screen) {
        if (const auto navigation = screen.navigationController())
            navigation->pushViewController(scene, true);
    });
}

void KovViewController::initializeTimer()
{
    // handOff queues this before the push, so the countdown is set up before the first screen goes
    // on the stack.
    later([](KovViewController& screen) {
        if (const auto navigation = screen.navigationController())
            TimeProgress::setup(navigation, platform::Date::now());
    });
}

// The gate for reports from the screens, the session expiry and the follows. While the checkout is
// open the first report that counts decides the ending; during settling, reports go to
// heardWhileHeld; once a cancellation is under way or a result is out, further ones change
// nothing.
void KovViewController::transactionResponse(const std::string& data, const std::string& status)
{
    const ReportGroup group = reportGroupOf(status);
    if (group == ReportGroup::ignored)
        return;
    switch (ending_) {
    case Ending::open:
        // The order of the test matters: holdForFollows changes the state when it holds, and a
        // success must not reach it, because it ends the checkout without waiting.
        if (status == StaticDataModel::TXN_SUCCESS_CODE || !holdForFollows(data, status))
            end(group, data, status);
        break;
    case Ending::settling:
        heardWhileHeld(data, status);
        break;
    case Ending::cancelling:
    case Ending::reported:
        break;
    }
}

void KovViewController::end(ReportGroup group, const std::string& data, const std::string& status)
{
    // Set before anything is delivered, so a report raised by the closing itself is dropped.
    // requestCancellation moves the state on to cancelling when it sends a request.
    ending_ = Ending::reported;
    switch (group) {
    case ReportGroup::bankFailure:
        // Here the countdown stops before the host hears the failure; the shared steps below would
        // stop it only afterwards, in the closing.
        stopCountdown();
        [[fallthrough]];
    case ReportGroup::result:
        deliver(status, readDataText(data));
        popToClientCallBackController();
        break;
    case ReportGroup::cancellation:
        requestCancellation(data, status);
        break;
    case ReportGroup::sessionExpiry:
        deliver(status, Json(""));
        popToClientCallBackController();
        break;
    case ReportGroup::ignored:
        break;
    }
}

// Puts a report aside while payment follows are running and returns true if it did. A cancellation
// held this way shows the wait message and goes on in endHeld once the follows have settled,
// unless a success arrives first.
bool KovViewController::holdForFollows(const std::string& data, const std::string& status)
{
    if (!paymentFollows->anyRunning())
        return false;
    // State and report are in place before settle is called, because endHeld does nothing without
    // both, even if settle should answer at once.
    ending_ = Ending::settling;
    held_ = Report { data, status };
    stopCountdown();
    showWait(paymentFollows->waitMessage());
    paymentFollows->settle([weakSelf = std::weak_ptr(self())] {
        if (const auto screen = weakSelf.lock())
            screen->endHeld();
    });
    return true;
}

void KovViewController::heardWhileHeld(const std::string& data, const std::string& status)
{
    // Only the follows report now: their success is the result at once.
    if (status == StaticDataModel::TXN_SUCCESS_CODE) {
        // Emptied so that the held report cannot be taken up again when the follows settle.
        held_.reset();
        end(ReportGroup::result, data, status);
    } else if (status == StaticDataModel::TXN_ERROR_SERVER_ERROR_CODE) {
        // Remembered rather than reported, since a success may still follow. A second one replaces
        // the first.
        unknownOutcome_ = data;
    }
}

// Ends the checkout once the follows have settled. If a cancellation was held and a server error
// was heard meanwhile, the host gets the server error and no cancel request is sent; otherwise the
// held report takes its usual course.
void KovViewController::endHeld()
{
    // A success heard during the wait has already ended the checkout; the settling that comes
    // after it stops here.
    if (ending_ != Ending::settling || !held_)
        return;
    const Report ending = *std::exchange(held_, std::nullopt);
    // The wait message no longer applies, and a held cancellation keeps the spinner in view during
    // its request.
    spinner->setText(loadingText);
    if (unknownOutcome_)
        end(ReportGroup::result, *unknownOutcome_, StaticDataModel::TXN_ERROR_SERVER_ERROR_CODE);
    else
        end(reportGroupOf(ending.status), ending.data, ending.status);
}

void KovViewController::showWait(const std::string& text)
{
    const auto navigation = navigationController();
    const auto top = navigation ? navigation->topViewController() : nullptr;
    // Taken off the stack, the expired screen would close the checkout: the wait shows over it.
    if (const auto expired = std::dynamic_pointer_cast<sessionExpireView>(top)) {
        expired->showWait(text);
        return;
    }
    showLoader(text);
}

void KovViewController::showLoader(const std::string& text)
{
    // Off the bar before the root screen comes back, so that the keyboard rests on the checkout itself.
    navigationItem().setLeftBarButtonItems({});
    // Under the name the session gave since this screen loaded, as the screens before it.
    setTitle(stringConstants::navigationTitle());
    spinner->setText(text);
    setHidden(loaderView, false);
    setHidden(errorView, true);
    const auto navigation = navigationController();
    if (!navigation)
        return;
    // Takes the screens above off the stack, which leaves this controller and its loader in view.
    navigation->popToViewController(*this, false);
    // Where the keyboard rests, it says what the checkout waits for.
    navigation->view()->setAccessibilityLabel(text);
}

// Asks the server to cancel before the host is told. The loader shows meanwhile, and the host
// hears the result in finishCancellation; without a record or a network the host is told at once
// with the status that came in.
void KovViewController::requestCancellation(const std::string& data, const std::string& status)
{
    stopCountdown();
    showLoader(loadingText);

    if (!payment || !payment->isConnectedToNetwork()) {
        deliver(status, Json(stringConstants::noInternetToastMessage));
        popToClientCallBackController();
        return;
    }
    const bool userCancelled = status == StaticDataModel::TXN_USERCANCELLED_CODE;
    // Reads back the "Reason" that FeedbackViewController::cancellationData wrote. Other
    // cancellations send an empty reason, as does a report whose reason is absent or no text.
    const std::string reason = userCancelled ? readDataText(data)["Reason"].optionalString().value_or("") : "";
    // Set before the request goes out, because finishCancellation accepts an answer in this state
    // only.
    ending_ = Ending::cancelling;
    request->cancelPayment(std::static_pointer_cast<UserCancelCallBack>(self()), userCancelled ? "1" : "3", reason);
}

void KovViewController::userCancelCallback(const std::string& data, const std::string& status)
{
    Logger::printLine("callback called");
    // The two texts are copied, since the references may be gone when the queued step runs.
    later([data, status](KovViewController& screen) { screen.finishCancellation(data, status); });
}

void KovViewController::finishCancellation(const std::string& data, const std::string& status)
{
    // Lets one answer through: it sets the state to reported, so a repeated callback ends here.
    if (ending_ != Ending::cancelling)
        return;
    ending_ = Ending::reported;
    // An answer of "3" is reported to the host as a user failure, any other as a cancellation.
    const std::string& code
        = status == "3" ? StaticDataModel::TXN_USER_FAILED_CODE : StaticDataModel::TXN_USERCANCELLED_CODE;
    setHidden(loaderView, true);
    setHidden(errorView, false);
    popToClientCallBackControllerForCancelCallBack();
    const Json reply = readDataText(data);
    // An answer that wraps its content in "final_response" is unwrapped, so the host gets the
    // inner value; otherwise it gets the whole answer.
    const Json finalResponse = reply["final_response"];
    deliver(code, finalResponse.exists() ? finalResponse : reply);
}

// Reports the expiry like any other ending, so it too can be held for running follows. It is
// reached from the notification and from a window closing over the expired screen, and the
// observer goes afterwards as one expiry is enough.
void KovViewController::callFormSessionExoired()
{
    Logger::printLine("Call From session manager");
    transactionResponse("", StaticDataModel::TXN_SESSION_EXPIRED_CODE);
    platform::NotificationCenter::defaultCenter().removeObserver(weak_from_this(), stringConstants::sessionExpiryNotification);
}

// Keeps the failure for two uses: the texts fill the panel now, and the same values go to the host
// when the customer leaves. A failure arriving after the checkout has begun to end is ignored.
void KovViewController::internalError(const std::string& errorJson, const std::string& status)
{
    if (ending_ != Ending::open)
        return;
    Logger::logError("Server Error", "Unable to initialize payment");
    Logger::logError("abc", "Error");
    Logger::printLine("call back");
    // Despite its name this holds the status, which reportStartFailure delivers as the result.
    errorMsg = status;
    errorJsonString = errorJson;
    later([](KovViewController& screen) { screen.fillErrorPanel(); });
}

// Shows "msg" and "msg_desc" of an error object as the two lines. An error that is not a JSON
// object appears whole in the first line and leaves the second empty.
void KovViewController::fillErrorPanel()
{
    showErrorPanel();
    const auto error = convertToDictionary(errorJsonString);
    setText(lblErrorSubTitle, error ? panelLine(*error, "msg") : errorJsonString);
    setText(lblErrorDescription, error ? panelLine(*error, "msg_desc") : "");
}

void KovViewController::showErrorPanel()
{
    setHidden(loaderView, true);
    setHidden(errorView, false);
}

void KovViewController::backToClientApp(platform::Control&) { reportStartFailure(); }

// Closes the checkout and reports the failed start. The state changes first, so a second press of
// the button, or a window closing during these steps, cannot report twice.
void KovViewController::reportStartFailure()
{
    if (ending_ != Ending::open)
        return;
    ending_ = Ending::reported;
    popToClientCallBackController();
    deliver(errorMsg, readDataText(errorJsonString));
}

void KovViewController::popToClientCallBackController()
{
    stopCountdown();
    const auto navigation = navigationController();
    if (!navigation)
        return;
    // The screens above go first, so that the single pop below removes this controller and not one
    // of them.
    navigation->popToViewController(*this, false);
    if (boolConstant::isNavigation)
        navigation->popViewController(false);
    else
        CheckoutClosing::dismissCheckout(navigation, false);
}

// Closes without first returning to this controller, as showLoader already did that before the
// cancel request was sent.
void KovViewController::popToClientCallBackControllerForCancelCallBack()
{
    stopCountdown();
    const auto navigation = navigationController();
    if (!navigation)
        return;
    if (boolConstant::isNavigation)
        navigation->popViewController(false);
    else
        CheckoutClosing::dismissCheckout(navigation, false);
}

// Gives a value only for a JSON object. Valid JSON of another kind, such as [1], gives none
// either, but without the console line.
std::optional<Json> KovViewController::convertToDictionary(const std::string& text)
{
    auto parsed = Json::parse(text);
    // The parser's own description quotes the text, which is not for the console.
    if (!parsed)
        Logger::printLine("Error: the text is no JSON");
    if (!parsed || !parsed->isObject())
        return std::nullopt;
    return parsed;
}

// The last step of each ending. It stops the follows and the browsing before it calls the host, so
// neither is still at work when the host reacts.
void KovViewController::deliver(const std::string& result, const Json& paymentResponse)
{
    // Nothing is followed after the one result.
    paymentFollows->stop();
    // The checkout is over: nothing of its bank pages outlives it.
    platform::WebEngine::endBrowsing();
    // A closing of the host's window that waited for this result goes on once the checkout has closed.
    if (!closeWindow_ && !windowQuestion_.expired())
        closeWindow_ = questionedClose_;
    // Queued, not called here, so the window closes after the current step, in which some callers
    // still have screens to take down. The exchange empties the member, so the closing cannot run
    // a second time.
    if (closeWindow_)
        DispatchQueue::main().async(std::exchange(closeWindow_, {}));
    // Checked this late so that the clean-up and the waiting window are served even without a host
    // callback.
    if (!kovCallBack)
        return;
    Json hostResult = Json::emptyObject();
    hostResult.set("result", Json(result));
    hostResult.set("payment_response", paymentResponse);
    kovCallBack->KovCallback(hostResult);
}

void KovViewController::readImagesAhead()
{
    // The images are dropped here, so the gain lies in what Image::named keeps for later calls.
    // Modes without an "image" entry are passed over.
    platform::DrawAheadPool::post([] {
        for (const char* barImage : { "imgBack", "imgBackArrow" })
            platform::Image::named(barImage);
        for (const auto& badge : Constants::arrayOfbannerList)
            platform::Image::named(badge);
        for (const auto& [mode, entry] : Constants::paymentOptionsList) {
            if (const auto icon = entry.find("image"); icon != entry.end())
                platform::Image::named(icon->second);
        }
    });
}

void KovViewController::stopCountdown() { TimeProgress::timeProgress().setTimerInvalidate(); }

// Turns a report's text into the value the host receives. {"a":1} becomes an object, while plain
// words, an empty text or [1] are passed on unchanged as a JSON text, so a report that does not
// parse still reaches the host.
Json KovViewController::readDataText(const std::string& text)
{
    const auto parsed = Json::parse(text);
    if (!parsed)
        Logger::printLine("Error catched");
    return parsed && parsed->isObject() ? *parsed : Json(text);
}

// Queues a step even when called on the main thread, so it starts after the current call has
// finished. Callers rely on this to keep their steps in order.
void KovViewController::later(std::function<void(KovViewController&)> step)
{
    // Held weakly: work queued for a checkout that has gone away is dropped with it.
    DispatchQueue::main().async([weakSelf = std::weak_ptr(self()), step = std::move(step)] {
        if (const auto screen = weakSelf.lock())
            step(*screen);
    });
}

std::shared_ptr<KovViewController> KovViewController::self()
{
    // Needs a shared pointer that already owns the controller; without one shared_from_this
    // throws.
    return std::static_pointer_cast<KovViewController>(shared_from_this());
}

} // namespace tarnwick
