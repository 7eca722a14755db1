/*
 * Checks the rules that carry one UPI collect request from its raising to its end, with no
 * network, timers or screen involved. The life under test takes one input at a time through
 * handle() and returns a step: the actions its caller is to carry out, and whether the event was
 * handled. One test replays a path to a situation, sends one more event and compares the step,
 * written as text, with a table cell. Another plays whole sequences and compares only the reports
 * and the last state. Two short tests pin the limit on withdrawals and the counter of failed
 * polls.
 */
#include "checkout/upi/UPICollectLife.h"
#include "paywithtarnwick/StaticDataModel.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace tarnwick {
namespace {

    using Life = UPICollectLife;
    using E = Life::Event;
    using St = Life::State;
    using S = StaticDataModel;

    // The inputs of the table's columns, in its order; each with the texts its cells show.
    const std::vector<Life::Input> columns {
        { E::raise },
        { E::collectAnswered, "Approve" },
        { E::collectRefused, "Invalid VPA" },
        { E::collectLost },
        { E::pollDue },
        { E::pollPending, "{pending}" },
        { E::pollPending, "{none}", false, true },
        { E::pollFinal, "{paid}", true },
        { E::pollFinal, "{declined}" },
        { E::pollFailed, "timed out" },
        { E::withdrawalConfirmed, "{withdrawn}" },
        { E::withdrawalRefused, "Already paid" },
        { E::withdrawalFailed, "lost" },
        { E::cancel },
        { E::windowClosed },
        { E::sessionEnded },
        { E::checkoutEnding },
        { E::closeDue },
        { E::boundReached },
        { E::screenGone },
        { E::anotherRaised },
        { E::anotherRefused },
        { E::anotherStands },
        { E::checkoutClosed },
    };

    // The switch has no default, so a compiler that warns about unhandled enumerators points here
    // when a state is added. Table cells are compared with these names, so renaming one means
    // changing the cells too.
    std::string nameOf(St state)
    {
        switch (state) {
        case St::idle: return "idle";
        case St::raising: return "raising";
        case St::live: return "live";
        case St::withdrawing: return "withdrawing";
        case St::following: return "following";
        case St::raisingAtEnd: return "raisingAtEnd";
        case St::raisingAtClose: return "raisingAtClose";
        case St::settling: return "settling";
        case St::waitingAtEnd: return "waitingAtEnd";
        case St::withdrawingAtClose: return "withdrawingAtClose";
        case St::ended: return "ended";
        }
        return "?";
    }

    // Actions without parameters return their bare name; the others add the seconds, text or code
    // that a cell has to match. Nothing is carried out: the tests play the timers themselves by
    // sending pollDue, closeDue or boundReached when they want one to have fired.
    std::string render(const Life::Action& action)
    {
        std::ostringstream out;
        switch (action.what) {
        case Life::Do::sendCollect: return "collect";
        case Life::Do::sendPoll: return "poll";
        case Life::Do::sendWithdrawal: return "withdraw";
        case Life::Do::close: return "close";
        case Life::Do::armPoll: out << "poll@" << action.seconds; break;
        case Life::Do::armClose: out << "close@" << action.seconds; break;
        case Life::Do::armBound: out << "bound@" << action.seconds; break;
        case Life::Do::toast: out << "toast(" << action.text << ")"; break;
        case Life::Do::showMessage: out << "message(" << action.text << ")"; break;
        case Life::Do::report:
            // The text for an outcome that cannot be learnt is shortened to "unknown" to keep the
            // cells readable. The event orders further down compare it in full.
            out << "report:" << action.code << "(" << (action.text == Life::unknownOutcome ? "unknown" : action.text) << ")";
            break;
        }
        return out.str();
    }

    // "=" for a cell that changes nothing; else the next state, the actions in order, and "handled".
    std::string render(St before, St after, const Life::Step& step)
    {
        // All three conditions are needed. A state that stays but arms a timer must show as "live
        // poll@2", and one that stays but claims the event as "settling handled"; neither may be
        // taken for a cell where nothing happens.
        if (before == after && step.actions.empty() && !step.handled)
            return "=";
        std::string text = nameOf(after);
        // The order of the actions is part of the comparison: "ended close report:" demands that
        // the screen closes before the result is reported.
        for (const auto& action : step.actions)
            text += " " + render(action);
        if (step.handled)
            text += " handled";
        return text;
    }

    // Counting, instead of looking for a first match, also catches a step that reports twice. The
    // caller adds these counts up over a whole path.
    std::size_t reportsIn(const Life::Step& step)
    {
        std::size_t reports = 0;
        for (const auto& action : step.actions)
            reports += action.what == Life::Do::report ? 1 : 0;
        return reports;
    }

