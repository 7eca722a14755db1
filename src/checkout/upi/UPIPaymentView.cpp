/*
 * Shows the screen of one UPI collect payment and drives its state machine, `life_`, which decides
 * everything while the screen only carries it out. Taps, timers, gateway replies and the
 * checkout's notices all become inputs to `feed`, which performs the returned actions and redraws
 * from the new state. Requests leave through `post`, and their replies come back through a handler
 * into `feed` again, which closes the loop. Nothing is sent until the view has loaded with a
 * network. Other screens following a payment hear of this one's collect request through the shared
 * `paymentFollows`.
 */
#include "checkout/upi/UPIPaymentView.h"

#include "checkout/host/Color.h"
#include "checkout/host/Constants.h"
#include "checkout/host/GatewayPost.h"
#include "checkout/host/PaymentCallBack.h"
#include "checkout/host/stringConstants.h"
#include "checkout/kit/GradientBackground.h"
#include "checkout/session/PaymentFollows.h"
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

#include <algorithm>

namespace tarnwick {

using platform::Rect;
using S = StaticDataModel;
using Do = UPICollectLife::Do;
using Event = UPICollectLife::Event;
using State = UPICollectLife::State;
using Ending = UPICollectLife::Ending;

namespace {
    constexpr double barHeight = 50;
    constexpr double barInset = 20;
    constexpr double messageHeight = 110;
    // Half the activity box's side and a margin.
    constexpr double overlayClearance = 60;
    // Also the fallback for a failed status poll that carries no description of its own, not only
    // for the collect request.
    const std::string collectFailed = "The UPI request could not be sent";
    const std::string nothingSent = "No payment request was sent to your UPI app.";
    const std::string screenTitle = "UPI payment";
}

// Needs a `shared_ptr` to own the screen already, so it cannot be called from a constructor or
// destructor.
std::shared_ptr<UPIPaymentView> UPIPaymentView::self()
{
    return std::static_pointer_cast<UPIPaymentView>(shared_from_this());
}

void UPIPaymentView::loadView()
{
    CheckoutViewController::loadView();
    auto& root = *view();
    root.setBackgroundColor(platform::Color::white());
    // Named, as the keyboard rests on the screen itself while Cancel waits for the gateway.
    root.setAccessibilityLabel(screenTitle);
    const auto payment = std::make_shared<platform::View>();
    const auto title = std::make_shared<platform::Label>();
    title->setText(screenTitle);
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
    // `viewDidLayoutSubviews` places these by index, so their order must match its `frames` array:
    // title, indicator, image, message.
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
    // The members are weak handles and the view tree is what keeps the views alive once this
    // function returns, so each use has to lock them and cope with null.
    viewOfPayment = payment;
    lblUPIPayment = title;
    activityIndicator = indicator;
    imgSend = send;
    lblSendingRequest = sending;
    viewOfbtnCancel = bar;
    btnCancelButton = cancel;
}

// Takes all its positions from the current bounds, so it can run again at each change of size. At
// a height of 800 the payment area starts at 200 and the message at 400 + 60 - 200 = 260 within
// it, which is 460 on the screen, 60 below the centre. Under a height of 320 the floor of 140
// takes over.
void UPIPaymentView::viewDidLayoutSubviews()
{
    const Rect bounds = view()->bounds();
    const double width = bounds.width() - 2 * barInset;
    if (const auto payment = viewOfPayment.lock()) {
        const double top = bounds.height() / 4;
        // The message stands below the centred activity box that a withdrawal shows, never under it.
        const double messageTop = std::max(140.0, bounds.height() / 2 + overlayClearance - top);
        payment->setFrame(Rect(barInset, top, width, messageTop + messageHeight));
        const auto& parts = payment->subviews();
        // The indicator and the image share the same centre column and overlap; `showWaiting` and
        // `showWithdrawing` bring forward one or the other.
        const Rect frames[] = { Rect(0, 0, width, 30), Rect(width / 2 - 20, 60, 40, 40), Rect(width / 2 - 32, 50, 64, 64),
            Rect(0, messageTop, width, messageHeight) };
        // Bounded by both counts, so a part added without a frame keeps its old place instead of
        // reading past the array.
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
    // Without a payment or a network no `raise` is fed, so the life stays `idle` and later events
    // meet a request that was never sent.
    if (payment && payment->isConnectedToNetwork()) {
        // Joined before the raise, so the list already holds this screen when `feed` starts
        // reporting changes to it.
        if (const auto follows = paymentFollows.lock())
            follows->add(self());
        feed({ Event::raise });
    } else {
        platform::Toast::show(*view(), stringConstants::noInternetToastMessage);
        if (const auto sending = lblSendingRequest.lock())
            sending->setText(nothingSent);
    }
}

// Fed at every disappearance, whatever caused it; telling the life's own dismissal from a screen
// taken away elsewhere is left to the life.
void UPIPaymentView::viewDidDisappear(bool animated)
{
    CheckoutViewController::viewDidDisappear(animated);
    feed({ Event::screenGone });
}

// Goes through the Cancel button rather than straight to the life, and answers that nothing was
// handled once the button is gone.
bool UPIPaymentView::accessibilityPerformEscape()
{
    const auto cancel = btnCancelButton.lock();
    return cancel && cancel->accessibilityActivate();
}

// False has two roots: a standing request that cannot be withdrawn offline, where a toast is shown
// and `leaveReport_` keeps its old value, or a life that did not take the close on, where
// `leaveReport_` has already been replaced.
bool UPIPaymentView::askToLeave(const std::shared_ptr<PaymentCallBack>& reportTo)
{
    if (offlineToWithdraw())
        return false;
    // Set first: a screen that raised nothing answers the close at once. A life that does not take the
    // close on has ended and reports nothing more.
    leaveReport_ = reportTo;
    return feed({ Event::windowClosed });
}

// Feeds the same event as `sessionEnded`, but passes back whether the life took it on, so the
// caller can tell whether there is something to wait for.
bool UPIPaymentView::settleBeforeExpiry() { return feed({ Event::sessionEnded }); }

// A life closed by the checkout with an answer still due counts as running, as only `idle` and
// `ended` are excluded.
bool UPIPaymentView::running() const { return life_.state() != State::idle && life_.state() != State::ended; }

void UPIPaymentView::sessionEnded() { feed({ Event::sessionEnded }); }

void UPIPaymentView::checkoutEnding() { feed({ Event::checkoutEnding }); }

// Does not necessarily finish the screen: with a collect request or a withdrawal out, `feed` makes
// it hold itself until the answer comes.
void UPIPaymentView::stop() { feed({ Event::checkoutClosed }); }

std::string UPIPaymentView::waitMessage() const { return withdrawingMessage; }

void UPIPaymentView::createGradientLayer()
{
    const auto bar = viewOfbtnCancel.lock();
    if (!bar)
        return;
    bar->setBackgroundColor(Color::buttonEndColor);
    // The width is worked out as in the layout, so both must use the same inset: a view 390 wide
    // gives 390 - 40 = 350.
    paintGradient(*bar, Rect(0, 0, view()->frame().width() - 2 * barInset, bar->frame().height()), Color::buttonStartColor,
        Color::buttonEndColor);
    if (const auto cancel = btnCancelButton.lock())
        bar->bringSubviewToFront(cancel.get());
}

// The match is exact and case-sensitive: any mode other than "test" selects the live addresses.
bool UPIPaymentView::testMode() const { return payment && payment->mode == "test"; }

// A request in flight is no hold on the screen, which is why `feed` keeps `heldUntilAnswered_`
// when an answer still matters after the checkout has closed.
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
    // Returning here gives the life no answer event, so it would stay in `raising`; `viewDidLoad`
    // feeds `raise` only with a payment set.
    if (!payment)
        return;
    post(testMode() ? Constants::submitInitiateUPIPayment_TEST() : Constants::submitInitiateUPIPayment(),
        UPICollectForm::make(*payment, upiAdd), &UPIPaymentView::collectAnswered);
}

// The order of the tests matters: `lost` comes before `failed`, so a reply marked as both is
// polled and not treated as a refusal. A refusal shows the failure's own text, or `collectFailed`
// without one, while a gateway that answered no supplies its `error` field.
void UPIPaymentView::collectAnswered(const UPIReply& reply)
{
    // A request whose reply was lost may be live at the gateway: it is polled as an accepted one.
    if (reply.lost)
        feed({ Event::collectLost });
    else if (reply.failed)
        feed({ Event::collectRefused, reply.failure.value_or(collectFailed) });
    else if (!reply.statusTrue())
        feed({ Event::collectRefused, reply.object["error"].string() });
    else
        feed({ Event::collectAnswered, reply.object["message"].string() });
}

void UPIPaymentView::checkStatusUPICall()
{
    if (!payment)
        return;
    post(testMode() ? Constants::checkUpiTransactionStatus_Test() : Constants::checkUpiTransactionStatus(),
        UPICollectForm::make(*payment, upiAdd), &UPIPaymentView::pollAnswered);
}

// A true status means that an outcome exists, not that the customer paid: that is read from the
// payment response inside. A false status is a pending poll, which also carries whether the
// gateway denies holding a request. A lost reply has no case of its own here, unlike in
// `collectAnswered`.
void UPIPaymentView::pollAnswered(const UPIReply& reply)
{
    if (reply.failed)
        feed({ Event::pollFailed, reply.failure.value_or(collectFailed) });
    else if (reply.statusTrue())
        handleBankSuccesResponse(reply.paymentResponse(), reply.paymentResponseText());
    else
        feed({ Event::pollPending, reply.object.compact(), false, reply.saysNoRequest() });
}

void UPIPaymentView::handleBankSuccesResponse(const platform::Json& dictionary, const std::string& data)
{
    const platform::Json status = dictionary["status"];
    // Anything but the exact string "success" counts as no success: a missing status, the boolean
    // true and "Success" all give false, and the outcome text is passed on either way.
    feed({ Event::pollFinal, data, status.isString() && status.string() == "success" });
}

void UPIPaymentView::btnCancel(const void*)
{
    if (!offlineToWithdraw())
        feed({ Event::cancel });
}

// Not a pure question: when it answers true it has already shown the toast, so callers just stop.
// The network is consulted only in `live` and `following`; in `raising`, for example, it answers
// false even offline and the event reaches the life.
bool UPIPaymentView::offlineToWithdraw()
{
    // Withdrawing a standing request needs the network; what is already under way, or a screen that raised
    // nothing, does not.
    const State state = life_.state();
    if ((state != State::live && state != State::following) || (payment && payment->isConnectedToNetwork()))
        return false;
    platform::Toast::show(*view(), stringConstants::noInternetToastMessage);
    return true;
}

void UPIPaymentView::cancelUPICall()
{
    if (!payment)
        return;
    // The form names the payment by its access key alone, with nothing to tell one collect request
    // of that payment from another.
    post(testMode() ? Constants::cancelUPIPayment_TEST() : Constants::cancelUPIPayment(),
        { { "access_key", payment->access_token } }, &UPIPaymentView::withdrawalAnswered);
}

// The no-request flag travels with a refusal so that the life can treat "nothing to withdraw"
// differently from a request that still stands.
void UPIPaymentView::withdrawalAnswered(const UPIReply& reply)
{
    if (reply.failed)
        feed({ Event::withdrawalFailed, reply.failure.value_or("") });
    else if (reply.statusTrue())
        feed({ Event::withdrawalConfirmed, reply.paymentResponseText() });
    else
        feed({ Event::withdrawalRefused, reply.object["error"].string(), false, reply.saysNoRequest() });
}

// The one way into the life. The state has already moved on when the actions run, so an event fed
// from within an action meets the new state. The hold, the display and the news to others come
// after the actions and read the state as it is by then.
bool UPIPaymentView::feed(const UPICollectLife::Input& input)
{
    // The checkout lets go of a follow once it has ended, perhaps the last hold on this screen.
    const auto alive = self();
    const State before = life_.state();
    const UPICollectLife::Step step = life_.handle(input);
    exceptionCount = life_.exceptionCount();
    for (const auto& action : step.actions)
        perform(action);
    // Once the checkout has closed nothing else holds the screen: while its collect request or a withdrawal
    // is out it holds itself, until the answer lets it withdraw the request (the request's deadline bounds
    // that).
    const bool outAtClose = life_.state() == State::raisingAtClose || life_.state() == State::withdrawingAtClose;
    // Assigned at every event, so the same line takes the hold and drops it once the state has
    // left those two. `alive` keeps the screen in being until this function returns, even if that
    // was the last hold.
    heldUntilAnswered_ = outAtClose ? alive : nullptr;
    show();
    tellFollowers(before);
    // Compares with the state before the event, so events that reach a life already ended do not
    // announce its end again.
    if (before != State::ended && life_.state() == State::ended) {
        if (const auto follows = paymentFollows.lock())
            follows->changed();
    }
    return step.handled;
}

// Only the edges of being out are told: a move from `raising` to `raisingAtEnd` is still out and
// says nothing. Going out is told as raised; an answer that leads to `live` or `settling` is told
// as standing, and any other state, `ended` among them, as refused.
void UPIPaymentView::tellFollowers(State before)
{
    const State now = life_.state();
    const auto out = [](State state) {
        return state == State::raising || state == State::raisingAtEnd || state == State::raisingAtClose;
    };
    const bool wasOut = out(before);
    const bool isOut = out(now);
    const auto follows = paymentFollows.lock();
    if (wasOut == isOut || !follows)
        return;
    const Event told = isOut ? Event::anotherRaised
        : now == State::live || now == State::settling ? Event::anotherStands
                                                         : Event::anotherRefused;
    // Each screen told runs its own `feed`, and passes news on only if its own collect request
    // goes out or is answered by that.
    for (const auto& follow : follows->running()) {
        const auto other = std::dynamic_pointer_cast<UPIPaymentView>(follow);
        if (other && other.get() != this)
            other->feed({ told });
    }
}

void UPIPaymentView::perform(const UPICollectLife::Action& action)
{
    // There is no default case, so a new `Do` without a case here would be dropped silently at run
    // time.
    switch (action.what) {
    case Do::sendCollect:
        initiateUPICall();
        break;
    case Do::sendPoll:
        checkStatusUPICall();
        break;
    case Do::sendWithdrawal:
        cancelUPICall();
        break;
    case Do::armPoll:
        after(action.seconds, Event::pollDue);
        break;
    case Do::armClose:
        after(action.seconds, Event::closeDue);
        break;
    case Do::armBound:
        after(action.seconds, Event::boundReached);
        break;
    case Do::close:
        // A life that goes on after the screen has gone (it follows the payment) is held by the checkout.
        dismiss(true);
        break;
    case Do::report:
        report(action.code, action.text);
        break;
    case Do::toast:
        platform::Toast::show(*view(), action.text);
        break;
    case Do::showMessage:
        if (const auto sending = lblSendingRequest.lock())
            sending->setText(action.text);
        break;
    }
}

// Timers are not cancelled: one that has become pointless still feeds its event, and the life has
// to judge it by its state. The weak pointer keeps a long wait, such as the 600 seconds of
// `settleLimit`, from holding the screen.
void UPIPaymentView::after(double seconds, UPICollectLife::Event event)
{
    delayWithSeconds(seconds, [weak = std::weak_ptr(self()), event] {
        if (const auto screen = weak.lock())
            screen->feed({ event });
    });
}

// Runs after every event, even one that changes no state, so each case must bear repeating. It
// follows the step's actions, so where it sets the message it replaces any text that `showMessage`
// has just put there.
void UPIPaymentView::show()
{
    switch (life_.state()) {
    case State::raising:
        if (const auto cancel = btnCancelButton.lock())
            cancel->setEnabled(false);
        showWaiting(false);
        break;
    case State::live:
        showWaiting(true);
        break;
    case State::withdrawing:
        // The empty text leaves the message and the Cancel button as they are while the customer's
        // own withdrawal is out.
        showWithdrawing("");
        break;
    case State::following:
        // The overlay must be taken down here, as `showWaiting` does not touch it and it would go
        // on covering the screen.
        platform::ActivityOverlay::hide(*view());
        if (const auto sending = lblSendingRequest.lock())
            sending->setText(UPICollectLife::notWithdrawnMessage);
        showWaiting(false);
        break;
    case State::raisingAtEnd:
    case State::settling:
        showWithdrawing(life_.ending() == Ending::session ? expiredMessage : withdrawingMessage);
        break;
    case State::waitingAtEnd:
        showWithdrawing(
            life_.ending() == Ending::session ? expiredNotWithdrawnMessage : UPICollectLife::notWithdrawnMessage);
        break;
    case State::idle:
    case State::raisingAtClose:
    case State::withdrawingAtClose:
    case State::ended:
        break;
    }
}

// False leaves the button as it is rather than disabling it, which is why `raising` disables it
// separately. Only `live` passes true, so nothing else enables Cancel again.
void UPIPaymentView::showWaiting(bool cancellable)
{
    if (const auto cancel = btnCancelButton.lock(); cancel && cancellable)
        cancel->setEnabled(true);
    if (const auto indicator = activityIndicator.lock())
        indicator->startAnimating();
    if (const auto send = imgSend.lock())
        send->setHidden(true);
}

void UPIPaymentView::showWithdrawing(const std::string& text)
{
    if (const auto indicator = activityIndicator.lock())
        indicator->stopAnimating();
    if (const auto send = imgSend.lock())
        send->setHidden(false);
    platform::ActivityOverlay::show(*view());
    // Once the checkout ends the screen settles the request by itself: there is nothing left to cancel.
    if (text.empty())
        return;
    if (const auto cancel = btnCancelButton.lock())
        cancel->setEnabled(false);
    if (const auto sending = lblSendingRequest.lock())
        sending->setText(text);
}

void UPIPaymentView::report(const std::string& code, const std::string& data)
{
    // At the session's end the expired screen beneath tells the customer, and its button the host; a close
    // of the host's window that waits on this screen hears of the expiry at once.
    if (code == S::TXN_SESSION_EXPIRED_CODE && !leaveReport_)
        return;
    // The callback of a window being closed takes precedence over the payment's own, so one of
    // them hears the result and not both. Note the swapped order: the callback takes the text
    // first and the code second.
    if (const auto& callback = leaveReport_ ? leaveReport_ : paymentCallback)
        callback->transactionResponse(data, code);
}

} // namespace tarnwick
