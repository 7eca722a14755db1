#include <QApplication>
#include <QTimer>
#include <cstdlib>
#include <gtest/gtest.h>

// Every test program runs under a QApplication so that widgets, timers and the web engine work;
// offscreen unless the caller chose a platform, and without the browser sandbox (tests run as root).
// The tests run inside the event loop and end it, as a host application's run ends.
int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    int result = 0;
    QTimer::singleShot(0, &app, [&result] {
        result = RUN_ALL_TESTS();
        QCoreApplication::exit(result);
    });
    QApplication::exec();
    return result;
}
