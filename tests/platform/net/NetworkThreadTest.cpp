/*
 * Checks on which threads a NetworkThread runs the work it is given and the completion that takes
 * the outcome. The work gets a context object and a report; calling the report sends the outcome
 * back to the main thread, where the completion runs once an event loop turns. Both tests
 * therefore spin a local loop, with a timer of 30 seconds that ends the wait if nothing happens.
 * The second test destroys the network while a completion is still waiting.
 */
#include "platform/net/NetworkThread.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <optional>

using namespace tarnwick::platform;

namespace {

QThread* mainThread() { return QCoreApplication::instance()->thread(); }

TEST(NetworkThread, WorkRunsOffTheMainThreadAndItsOutcomeComesBackToIt)
{
    NetworkThread network;
    std::optional<HttpResponse> outcome;
    QThread* workedOn = nullptr;
    QThread* doneOn = nullptr;
    QEventLoop loop;
    QTimer::singleShot(30000, &loop, &QEventLoop::quit); // a guard: the test fails without an outcome

    // The plain variables need no lock: the work writes workedOn before it reports, and the main
    // thread reads it only after the completion has quit the loop.
    network.run(
        [&](HttpResponse response) {
            doneOn = QThread::currentThread();
            outcome = std::move(response);
            loop.quit();
        },
        [&workedOn](QObject& context, NetworkThread::Report report) {
            workedOn = context.thread();
            report(HttpResponse::answer(200, "{}"));
        });
    EXPECT_FALSE(outcome) << "never inside the call";
    loop.exec();

    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->body, "{}");
    EXPECT_NE(workedOn, mainThread());
    EXPECT_EQ(doneOn, mainThread());
}

// Ending first, it drops the completions still waiting on the main thread, unrun, and the work's objects
// end on the network thread.
TEST(NetworkThread, EndingFirstDropsWhatIsUnderWayWhereItLives)
{
    struct Sentinel {
        ~Sentinel() { *droppedOn = QThread::currentThread(); }
        QThread** droppedOn;
    };
    QThread* completionDroppedOn = nullptr;
    QThread* objectEndedOn = nullptr;
    bool ran = false;
    std::atomic<bool> workStarted = false;
    {
        NetworkThread network;
        auto sentinel = std::make_shared<Sentinel>(Sentinel { &completionDroppedOn });
        // The work never calls its report, so no outcome exists and the completion is still
        // waiting when the network ends.
        network.run([&ran, sentinel](HttpResponse) { ran = true; },
            [&](QObject& context, NetworkThread::Report) {
                // As a child of the context, this object is deleted along with it, and the lambda,
                // connected without a receiver, runs directly on the deleting thread.
                auto* held = new QObject(&context);
                QObject::connect(held, &QObject::destroyed, [&objectEndedOn] { objectEndedOn = QThread::currentThread(); });
                workStarted = true;
            });
        sentinel.reset();
        QEventLoop loop;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            // Atomic, because the network thread sets it while this timer polls it on the main
            // thread.
            if (workStarted)
                loop.quit();
        });
        poll.start(10);
        QTimer::singleShot(30000, &loop, &QEventLoop::quit);
        loop.exec();
        ASSERT_TRUE(workStarted);
    }

    EXPECT_FALSE(ran);
    EXPECT_EQ(completionDroppedOn, mainThread());
    ASSERT_NE(objectEndedOn, nullptr);
    EXPECT_NE(objectEndedOn, mainThread());
}

} // namespace