    // A life in the situation that `path` leads to; the reports on the way are counted.
    struct Situation {
        const char* name;
        // The path also fixes where the poll stands, which the state's name does not tell. After {
        // raise, answered } the poll is armed, and pollDue sends it. After { raise, answered, due
        // } it is out, and another pollDue does nothing. Poll replies have an effect only while a
        // poll is out, so those cells are "=" in the rows where it is merely armed.
        std::vector<Life::Input> path;
        // One cell per column, in the columns' order.
        std::vector<std::string> cells;
    };

    // A success beats whatever else is going on: with a poll out, the live, withdrawing,
    // following, settling and waitingAtEnd rows all lead here. After checkoutClosed the same reply
    // is ignored, because another road has paid by then.
    const std::string paid = "ended close report:" + S::TXN_SUCCESS_CODE + "({paid})";
    // A declined outcome is reported under this code only while the request is live. During the
    // customer's withdrawal the same reply is a cancellation, at the session's end an expiry, and
    // in the follow after a refused withdrawal it closes the screen without a report.
    const std::string declined = "ended close report:" + S::TXN_FAILED_CODE + "({declined})";
    // When the gateway holds no request there is nothing left to withdraw, so a withdrawal under
    // way ends as a cancellation. While live, the same reply only arms the next poll, 2 seconds
    // on.
    const std::string cancelledNone = "ended close report:" + S::TXN_UPI_CANCELLED_CODE + "({none})";
    const std::string cancelledDeclined = "ended close report:" + S::TXN_UPI_CANCELLED_CODE + "({declined})";
    // A confirmed withdrawal decides at once, whether a poll is armed or out, and its own text
    // becomes the report's data.
    const std::string cancelledWithdrawn = "ended close report:" + S::TXN_UPI_CANCELLED_CODE + "({withdrawn})";
    // The window closed with nothing raised: nothing to withdraw, the cancellation at once.
    const std::string cancelledNothing = "ended close report:" + S::TXN_UPI_CANCELLED_CODE + "()";
    // The expiry carries no data. A refused collect request, a confirmed withdrawal, a declined
    // outcome and a gateway without the request all give this one cell once the session's end is
    // being settled.
    const std::string expired = "ended close report:" + S::TXN_SESSION_EXPIRED_CODE + "()";
    // The checkout ends by another road, which reports: the life only closes the screen.
    const std::string settled = "ended close";
    // The bound turns waiting without an answer into an error report, in following, raisingAtEnd,
    // settling and waitingAtEnd alike. Its 600 seconds are not started again by a later ending. A
    // window closed while live gives "withdraw bound@600"; while withdrawing only "bound@600", as
    // a withdrawal is already out; while following only "withdraw", as the bound was armed when
    // the withdrawal was refused.
    const std::string unknown = "ended close report:" + S::TXN_ERROR_SERVER_ERROR_CODE + "(unknown)";

    // Raising works from idle only; in the other rows a second raise changes nothing.
    const Life::Input raise { E::raise };
    // An accepted request shows its text and arms the first poll at 1.5 seconds. A lost answer
    // goes live in the same way, only without a message, because the request may still stand at
    // the gateway.
    const Life::Input answered { E::collectAnswered, "Approve" };
    // A poll that falls due during the customer's withdrawal is not sent, but polling is not lost
    // either: after { raise, answered, cancel, due, refused } the next due poll goes out.
    const Life::Input due { E::pollDue };
    // Cancelling has an effect only in idle, where it closes without a report, and in live, where
    // it sends a withdrawal. While the collect request is still unanswered it is neither acted on
    // nor claimed as handled.
    const Life::Input cancel { E::cancel };
    // What a refusal leads to depends on who asked for the withdrawal. After the customer's, the
    // life shows a toast, arms the screen's close at 1.5 seconds and follows the payment. At the
    // session's end it goes to waitingAtEnd without a toast. After checkoutClosed it sends one
    // last withdrawal and ends.
    const Life::Input refused { E::withdrawalRefused, "Already paid" };
    // From live this withdraws at once and settles. From raising the life waits in raisingAtEnd,
    // and withdraws when the collect request turns out to be accepted or lost. In idle there is
    // nothing to settle, so the life ends with no report and does not claim the event.
    const Life::Input sessionEnd { E::sessionEnded };
    // This changes nothing visible by itself, yet it alters later steps of the follow. A declined
    // outcome, or a gateway without the request, would otherwise end the life; with another
    // request out, both only arm the next poll at 2 seconds.
    const Life::Input anotherRaised { E::anotherRaised };
    // The window's close takes the same road as the session's end but keeps a different result. If
    // the collect request is then refused, the report is the cancellation code with "Invalid VPA",
    // where the session's end gives the expiry without data.
    const Life::Input windowClosed { E::windowClosed };
    const Life::Input checkoutEnding { E::checkoutEnding };
    // From here on the life never reports. What is left is the withdrawal: sent at once when the
    // request stands, after the collect answer when that is still out, and only after a failed
    // attempt when a withdrawal is already on its way.
    const Life::Input checkoutClosed { E::checkoutClosed };

