/*
 * Runs main-queue work and timers through the `TeardownAnchor`, so that they end with it, and
 * background work on Qt's global thread pool.
 */
#include "platform/dispatch/QtDispatcher.h"

#include "platform/dispatch/TeardownAnchor.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QThread>
#include <QThreadPool>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace tarnwick::platform {

namespace {
bool onMainThread()
{
    auto* app = QCoreApplication::instance();
    return app != nullptr && QThread::currentThread() == app->thread();
}
} // namespace

void QtDispatcher::postMain(Task task)
{
    TeardownAnchor::post(std::move(task));
}

void QtDispatcher::postMainAfter(double seconds, Task task)
{
    // Rounded up so that a task does not run early: 0.0004 s waits 1 ms, and a negative delay
    // waits 0.
    const int ms = static_cast<int>(std::ceil(std::max(0.0, seconds) * 1000.0));
    auto start = [ms, task = std::move(task)]() mutable {
        // With the anchor as context, the task runs on the main thread and is dropped if the
        // anchor goes first.
        if (auto* anchor = TeardownAnchor::object())
            QTimer::singleShot(ms, Qt::PreciseTimer, anchor, std::move(task));
    };
    if (onMainThread()) {
        start();
    } else {
        // The timer is started on the main thread, so from elsewhere the delay counts from when
        // this hop runs.
        postMain(std::move(start));
    }
}

void QtDispatcher::postBackground(Task task)
{
    QThreadPool::globalInstance()->start(std::move(task));
}

double QtDispatcher::now() const
{
    return static_cast<double>(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
}

} // namespace tarnwick::platform
