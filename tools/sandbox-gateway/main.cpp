// The sandbox gateway as a program: serves on 127.0.0.1 until interrupted.
#include "SandboxGateway.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>

namespace {

// The only state the handler shares with main; volatile sig_atomic_t is a type a signal handler
// may portably write.
volatile std::sig_atomic_t interrupted = 0;

// Just sets the flag, since stopping the gateway or printing is not safe inside a signal handler.
void onSignal(int) { interrupted = 1; }

void usage()
{
    std::cerr << "usage: sandbox-gateway [--port N] [--https | --http] [--ca-out PATH] [--profile PATH|NAME] "
                 "[--salt TEXT]\n";
}

// Reads the flags into `settings`; false on an unknown flag or a missing value.
bool parse(int argc, char** argv, tarnwick::sandbox::SandboxSettings& settings)
{
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        // A value flag given last, such as a trailing "--port", fails its test and drops to the
        // final else, which rejects it like an unknown flag.
        const bool hasValue = i + 1 < argc;
        if (flag == "--https") {
            settings.https = true;
        } else if (flag == "--http") {
            settings.https = false;
        } else if (flag == "--port" && hasValue) {
            // The pre-increment consumes the value, so the loop does not read it as a flag next.
            // When a flag is repeated, the last one wins.
            settings.port = std::atoi(argv[++i]);
        } else if (flag == "--ca-out" && hasValue) {
            settings.caOutPath = argv[++i];
        } else if (flag == "--profile" && hasValue) {
            settings.profilePath = argv[++i];
        } else if (flag == "--salt" && hasValue) {
            settings.salt = std::string(argv[++i]);
        } else {
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    tarnwick::sandbox::SandboxSettings settings;
    if (!parse(argc, argv, settings)) {
        usage();
        // Exit code 2 means bad arguments, while 1 means the gateway did not start.
        return 2;
    }
    tarnwick::sandbox::SandboxGateway gateway(settings);
    if (!gateway.start()) {
        std::cerr << "sandbox-gateway: cannot start (port in use or CA file not writable)\n";
        return 1;
    }
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    std::cout << "sandbox-gateway listening on " << gateway.baseUrl() << '\n';
    if (settings.https && !settings.caOutPath.empty())
        std::cout << "CA certificate written to " << settings.caOutPath << '\n';
    // Output to a pipe or file is usually buffered, so without the flush a waiting script might
    // not see the address while the program runs.
    std::cout.flush();
    // The main thread only waits here, noticing a signal within about 100 ms, and then stops the
    // gateway in ordinary code.
    while (!interrupted)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    gateway.stop();
    return 0;
}