    // clang-format off
    const std::vector<Situation> table {
        //                                                raise, answered, refused, lost, pollDue, pending, noRequest, paid, declined, pollFailed,
        //                                                withdrawal confirmed, refused, failed, cancel, windowClosed, sessionEnded, checkoutEnding,
        //                                                closeDue, boundReached, screenGone, another request raised, refused, stands, checkoutClosed
        { "idle", {},
            { "raising collect", "=", "=", "=", "=", "=", "=", "=", "=", "=",
              "=", "=", "=", "ended close handled", cancelledNothing + " handled", "ended", "ended",
              "=", "=", "ended", "=", "=", "=", "ended" } },
        { "raising", { raise },
            { "=", "live message(Approve) poll@1.5", "ended toast(Invalid VPA) close@1.5", "live poll@1.5", "=", "=", "=", "=", "=", "=",
              "=", "=", "=", "=", "raisingAtEnd bound@600 handled", "raisingAtEnd bound@600 handled", "raisingAtEnd bound@600 handled",
              "=", "=", "=", "=", "=", "=", "raisingAtClose" } },
        // Another road paid while the collect request is out: the request is withdrawn once it stands.
        { "raising when the checkout closed", { raise, checkoutClosed },
            { "=", "ended withdraw", "ended", "ended withdraw", "=", "=", "=", "=", "=", "=",
              "=", "=", "=", "=", "=", "=", "=",
              "=", "=", "=", "=", "=", "=", "=" } },
        { "raising at the session's end when the checkout closed", { raise, sessionEnd, checkoutClosed },
            { "=", "ended withdraw", "ended", "ended withdraw", "=", "=", "=", "=", "=", "=",
              "=", "=", "=", "=", "=", "=", "=",
              "=", "=", "=", "=", "=", "=", "=" } },
        { "live, poll armed", { raise, answered },
            { "=", "=", "=", "=", "live poll", "=", "=", "=", "=", "=",
              "=", "=", "=", "withdrawing withdraw handled", "settling withdraw bound@600 handled",
              "settling withdraw bound@600 handled", "settling withdraw bound@600 handled",
              "=", "=", "settling withdraw bound@600 handled", "=", "=", "=", "ended withdraw" } },
        { "live, poll out", { raise, answered, due },
            { "=", "=", "=", "=", "=", "live poll@2", "live poll@2", paid, declined, "live poll@2",
              "=", "=", "=", "withdrawing withdraw handled", "settling withdraw bound@600 handled",
              "settling withdraw bound@600 handled", "settling withdraw bound@600 handled",
              "=", "=", "settling withdraw bound@600 handled", "=", "=", "=", "ended withdraw" } },
        { "withdrawing, poll armed", { raise, answered, cancel },
            { "=", "=", "=", "=", "=", "=", "=", "=", "=", "=",
              cancelledWithdrawn, "following toast(Already paid) close@1.5 bound@600", "following toast(lost) close@1.5 bound@600",
              "=", "settling bound@600 handled", "settling bound@600 handled", "settling bound@600 handled",
              "=", "=", "settling bound@600 handled", "=", "=", "=", "withdrawingAtClose" } },
        { "withdrawing, poll out", { raise, answered, due, cancel },
            { "=", "=", "=", "=", "=", "=", cancelledNone, paid, cancelledDeclined, "=",
              cancelledWithdrawn, "following toast(Already paid) close@1.5 bound@600", "following toast(lost) close@1.5 bound@600",
              "=", "settling bound@600 handled", "settling bound@600 handled", "settling bound@600 handled",
              "=", "=", "settling bound@600 handled", "=", "=", "=", "withdrawingAtClose" } },
        { "following, poll armed", { raise, answered, cancel, due, refused },
            { "=", "=", "=", "=", "following poll", "=", "=", "=", "=", "=",
              "=", "=", "=", "=", "settling withdraw handled", "settling withdraw handled", "settling withdraw handled",
              "following close", unknown, "=", "=", "=", "ended", "ended withdraw" } },
        { "following, poll out", { raise, answered, cancel, due, refused, due },
            { "=", "=", "=", "=", "=", "following poll@2", "ended close", paid, "ended close", "following poll@2",
              "=", "=", "=", "=", "settling withdraw handled", "settling withdraw handled", "settling withdraw handled",
              "following close", unknown, "=", "=", "=", "ended", "ended withdraw" } },
        { "following, another request out, poll out", { raise, answered, cancel, due, refused, due, anotherRaised },
            { "=", "=", "=", "=", "=", "following poll@2", "following poll@2", paid, "following poll@2", "following poll@2",
              "=", "=", "=", "=", "settling withdraw handled", "settling withdraw handled", "settling withdraw handled",
              "following close", unknown, "=", "=", "=", "ended", "ended withdraw" } },
        { "raising at the session's end", { raise, sessionEnd },
            { "=", "settling withdraw", expired, "settling withdraw", "=", "=", "=", "=", "=", "=",
              "=", "=", "=", "=", "raisingAtEnd handled", "raisingAtEnd handled", "raisingAtEnd handled",
              "=", unknown, "=", "=", "=", "=", "raisingAtClose" } },
        { "settling, poll armed", { raise, answered, sessionEnd },
            { "=", "=", "=", "=", "=", "=", "=", "=", "=", "=",
              expired, "waitingAtEnd", "waitingAtEnd", "=", "settling handled", "settling handled", "settling handled",
              "=", unknown, "=", "=", "=", "=", "withdrawingAtClose" } },
        { "settling, poll out", { raise, answered, due, sessionEnd },
            { "=", "=", "=", "=", "=", "=", expired, paid, expired, "=",
              expired, "waitingAtEnd", "waitingAtEnd", "=", "settling handled", "settling handled", "settling handled",
              "=", unknown, "=", "=", "=", "=", "withdrawingAtClose" } },
        { "waiting at the session's end, poll armed", { raise, answered, sessionEnd, due, refused },
            { "=", "=", "=", "=", "waitingAtEnd poll", "=", "=", "=", "=", "=",
              "=", "=", "=", "=", "waitingAtEnd handled", "waitingAtEnd handled", "waitingAtEnd handled",
              "=", unknown, "=", "=", "=", "=", "ended withdraw" } },
        { "waiting at the session's end, poll out", { raise, answered, sessionEnd, due, refused, due },
            { "=", "=", "=", "=", "=", "settling withdraw", expired, paid, expired, "waitingAtEnd poll@2",
              "=", "=", "=", "=", "waitingAtEnd handled", "waitingAtEnd handled", "waitingAtEnd handled",
              "=", unknown, "=", "=", "=", "=", "ended withdraw" } },
        { "raising, the window closed", { raise, windowClosed },
            { "=", "settling withdraw", "ended close report:" + S::TXN_UPI_CANCELLED_CODE + "(Invalid VPA)", "settling withdraw", "=", "=", "=", "=", "=", "=",
              "=", "=", "=", "=", "raisingAtEnd handled", "raisingAtEnd handled", "raisingAtEnd handled",
              "=", unknown, "=", "=", "=", "=", "raisingAtClose" } },
        { "settling at the checkout's end, poll out", { raise, answered, cancel, due, refused, due, checkoutEnding },
            { "=", "=", "=", "=", "=", "=", settled, paid, settled, "=",
              settled, "waitingAtEnd", "waitingAtEnd", "=", "settling handled", "settling handled", "settling handled",
              "=", unknown, "=", "=", "=", "=", "withdrawingAtClose" } },
        // Another road paid while a withdrawal is out: it is heard to its answer and, not through, sent once
        // more, unanswered; nothing is polled or reported.
        { "withdrawing when the checkout closed, poll out", { raise, answered, due, cancel, checkoutClosed },
            { "=", "=", "=", "=", "=", "=", "=", "=", "=", "=",
              "ended", "ended withdraw", "ended withdraw", "=", "=", "=", "=",
              "=", "=", "=", "=", "=", "=", "=" } },
        { "settling the session's end when the checkout closed", { raise, answered, sessionEnd, checkoutClosed },
            { "=", "=", "=", "=", "=", "=", "=", "=", "=", "=",
              "ended", "ended withdraw", "ended withdraw", "=", "=", "=", "=",
              "=", "=", "=", "=", "=", "=", "=" } },
        { "ended", { raise, answered, due, { E::pollFinal, "{paid}", true } },
            { "=", "=", "=", "=", "=", "=", "=", "=", "=", "=",
              "=", "=", "=", "=", "=", "=", "=",
              "ended close", "=", "=", "=", "=", "=", "=" } },
    };
    // clang-format on

