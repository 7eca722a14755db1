#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tarnwick {

// The life of one UPI collect request, from its raising to the one outcome the host hears, as a state
// machine with no screen and no network: the collect screen feeds it every reply, timer and customer's
// act as an `Input` and carries out the `Action`s of the `Step` it returns (send a request, arm a timer,
// close the screen, report, show a text). It reports at most once; once it has reported it is `ended`.
//
// The request may stand at the gateway from the moment it is sent (a lost reply included) until the
// gateway gives the payment's outcome, confirms its withdrawal or says it holds no collect request. Until
// then the life follows it with status polls, 1.5 s after the request stands and 2.0 s after each pending
// or failed poll; the third failed poll ends it with a server error. Once the checkout has asked to withdraw
// the request, an outcome that is no success (or the gateway holding no request) ends it as the withdrawal
// would have: the customer's cancellation, or the session's expiry. A refused or failed withdrawal of the
// customer's closes the screen soon; the life follows the payment after that, and only a payment (or an
// outcome it cannot learn) is reported then: the customer has gone on in the checkout, so an unpaid end
// only ends the follow. When the checkout ends (the session's end, the host's window closed on the collect
// screen, or any other road of the checkout while the life follows the payment), the request is withdrawn
// (once answered, if it is out); a refused or failed withdrawal then keeps the screen, withdraws again after
// pending polls and follows the payment. Each of these waits is bounded by `settleLimit`, past which the
// outcome is reported as unknown (a server error). The `Ending` decides what a withdrawal reports then. When
// the checkout has its one result by another road, what stands is withdrawn and nothing more is followed or
// reported; a collect request still out is withdrawn once answered, and a withdrawal still out is heard to
// its answer and sent once more if it did not go through. A close of the host's window with nothing raised
// is the customer's cancellation at once; the customer's Cancel then only closes the screen.
// A customer let go after a refused withdrawal may raise another collect request of the same payment:
// while that is out, a reply of no request or no success may speak of it, so the life waits; once it stands,
// the life ends unreported and the new request's life follows the payment.
class UPICollectLife {
public:
    enum class State {
        idle, // nothing sent (the screen loaded offline)
        raising, // the collect request is out
        live, // the request stands; polls follow it
        withdrawing, // the customer's withdrawal is out; polls wait for its answer
        following, // the customer's withdrawal did not go through: the screen closes, polls follow the payment
        raisingAtEnd, // the checkout ended while the collect request was out: it is withdrawn once answered
        raisingAtClose, // the checkout closed while the collect request was out: it is withdrawn once answered
        settling, // the checkout has ended: a withdrawal is out; polls wait for its answer
        waitingAtEnd, // the checkout has ended and the withdrawal did not go through: polls follow the payment
        withdrawingAtClose, // the checkout closed while a withdrawal was out: sent once more unless it went through
        ended, // the outcome is known or nothing was out: nothing further is sent
    };
    // What ends the checkout, in rising precedence: a later, stronger ending decides what a withdrawal reports.
    enum class Ending {
        none,
        window, // the host's window closed on the collect screen: reported as the customer's withdrawal
        session, // the session ran out: reported as the expiry
        checkout, // the checkout ends by another road, which reports: a withdrawal reports nothing
    };
    enum class Event {
        raise, // the screen loaded online
        collectAnswered, // text: the gateway's message
        collectRefused, // text: what the customer is told
        collectLost, // no answer came: the gateway may have the request
        pollDue,
        pollPending, // text: the reply, compact; noRequest: the gateway says it holds no collect request
        pollFinal, // text: the outcome, compact; success: the outcome's status is "success"
        pollFailed, // text: the failure's description
        withdrawalConfirmed, // text: the outcome, compact
        withdrawalRefused, // text: the gateway's reason
        withdrawalFailed, // text: the failure's description
        cancel, // the customer's cancel (online, unless nothing was raised)
        windowClosed, // the host's window is being closed (online, unless nothing was raised)
        sessionEnded,
        checkoutEnding, // the checkout ends by another road and waits for this life
        checkoutClosed, // the checkout has its one result: what stands (or is out, once answered) is withdrawn
        closeDue,
        boundReached,
        // The screen has gone without the life closing it (the checkout closed elsewhere): a request the
        // customer follows on the screen is settled as at the checkout's end; what is out or being settled
        // keeps to its road.
        screenGone,
        // Another collect request of this payment, raised after this life's screen closed: while it is out
        // the gateway may not know it yet, so only a success ends this life; once it stands its own life
        // follows the payment instead.
        anotherRaised,
        anotherRefused,
        anotherStands,
    };
    struct Input {
        Event event;
        std::string text {};
        bool success = false;
        bool noRequest = false;
    };
    enum class Do {
        sendCollect,
        sendPoll,
        sendWithdrawal,
        armPoll, // seconds: a `pollDue` then
        armClose, // seconds: a `closeDue` then
        armBound, // seconds: a `boundReached` then
        close, // the screen's own dismissal
        report, // code and text
        toast, // text
        showMessage, // text: the gateway's message under the indicator
    };
    struct Action {
        Do what;
        double seconds = 0;
        std::string code {};
        std::string text {};
        bool operator==(const Action&) const = default;
    };
    struct Step {
        std::vector<Action> actions;
        // For `cancel`, `windowClosed`, `sessionEnded` and `checkoutEnding`: whether the life takes it on (it
        // withdraws, or it stays to settle what is out and answers later).
        bool handled = false;
    };

