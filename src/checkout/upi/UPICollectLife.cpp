#include "checkout/upi/UPICollectLife.h"

#include "paywithtarnwick/StaticDataModel.h"

#include <algorithm>

namespace tarnwick {

using S = StaticDataModel;

UPICollectLife::Step UPICollectLife::handle(const Input& input)
{
    Step step;
    switch (input.event) {
    case Event::raise:
        if (state_ == State::idle) {
            state_ = State::raising;
            step.actions.push_back({ Do::sendCollect });
        }
        break;
    case Event::collectAnswered:
    case Event::collectLost:
        collectStands(input, step);
        break;
    case Event::collectRefused:
        collectRefused(input, step);
        break;
    case Event::pollDue:
        pollDue(step);
        break;
    case Event::pollPending:
        pollPending(input, step);
        break;
    case Event::pollFinal:
        pollFinal(input, step);
        break;
    case Event::pollFailed:
        pollFailed(input, step);
        break;
    case Event::withdrawalConfirmed:
        withdrawalConfirmed(input, step);
        break;
    case Event::withdrawalRefused:
    case Event::withdrawalFailed:
        withdrawalNotThrough(input, step);
        break;
    case Event::cancel:
        cancel(step);
        break;
    case Event::windowClosed:
        windowClosed(step);
        break;
    case Event::sessionEnded:
        endWith(Ending::session, step);
        break;
    case Event::checkoutEnding:
        endWith(Ending::checkout, step);
        break;
    case Event::checkoutClosed:
        checkoutClosed(step);
        break;
    case Event::closeDue:
        closeDue(step);
        break;
    case Event::boundReached:
        boundReached(step);
        break;
    case Event::screenGone:
        screenGone(step);
        break;
    case Event::anotherRaised:
        anotherOut_ = state_ == State::following || state_ == State::waitingAtEnd;
        break;
    case Event::anotherRefused:
        anotherOut_ = false;
        break;
    case Event::anotherStands:
        anotherStands();
        break;
    }
    return step;
}

void UPICollectLife::collectStands(const Input& input, Step& step)
{
    if (state_ == State::raisingAtClose) {
        // Another road has paid: the request is withdrawn so that it is not paid as well, unanswered.
        sendWithdrawal(step, State::ended);
        return;
    }
    if (state_ != State::raising && state_ != State::raisingAtEnd)
        return;
    exceptionCount_ = 1;
    if (state_ == State::raisingAtEnd) {
        // Only now can the gateway know the request it is asked to withdraw.
        sendWithdrawal(step, State::settling);
        return;
    }
    state_ = State::live;
    if (input.event == Event::collectAnswered)
        step.actions.push_back({ Do::showMessage, 0, "", input.text });
    armPoll(step, firstPollDelay);
}

void UPICollectLife::collectRefused(const Input& input, Step& step)
{
    if (state_ == State::raisingAtClose) {
        state_ = State::ended;
        return;
    }
    if (state_ == State::raisingAtEnd) {
        // The gateway holds no request: the ending is all there is to tell.
        finishWithdrawn(step, input.text);
        return;
    }
    if (state_ != State::raising)
        return;
    state_ = State::ended;
    step.actions.push_back({ Do::toast, 0, "", input.text });
    step.actions.push_back({ Do::armClose, closeDelay });
}

void UPICollectLife::pollDue(Step& step)
{
    if (poll_ != Poll::armed)
        return;
    poll_ = Poll::none;
    // While a withdrawal is out its answer decides, and arms the next poll if the request still stands.
    if (state_ == State::live || state_ == State::following || state_ == State::waitingAtEnd) {
        poll_ = Poll::out;
        step.actions.push_back({ Do::sendPoll });
    }
}

void UPICollectLife::pollPending(const Input& input, Step& step)
{
    if (poll_ != Poll::out || closed())
        return;
    poll_ = Poll::none;
    if (input.noRequest && withdrawalAsked() && !anotherOut_) {
        finishWithdrawn(step, input.text);
        return;
    }
    switch (state_) {
    case State::live:
    case State::following:
        armPoll(step, pollInterval);
        break;
    case State::waitingAtEnd:
        if (endWithdrawalsLeft_ > 0)
            sendWithdrawal(step, State::settling);
        else
            armPoll(step, pollInterval);
        break;
    default:
        break;
    }
}

void UPICollectLife::pollFinal(const Input& input, Step& step)
{
    if (poll_ != Poll::out || closed())
        return;
    poll_ = Poll::none;
    if (input.success)
        finish(step, S::TXN_SUCCESS_CODE, input.text);
    else if (anotherOut_)
        // The outcome may be the earlier request's, while the customer may still approve the other one.
        armPoll(step, pollInterval);
    else if (withdrawalAsked())
        finishWithdrawn(step, input.text);
    else
        finish(step, S::TXN_FAILED_CODE, input.text);
}

void UPICollectLife::pollFailed(const Input& input, Step& step)
{
    if (poll_ != Poll::out || closed())
        return;
    poll_ = Poll::none;
    if (++exceptionCount_ > failedPollsAllowed) {
        finish(step, S::TXN_ERROR_SERVER_ERROR_CODE, input.text);
        return;
    }
    if (state_ == State::live || state_ == State::following || state_ == State::waitingAtEnd)
        armPoll(step, pollInterval);
}

void UPICollectLife::withdrawalConfirmed(const Input& input, Step& step)
{
    if (state_ == State::withdrawingAtClose)
        state_ = State::ended;
    else if (state_ == State::withdrawing || state_ == State::settling)
        finishWithdrawn(step, input.text);
}

void UPICollectLife::withdrawalNotThrough(const Input& input, Step& step)
{
    if (state_ == State::withdrawingAtClose) {
        // The checkout has its result: the request is withdrawn once more so that it is not paid as well,
        // unanswered, as one standing at the close is.
        sendWithdrawal(step, State::ended);
        return;
    }
    if (state_ == State::settling) {
        --endWithdrawalsLeft_;
        state_ = State::waitingAtEnd;
        if (poll_ == Poll::none)
            armPoll(step, pollInterval);
        return;
    }
    if (state_ != State::withdrawing)
        return;
    // The request may still stand, perhaps paid: the customer goes, the polls stay.
    state_ = State::following;
    if (!input.text.empty())
        step.actions.push_back({ Do::toast, 0, "", input.text });
    step.actions.push_back({ Do::armClose, closeDelay });
    armBound(step);
    if (poll_ == Poll::none)
        armPoll(step, pollInterval);
}

void UPICollectLife::cancel(Step& step)
{
    if (state_ == State::idle) {
        // Nothing was raised: there is nothing to withdraw, and the customer is back on the address screen.
        step.handled = true;
        endUnreported(step);
    } else if (state_ == State::live) {
        step.handled = true;
        sendWithdrawal(step, State::withdrawing);
    }
}

void UPICollectLife::windowClosed(Step& step)
{
    if (state_ == State::idle) {
        // Nothing was raised: nothing to withdraw, and the close has its one result at once.
        step.handled = true;
        finish(step, S::TXN_UPI_CANCELLED_CODE, "");
        return;
    }
    // The close ends the checkout: the request is settled to an outcome the close can report, even when the
    // customer's own withdrawal is out or did not go through.
    endWith(Ending::window, step);
}

void UPICollectLife::endWith(Ending ending, Step& step)
{
    switch (state_) {
    case State::idle:
        state_ = State::ended;
        return;
    case State::raisingAtClose:
    case State::withdrawingAtClose:
    case State::ended:
        return;
    case State::raising:
        state_ = State::raisingAtEnd;
        break;
    case State::live:
    case State::following:
        sendWithdrawal(step, State::settling);
        break;
    case State::withdrawing:
        // The withdrawal out answers for the ending now.
        state_ = State::settling;
        break;
    case State::raisingAtEnd:
    case State::settling:
    case State::waitingAtEnd:
        break;
    }
    ending_ = std::max(ending_, ending);
    step.handled = true;
    armBound(step);
}

void UPICollectLife::checkoutClosed(Step& step)
{
    // Another road paid: the request is withdrawn so that it cannot be paid as well. Only a standing
    // request with no withdrawal out is asked for; nothing is followed after it.
    switch (state_) {
    case State::raising:
    case State::raisingAtEnd:
    case State::raisingAtClose:
        // The gateway may not know the request yet: it is withdrawn once answered.
        state_ = State::raisingAtClose;
        return;
    case State::withdrawing:
    case State::settling:
    case State::withdrawingAtClose:
        // The withdrawal out is heard to its answer.
        state_ = State::withdrawingAtClose;
        return;
    case State::live:
    case State::following:
    case State::waitingAtEnd:
        step.actions.push_back({ Do::sendWithdrawal });
        break;
    case State::idle:
    case State::ended:
        break;
    }
    state_ = State::ended;
}

void UPICollectLife::closeDue(Step& step)
{
    if (state_ == State::following || state_ == State::ended)
        step.actions.push_back({ Do::close });
}

void UPICollectLife::boundReached(Step& step)
{
    // Once the checkout has closed, its result stands.
    if (boundArmed_ && !closed())
        finish(step, S::TXN_ERROR_SERVER_ERROR_CODE, unknownOutcome);
}

void UPICollectLife::screenGone(Step& step)
{
    // The checkout has gone: a request the customer followed on the screen is settled as at its end (a
    // payment reported, a standing request withdrawn). What is out or being settled keeps to its road, which
    // needs no screen.
    if (state_ == State::idle)
        state_ = State::ended;
    else if (state_ == State::live || state_ == State::withdrawing)
        endWith(Ending::checkout, step);
}

void UPICollectLife::anotherStands()
{
    anotherOut_ = false;
    // The screen has closed: the other request's life follows the payment and reports its outcome. At
    // the session's end this one still waits, its screen perhaps up, as it would have alone.
    if (state_ == State::following)
        state_ = State::ended;
}

void UPICollectLife::armPoll(Step& step, double seconds)
{
    poll_ = Poll::armed;
    step.actions.push_back({ Do::armPoll, seconds });
}

void UPICollectLife::armBound(Step& step)
{
    if (boundArmed_)
        return;
    boundArmed_ = true;
    step.actions.push_back({ Do::armBound, settleLimit });
}

void UPICollectLife::sendWithdrawal(Step& step, State next)
{
    state_ = next;
    step.actions.push_back({ Do::sendWithdrawal });
}

void UPICollectLife::finish(Step& step, const std::string& code, const std::string& text)
{
    state_ = State::ended;
    step.actions.push_back({ Do::close });
    step.actions.push_back({ Do::report, 0, code, text });
}

void UPICollectLife::finishWithdrawn(Step& step, const std::string& text)
{
    // The customer let go after a refused withdrawal has gone on in the checkout, perhaps paying by another
    // mode: the request is dead, as asked, and that is all.
    if (state_ == State::following) {
        endUnreported(step);
        return;
    }
    switch (atEnd() ? ending_ : Ending::none) {
    case Ending::session:
        finish(step, S::TXN_SESSION_EXPIRED_CODE, "");
        break;
    case Ending::checkout:
        endUnreported(step);
        break;
    case Ending::none:
    case Ending::window:
        finish(step, S::TXN_UPI_CANCELLED_CODE, text);
        break;
    }
}

void UPICollectLife::endUnreported(Step& step)
{
    state_ = State::ended;
    step.actions.push_back({ Do::close });
}

bool UPICollectLife::withdrawalAsked() const
{
    return state_ == State::withdrawing || state_ == State::following || state_ == State::settling
        || state_ == State::waitingAtEnd;
}

bool UPICollectLife::closed() const
{
    return state_ == State::ended || state_ == State::raisingAtClose || state_ == State::withdrawingAtClose;
}

bool UPICollectLife::atEnd() const
{
    return state_ == State::raisingAtEnd || state_ == State::settling || state_ == State::waitingAtEnd;
}

} // namespace tarnwick