    TEST(UPICollectLifeTest, EachStateAndEventHasItsOneOutcomeAndAtMostOneReport)
    {
        for (const auto& situation : table) {
            // A row with too few cells still compiles, since the cells are a vector. The assertion
            // stops the test before the loop could read past the end.
            ASSERT_EQ(situation.cells.size(), columns.size()) << situation.name;
            for (std::size_t column = 0; column < columns.size(); ++column) {
                // handle() changes the life, so each cell needs a new one brought to the situation
                // again. Sharing one across columns would let the first event spoil the rest of
                // the row.
                Life life;
                std::size_t reports = 0;
                // Reports made on the way count too. The "ended" row has already reported its
                // payment when the column's event comes, so any further report would make two and
                // break the limit.
                for (const auto& input : situation.path)
                    reports += reportsIn(life.handle(input));
                // The state has to be read before the event is handled, as the comparison with the
                // state afterwards decides whether the cell may be "=".
                const St before = life.state();
                const Life::Step step = life.handle(columns[column]);
                reports += reportsIn(step);
                EXPECT_EQ(render(before, life.state(), step), situation.cells[column])
                    << situation.name << ", column " << column;
                EXPECT_LE(reports, 1U) << situation.name << ", column " << column;
                // Once it has reported, nothing more happens but the screen's closing.
                if (life.state() == St::ended) {
                    // The same ended life takes all the columns one after another, with no reset
                    // between them, so a report caused by a combination of late events would be
                    // found as well. Other actions are not compared here: a closeDue after the end
                    // may still close the screen, as the "ended" row shows.
                    for (const auto& later : columns) {
                        const auto after = life.handle(later);
                        EXPECT_EQ(reportsIn(after), 0U) << situation.name << ", column " << column;
                        EXPECT_FALSE(after.handled) << situation.name << ", column " << column;
                    }
                }
            }
        }
    }