    static constexpr double firstPollDelay = 1.5;
    static constexpr double pollInterval = 2.0;
    static constexpr double closeDelay = 1.5;
    // How long the life follows a request whose withdrawal did not go through before it gives up.
    static constexpr double settleLimit = 10 * 60;
    // Withdrawals sent after the session's end, each refused one followed by a pending poll.
    static constexpr int endWithdrawals = 3;
    // Polls counted as failed from the first: the third failed poll ends the life.
    static constexpr std::int64_t failedPollsAllowed = 3;
    static inline const std::string notWithdrawnMessage = "The UPI request could not be withdrawn";
    static inline const std::string unknownOutcome
        = "The gateway neither withdrew the UPI request nor gave its outcome in time; its outcome is unknown.";

    Step handle(const Input& input);

    State state() const { return state_; }
    Ending ending() const { return ending_; }
    // The failed-poll counter: 1 once the polls have started, one more for each failed poll.
    std::int64_t exceptionCount() const { return exceptionCount_; }

private:
    enum class Poll { none, armed, out };

    void collectStands(const Input& input, Step& step);
    void collectRefused(const Input& input, Step& step);
    void pollDue(Step& step);
    void pollPending(const Input& input, Step& step);
    void pollFinal(const Input& input, Step& step);
    void pollFailed(const Input& input, Step& step);
    void withdrawalConfirmed(const Input& input, Step& step);
    void withdrawalNotThrough(const Input& input, Step& step);
    void cancel(Step& step);
    void windowClosed(Step& step);
    void endWith(Ending ending, Step& step);
    void checkoutClosed(Step& step);
    void closeDue(Step& step);
    void boundReached(Step& step);
    void screenGone(Step& step);
    void anotherStands();

    void armPoll(Step& step, double seconds);
    void armBound(Step& step);
    void sendWithdrawal(Step& step, State next);
    // Closes the screen and reports: the one way the life ends with an outcome.
    void finish(Step& step, const std::string& code, const std::string& text);
    // The payment ends as a confirmed withdrawal ends it: the customer's cancellation, the session's expiry,
    // or, when the checkout ends by another road, the screen's closing alone.
    void finishWithdrawn(Step& step, const std::string& text);
    // Ends the life with nothing reported: the screen closes, if it is still up.
    void endUnreported(Step& step);
    bool withdrawalAsked() const;
    bool atEnd() const;
    // Nothing more is followed or reported: the outcome is known, or the checkout has its result.
    bool closed() const;

    State state_ = State::idle;
    Ending ending_ = Ending::none;
    Poll poll_ = Poll::none;
    std::int64_t exceptionCount_ = 0;
    int endWithdrawalsLeft_ = endWithdrawals;
    bool boundArmed_ = false;
    // Another collect request of this payment is out and not yet answered.
    bool anotherOut_ = false;
};

} // namespace tarnwick
