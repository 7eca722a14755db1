#pragma once

#include <QCoreApplication>
#include <QEventLoop>

#include <chrono>
#include <functional>

namespace tarnwick {

// How long an end-to-end test waits for what it expects. A wait ends as soon as its event comes, so
// only a failing test waits this long; it is long enough for a machine under heavy load, a sanitizer
// build, and a web engine starting up.
inline constexpr double e2ePatienceSeconds = 120;

// Runs the Qt event loop until `done` says so or `seconds` pass; what `done` says at the end.
inline bool waitFor(const std::function<bool()>& done, double seconds = e2ePatienceSeconds)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done() && std::chrono::steady_clock::now() < deadline)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

} // namespace tarnwick