    // Orders of events, each carried to its end: the reports the host hears (code and data) and the life's
    // last state. The first rows are the screen's established event orders.
    struct Order {
        const char* name;
        std::vector<Life::Input> events;
        // Each entry is the report's code, a space and its data. An empty list demands silence: a
        // refused collect request, for one, ends with a toast and a close but no report.
        std::vector<std::string> reports;
        St last;
    };

    // A pending reply arms the next poll, so the orders alternate due and reply. Five pending
    // polls and a payment are five such pairs, then due and finalPaid. A reply without a due
    // before it would find no poll out and be ignored.
    const Life::Input pending { E::pollPending, "{pending}" };
    // The last flag sets this apart from an ordinary pending reply. While live both just poll on,
    // but in the follow after the customer's withdrawal this one ends the life without a report,
    // and at the session's end it gives the expiry.
    const Life::Input noRequest { E::pollPending, "{none}", false, true };
    // Failures add up over all polls, and pending replies in between do not reset them: failed,
    // pending, pending, failed, pending, failed ends at the third failure with a server error. Two
    // failures followed by a payment still report the payment.
    const Life::Input failed { E::pollFailed, "timed out" };
    const Life::Input finalPaid { E::pollFinal, "{paid}", true };
    const Life::Input finalDeclined { E::pollFinal, "{declined}" };
    // A late sign that a withdrawal went through after its own answer was lost. For the customer's
    // withdrawal the life ends without a report; for the session's it reports the expiry.
    const Life::Input finalWithdrawn { E::pollFinal, "{withdrawn}" };
    const Life::Input confirmed { E::withdrawalConfirmed, "{withdrawn}" };
    // A lost answer is treated like a refusal, because the request may still be payable: the polls
    // carry on and can still end in a payment.
    const Life::Input withdrawalLost { E::withdrawalFailed, "lost" };
    const Life::Input lost { E::collectLost };
    // During the follow this closes only the screen. The life goes on without it, which is why the
    // orders continue with further polls after it.
    const Life::Input closeDue { E::closeDue };
    const Life::Input bound { E::boundReached };

    const std::string reportedPaid = S::TXN_SUCCESS_CODE + " {paid}";
    const std::string reportedDeclined = S::TXN_FAILED_CODE + " {declined}";
    // The bound reports under this same code, so only the text tells the two apart: here the
    // failed poll's message, there Life::unknownOutcome.
    const std::string reportedServerError = S::TXN_ERROR_SERVER_ERROR_CODE + " timed out";
    const std::string reportedCancelled = S::TXN_UPI_CANCELLED_CODE + " {withdrawn}";
    // The space at the end belongs there: the code, the separator, then empty data.
    const std::string reportedExpired = S::TXN_SESSION_EXPIRED_CODE + " ";

