/*
 * Drives the application from outside: points in a view become points in its window and go to
 * xdotool, whose events come back through the display to this process's Qt event loop. That loop
 * stands still while xdotool runs, so the application reacts when waitFor() or settle() runs it.
 * key() does so itself and drag() between its moves; after click() it is left to the caller.
 */
#include "DesktopSession.h"

#include "KeyReleases.h"

#include "platform/ui/View.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QProcess>
#include <QWidget>
#include <chrono>
#include <cmath>

namespace tarnwick::desktop {

namespace {
    constexpr int dragSteps = 10;

    std::optional<std::string>& missing()
    {
        static std::optional<std::string> why;
        return why;
    }

    std::string number(double value) { return std::to_string(std::lround(value)); }
}

void DesktopSession::displayStarted() { missing().reset(); }

void DesktopSession::displayMissing(std::string why) { missing() = std::move(why); }

const std::optional<std::string>& DesktopSession::missingDisplay() { return missing(); }

std::optional<std::string> DesktopSession::xdotool(const std::vector<std::string>& args)
{
    QStringList arguments;
    for (const auto& arg : args)
        arguments << QString::fromStdString(arg);
    QProcess process;
    process.start("xdotool", arguments);
    // A program that could not be started fails here too, so callers cannot tell it from a failed
    // command.
    if (!process.waitForFinished(10'000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return std::nullopt;
    return process.readAllStandardOutput().trimmed().toStdString();
}

std::string DesktopSession::windowOf(const platform::View& view)
{
    return std::to_string(view.widget()->window()->winId());
}

platform::Point DesktopSession::inWindow(const platform::View& view, platform::Point at)
{
    const QPointF point = view.widget()->mapTo(view.widget()->window(), QPointF(at.x, at.y));
    return { point.x(), point.y() };
}

void DesktopSession::click(const platform::View& view)
{
    const auto at = inWindow(view, { view.bounds().midX(), view.bounds().midY() });
    xdotool({ "mousemove", "--window", windowOf(view), number(at.x), number(at.y), "click", "1" });
}

void DesktopSession::drag(const platform::View& view, double dx, double dy)
{
    const auto at = inWindow(view, { view.bounds().midX(), view.bounds().midY() });
    const std::string window = windowOf(view);
    xdotool({ "mousemove", "--window", window, number(at.x), number(at.y), "mousedown", "1" });
    for (int step = 1; step <= dragSteps; ++step) {
        // With dy = -60 the moves go to -6, -12 and on to -60, each reckoned from the start so
        // that rounding does not add up.
        const double part = double(step) / dragSteps;
        xdotool({ "mousemove", "--window", window, number(at.x + dx * part), number(at.y + dy * part) });
        settle(0.02);
    }
    xdotool({ "mouseup", "1" });
}

void DesktopSession::key(const std::string& name)
{
    // Made before the key is sent, so that its filter is in place when the release is handled.
    // Modifiers are not counted: shift+Tab gives one.
    KeyReleases releases;
    xdotool({ "key", "--clearmodifiers", name });
    releases.waitFor(1);
}

bool DesktopSession::waitFor(const std::function<bool()>& done, double seconds)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done() && std::chrono::steady_clock::now() < deadline)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // Asked once more, as the last pass may have made it true after the deadline; `done` must bear
    // repeated calls.
    return done();
}

void DesktopSession::settle(double seconds)
{
    waitFor([] { return false; }, seconds);
}

} // namespace tarnwick::desktop
