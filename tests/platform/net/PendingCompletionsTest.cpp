#include "platform/net/PendingCompletions.h"

#include <QCoreApplication>
#include <QThread>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <thread>

using namespace tarnwick::platform;

namespace {

QThread* mainThread() { return QCoreApplication::instance()->thread(); }

// Runs what is queued for the main thread.
void drainMainQueue()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

TEST(PendingCompletions, AnOutcomeReportedOnAnotherThreadCompletesOnTheMainThreadOnce)
{
    auto completions = std::make_shared<PendingCompletions>();
    std::optional<HttpResponse> outcome;
    QThread* doneOn = nullptr;
    int runs = 0;
    auto report = completions->keep([&](HttpResponse response) {
        ++runs;
        doneOn = QThread::currentThread();
        outcome = std::move(response);
    });

    std::thread([&report] { report(HttpResponse::answer(200, "{}")); }).join();
    EXPECT_FALSE(outcome) << "never inside the report";
    drainMainQueue();

    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->body, "{}");
    EXPECT_EQ(doneOn, mainThread());
    EXPECT_EQ(runs, 1);
}

// Dropped, wherever that happens, no completion runs, not even one whose outcome was already on its way
// to the main thread, and one kept later is dropped at once; the completions end on the main thread.
TEST(PendingCompletions, DroppedCompletionsNeverRunAndEndOnTheMainThread)
{
    struct Sentinel {
        ~Sentinel() { *endedOn = QThread::currentThread(); }
        QThread** endedOn;
    };
    for (const bool droppedOnMainThread : { true, false }) {
        auto completions = std::make_shared<PendingCompletions>();
        QThread* endedOn = nullptr;
        bool ran = false;
        auto sentinel = std::make_shared<Sentinel>(Sentinel { &endedOn });
        auto queued = completions->keep([&ran, sentinel](HttpResponse) { ran = true; });
        auto waiting = completions->keep([&ran](HttpResponse) { ran = true; });
        sentinel.reset();
        queued(HttpResponse::answer(200, "{}"));

        if (droppedOnMainThread)
            completions->dropAll();
        else
            std::thread([&completions] { completions->dropAll(); }).join();
        auto late = completions->keep([&ran](HttpResponse) { ran = true; });
        waiting(HttpResponse::timedOut());
        late(HttpResponse::timedOut());
        drainMainQueue();

        EXPECT_FALSE(ran) << droppedOnMainThread;
        EXPECT_EQ(endedOn, mainThread()) << droppedOnMainThread;
    }
}

// A drop on another thread while a completion runs returns only once it ended, so that none runs after
// the transport ended.
TEST(PendingCompletions, ADropOnAnotherThreadReturnsOnceTheCompletionRunningEnded)
{
    auto completions = std::make_shared<PendingCompletions>();
    std::atomic<bool> dropping = false;
    std::atomic<bool> dropped = false;
    bool droppedWhileRunning = false;
    std::thread dropper;
    auto report = completions->keep([&](HttpResponse) {
        dropper = std::thread([&] {
            dropping = true;
            completions->dropAll();
            dropped = true;
        });
        while (!dropping)
            std::this_thread::yield();
        const auto patience = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
        while (!dropped && std::chrono::steady_clock::now() < patience)
            std::this_thread::yield();
        droppedWhileRunning = dropped;
    });
    report(HttpResponse::answer(200, "{}"));
    drainMainQueue();
    dropper.join();
    drainMainQueue();

    EXPECT_FALSE(droppedWhileRunning);
}

} // namespace