    const std::vector<Order> orders {
        { "five pending polls, then paid", { raise, answered, due, pending, due, pending, due, pending, due, pending, due, pending, due, finalPaid },
            { reportedPaid }, St::ended },
        { "two failed polls, then paid", { raise, answered, due, failed, due, failed, due, finalPaid }, { reportedPaid }, St::ended },
        { "failed, pending, pending, failed, pending, failed", { raise, answered, due, failed, due, pending, due, pending, due, failed, due, pending, due, failed },
            { reportedServerError }, St::ended },
        { "a final reply that is no success", { raise, answered, due, finalDeclined }, { reportedDeclined }, St::ended },
        { "withdrawn before the first poll", { raise, answered, cancel, due, confirmed }, { reportedCancelled }, St::ended },
        { "a final poll reply during the withdrawal decides", { raise, answered, due, cancel, finalPaid, confirmed }, { reportedPaid }, St::ended },
        { "withdrawal refused, polls carry on to paid", { raise, answered, due, cancel, pending, refused, closeDue, due, pending, due, finalPaid },
            { reportedPaid }, St::ended },
        { "withdrawal lost, polls carry on to paid", { raise, answered, due, cancel, pending, withdrawalLost, closeDue, due, finalPaid },
            { reportedPaid }, St::ended },
        { "a poll lost, the withdrawal refused, then paid", { raise, answered, due, cancel, failed, refused, due, finalPaid }, { reportedPaid }, St::ended },
        { "withdrawal during the wait for the first poll, refused, three failed polls",
            { raise, answered, cancel, due, refused, due, failed, due, failed, due, failed }, { reportedServerError }, St::ended },
        { "the screen gone while a poll is out: withdrawn", { raise, answered, due, { E::screenGone }, pending, confirmed }, {}, St::ended },
        { "the screen gone while a poll is out: paid", { raise, answered, due, { E::screenGone }, finalPaid }, { reportedPaid }, St::ended },
        { "collect request refused", { raise, { E::collectRefused, "Invalid VPA" }, closeDue, due }, {}, St::ended },
        { "collect reply lost, polled, declined", { raise, lost, due, finalDeclined }, { reportedDeclined }, St::ended },
        { "escape once the request is out", { raise, answered, cancel, confirmed }, { reportedCancelled }, St::ended },
        { "the window's close withdraws", { raise, answered, { E::windowClosed }, confirmed }, { reportedCancelled }, St::ended },
        { "pending at the session's end, withdrawn", { raise, answered, due, pending, due, sessionEnd, pending, confirmed }, { reportedExpired }, St::ended },
        { "nothing out at the session's end: loaded offline", { sessionEnd }, {}, St::ended },
        { "nothing out at the session's end: collect refused", { raise, { E::collectRefused, "Invalid VPA" }, sessionEnd, closeDue }, {}, St::ended },
        { "the window closed while the session's end is settled", { raise, answered, due, sessionEnd, { E::windowClosed }, pending, confirmed },
            { reportedExpired }, St::ended },
        { "a poll out at the session's end answers paid", { raise, answered, due, sessionEnd, finalPaid, confirmed }, { reportedPaid }, St::ended },
        // A withdrawal whose answer is lost, then the gateway's withdrawn outcome.
        { "the customer's withdrawal answered late", { raise, answered, due, cancel, pending, withdrawalLost, due, finalWithdrawn },
            {}, St::ended },
        { "the session's withdrawal answered late", { raise, answered, due, sessionEnd, pending, withdrawalLost, due, finalWithdrawn },
            { reportedExpired }, St::ended },
        // The gateway never got the collect request: it neither withdraws nor knows it.
        { "no collect request at the gateway, cancelled", { raise, lost, due, noRequest, due, noRequest, cancel, { E::withdrawalRefused, "There is no collect request to withdraw" }, closeDue, due, noRequest },
            {}, St::ended },
        { "no collect request at the gateway at the session's end", { raise, lost, due, noRequest, sessionEnd, { E::withdrawalRefused, "There is no collect request to withdraw" }, due, noRequest },
            { reportedExpired }, St::ended },
        { "every withdrawal at the session's end refused, then paid",
            { raise, answered, due, sessionEnd, pending, refused, due, pending, refused, due, pending, refused, due, pending, due, pending, due, finalPaid },
            { reportedPaid }, St::ended },
        { "every withdrawal at the session's end refused until the bound",
            { raise, answered, due, sessionEnd, pending, refused, due, pending, refused, due, pending, refused, due, pending, bound },
            { S::TXN_ERROR_SERVER_ERROR_CODE + " " + Life::unknownOutcome }, St::ended },
        { "the customer's refused withdrawal followed until the bound", { raise, answered, cancel, refused, closeDue, due, pending, bound },
            { S::TXN_ERROR_SERVER_ERROR_CODE + " " + Life::unknownOutcome }, St::ended },
        // A customer let go after a refused withdrawal raises another request of the payment: while it is out,
        // neither the gateway holding no request nor a declined outcome ends the payment; once it stands, its
        // own life follows the payment and this one ends unreported. Refused, it leaves the follow as it was.
        { "another request raised while the follow polls, then standing", { raise, answered, cancel, refused, closeDue, due, anotherRaised, noRequest, due, finalDeclined, { E::anotherStands }, due, finalPaid },
            {}, St::ended },
        { "another request raised, then refused", { raise, answered, cancel, refused, closeDue, due, anotherRaised, noRequest, { E::anotherRefused }, due, noRequest },
            {}, St::ended },
        { "paid while another request is out", { raise, answered, cancel, refused, closeDue, due, anotherRaised, finalPaid }, { reportedPaid }, St::ended },
        { "another request raised while nothing is followed", { raise, answered, due, anotherRaised, noRequest, due, finalDeclined }, { reportedDeclined }, St::ended },
        // The checkout ends by another road while the payment is followed: the ending's own result stands
        // unless the gateway tells a success, or the outcome cannot be known.
        { "followed, the checkout ends, withdrawn", { raise, answered, cancel, refused, closeDue, due, pending, checkoutEnding, confirmed },
            {}, St::ended },
        { "followed, the checkout ends, the gateway holds no request", { raise, lost, cancel, refused, closeDue, checkoutEnding, { E::withdrawalRefused, "There is no collect request to withdraw" }, due, noRequest },
            {}, St::ended },
        { "followed, the checkout ends, the withdrawal refused, then paid", { raise, answered, cancel, refused, closeDue, checkoutEnding, refused, due, finalPaid },
            { reportedPaid }, St::ended },
        { "followed, the checkout ends, three failed polls", { raise, answered, cancel, refused, closeDue, checkoutEnding, refused, due, failed, due, failed, due, failed },
            { reportedServerError }, St::ended },
        { "followed, the checkout ends, the session's end comes too", { raise, answered, cancel, refused, closeDue, checkoutEnding, sessionEnd, confirmed },
            {}, St::ended },
        { "followed, another road pays: withdrawn, unanswered", { raise, answered, cancel, refused, closeDue, due, { E::checkoutClosed }, finalPaid, confirmed },
            {}, St::ended },
        // The window closed while the collect request is out: withdrawn once answered, as the customer's.
        { "the window closed while the collect request is out, accepted, withdrawn", { raise, windowClosed, answered, confirmed },
            { reportedCancelled }, St::ended },
        { "the window closed while the collect request is out, refused", { raise, windowClosed, { E::collectRefused, "Invalid VPA" } },
            { S::TXN_UPI_CANCELLED_CODE + " Invalid VPA" }, St::ended },
        { "the window closed while the collect request is out, then the session ends", { raise, windowClosed, sessionEnd, lost, confirmed },
            { reportedExpired }, St::ended },
        { "three failed polls while the session's withdrawals are refused",
            { raise, answered, due, sessionEnd, failed, refused, due, failed, due, failed }, { reportedServerError }, St::ended },
        // Another road paid while the collect request is out: once it stands it is withdrawn, unanswered.
        { "another road pays while the collect request is out, accepted", { raise, checkoutClosed, answered, due, confirmed, bound },
            {}, St::ended },
        { "another road pays while the window's close waits for the collect request, lost", { raise, windowClosed, checkoutClosed, lost, due, bound },
            {}, St::ended },
        // The screen gone while the request is out or the checkout's end is settled: the life keeps its road.
        { "the screen gone while the collect request is out, then paid", { raise, { E::screenGone }, answered, due, finalPaid },
            { reportedPaid }, St::ended },
        { "the screen gone while the session's end is settled, withdrawn", { raise, answered, due, sessionEnd, { E::screenGone }, pending, confirmed },
            { reportedExpired }, St::ended },
        { "the screen gone while the session's end waits, then paid", { raise, answered, sessionEnd, refused, { E::screenGone }, due, finalPaid },
            { reportedPaid }, St::ended },
        { "the window closed with nothing raised", { windowClosed, refused, closeDue }, { S::TXN_UPI_CANCELLED_CODE + " " }, St::ended },
        // Once the customer's withdrawal has not gone through, the customer goes on in the checkout: only a
        // payment (or an outcome that cannot be learnt) is the checkout's result then.
        { "the customer's refused withdrawal followed, declined", { raise, answered, cancel, refused, closeDue, due, pending, due, finalDeclined },
            {}, St::ended },
        { "the customer's refused withdrawal followed, no request", { raise, answered, cancel, refused, closeDue, due, noRequest },
            {}, St::ended },
        // A window closed during the customer's withdrawal, or while the screen says it did not go through,
        // ends the checkout as a close on the collect screen does: settled to an outcome, reported.
        { "the window closed during the customer's withdrawal, refused, then withdrawn", { raise, answered, cancel, windowClosed, refused, closeDue, due, pending, confirmed },
            { reportedCancelled }, St::ended },
        { "the window closed after the customer's withdrawal was refused, then declined", { raise, answered, cancel, refused, windowClosed, closeDue, refused, due, finalDeclined },
            { S::TXN_UPI_CANCELLED_CODE + " {declined}" }, St::ended },
        { "the window closed on a standing request, its withdrawal refused, then paid", { raise, answered, windowClosed, refused, closeDue, due, finalPaid },
            { reportedPaid }, St::ended },
        { "the window closed during the customer's withdrawal, every withdrawal refused until the bound",
            { raise, answered, cancel, windowClosed, refused, due, pending, refused, due, pending, refused, due, pending, bound },
            { S::TXN_ERROR_SERVER_ERROR_CODE + " " + Life::unknownOutcome }, St::ended },
        // Another road paid while the customer's withdrawal is out: refused, it is sent once more.
        { "another road pays while the customer's withdrawal is out, refused", { raise, answered, cancel, due, checkoutClosed, refused, due, finalPaid, bound },
            {}, St::ended },
    };

