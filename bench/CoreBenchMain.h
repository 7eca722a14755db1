#pragma once

// The main() of a benchmark program that opens no screen: a core application, then every benchmark the
// command line asks for.
#include <QCoreApplication>
#include <benchmark/benchmark.h>

namespace tarnwick::bench {

inline int runCoreBenchmarks(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace tarnwick::bench
