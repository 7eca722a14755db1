// The desktop tests run on a display of their own: a virtual X server started here, before the
// application, with real pointer and key events sent to it. They also get the accessibility bus a screen
// reader's user has, with a listener on it from the start (Qt's bridge then passes every key on late,
// without its time and now and then without its repeat mark), unless TARNWICK_DESKTOP_SCREEN_READER=0.
// Without Xvfb, or without the buses asked for, every test skips, saying why.
#include "AccessibilityBus.h"
#include "DesktopSession.h"
#include "ScreenReaderListener.h"
#include "VirtualDisplay.h"

#include <QApplication>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <gtest/gtest.h>

namespace {
bool listingOnly(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--gtest_list_tests") == 0)
            return true;
    }
    return false;
}

bool asScreenReaderUser()
{
    const char* wanted = std::getenv("TARNWICK_DESKTOP_SCREEN_READER");
    return !wanted || std::strcmp(wanted, "0") != 0;
}

// Starts the display and the buses, pointing this process at them; why the tests cannot run, if not.
std::optional<std::string> startDesktop(tarnwick::desktop::VirtualDisplay& display, tarnwick::desktop::AccessibilityBus& bus)
{
    using tarnwick::desktop::DesktopSession;
    std::string why;
    if (!display.start(DesktopSession::screenWidth, DesktopSession::screenHeight, why))
        return "no virtual display: " + why;
    setenv("DISPLAY", display.name().c_str(), 1);
    if (asScreenReaderUser() && !bus.start(why))
        return "no accessibility bus: " + why;
    return std::nullopt;
}
}

int main(int argc, char** argv)
{
    tarnwick::desktop::VirtualDisplay display;
    tarnwick::desktop::AccessibilityBus bus;
    const auto why = listingOnly(argc, argv) ? std::optional<std::string>("the tests were only listed") : startDesktop(display, bus);
    if (why) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        tarnwick::desktop::DesktopSession::displayMissing(*why);
    } else {
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        tarnwick::desktop::DesktopSession::displayStarted();
    }
    setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    tarnwick::desktop::ScreenReaderListener listener;
    if (std::string unheard; !why && asScreenReaderUser() && !listener.start(bus.address(), unheard))
        tarnwick::desktop::DesktopSession::displayMissing("no screen reader's listener: " + unheard);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