    // Follows what is reported over a whole sequence, including events that come too late. With {
    // raise, answered, due, cancel, finalPaid, confirmed } the life goes through raising, live and
    // withdrawing; the poll's success then ends it with the paid report, and the withdrawal
    // confirmed afterwards adds nothing.
    TEST(UPICollectLifeTest, EventOrdersEndInTheirOneReport)
    {
        for (const auto& order : orders) {
            Life life;
            std::vector<std::string> reports;
            for (const auto& input : order.events) {
                // Other actions are passed over, so an order fixes which results are heard but not
                // when timers are armed or the screen closes; the table covers those.
                for (const auto& action : life.handle(input).actions) {
                    if (action.what == Life::Do::report)
                        reports.push_back(action.code + " " + action.text);
                }
            }
            // Comparing the whole list makes a missing, extra or misplaced report fail.
            EXPECT_EQ(reports, order.reports) << order.name;
            // The names are compared instead of the enumerators so that a failure prints a
            // readable state.
            EXPECT_EQ(nameOf(life.state()), nameOf(order.last)) << order.name;
        }
    }

    // Withdrawals at the session's end are repeated only up to Life::endWithdrawals; after that
    // the life just keeps polling for an outcome. Ten rounds of refusals are far more than the
    // limit needs: with one withdrawal at the start and one more per round, an unlimited life
    // could reach 11.
    TEST(UPICollectLifeTest, AtTheSessionsEndTheWithdrawalIsSentThreeTimesAtMost)
    {
        Life life;
        for (const auto& input : { raise, answered, due, sessionEnd })
            life.handle(input);
        // Starts at one because the session's end has already sent the first withdrawal, and the
        // loop above throws its actions away.
        int withdrawals = 1;
        for (int round = 0; round < 10; ++round) {
            // The order within a round matters. The refusal moves the life to waitingAtEnd, the
            // due event sends a poll if none is out, and the pending reply is what sets off the
            // next withdrawal while any are left.
            for (const auto& input : { refused, due, pending }) {
                for (const auto& action : life.handle(input).actions)
                    withdrawals += action.what == Life::Do::sendWithdrawal ? 1 : 0;
            }
        }
        EXPECT_EQ(withdrawals, Life::endWithdrawals);
        // Using up the withdrawals does not end the life: it still waits, and a later payment or
        // the bound decides.
        EXPECT_EQ(nameOf(life.state()), "waitingAtEnd");
    }

    // The counter is 0 until polling begins, 1 once the request is live and 2 after one failed
    // poll. It therefore runs one ahead of the failures, which matters to anyone changing the
    // limit of three.
    TEST(UPICollectLifeTest, TheFailedPollCounterStartsAtOneWithThePolls)
    {
        Life life;
        EXPECT_EQ(life.exceptionCount(), 0);
        life.handle(raise);
        // Losing the collect answer is no failed poll. It takes the life live like an accepted
        // request, and the counter moves to 1 for that reason alone.
        life.handle(lost);
        EXPECT_EQ(life.exceptionCount(), 1);
        life.handle(due);
        life.handle(failed);
        EXPECT_EQ(life.exceptionCount(), 2);
    }

} // namespace
} // namespace tarnwick
