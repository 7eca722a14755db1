// The desktop tests run on a display of their own: a virtual X server started here, before the
// application, with real pointer and key events sent to it. Without Xvfb every test skips, saying why.
#include "DesktopSession.h"
#include "VirtualDisplay.h"

#include <QApplication>
#include <cstdlib>
#include <cstring>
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
}

int main(int argc, char** argv)
{
    tarnwick::desktop::VirtualDisplay display;
    std::string why = "the tests were only listed";
    const bool started = !listingOnly(argc, argv)
        && display.start(tarnwick::desktop::DesktopSession::screenWidth, tarnwick::desktop::DesktopSession::screenHeight, why);
    if (started) {
        setenv("DISPLAY", display.name().c_str(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        tarnwick::desktop::DesktopSession::displayStarted();
    } else {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        tarnwick::desktop::DesktopSession::displayMissing(why);
    }
    setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
