#pragma once

// The start of every benchmark program that opens screens: offscreen unless told otherwise, and the
// settings the web engine needs before the application is made.
#include "CoreBenchMain.h"

#include <QApplication>
#include <QCoreApplication>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <unistd.h>

namespace tarnwick::bench {

inline void prepareScreensEnvironment()
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    if (::geteuid() == 0)
        setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

// A program's main(): the application, then every benchmark the command line asks for.
inline int runScreenBenchmarks(int argc, char** argv)
{
    prepareScreensEnvironment();
    return runBenchmarks<QApplication>(argc, argv);
}

} // namespace tarnwick::bench
