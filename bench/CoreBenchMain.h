#pragma once

// The main() of a benchmark program: the application, then every benchmark the command line asks for.
#include <QCoreApplication>
#include <benchmark/benchmark.h>

namespace tarnwick::bench {

template <class Application> int runBenchmarks(int argc, char** argv)
{
    Application app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// For a program that opens no screen.
inline int runCoreBenchmarks(int argc, char** argv) { return runBenchmarks<QCoreApplication>(argc, argv); }

} // namespace tarnwick::bench
