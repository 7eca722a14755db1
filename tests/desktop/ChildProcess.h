#pragma once

#include <string>
#include <vector>

#include <sys/types.h>

namespace tarnwick::desktop {

// A program the desktop tests run beside them (a display server, a message bus), whose first line of
// output on a descriptor of its choosing tells that it is ready. Its standard error is discarded.
// Stopped, with the whole of its process group, when the object goes.
class ChildProcess {
public:
    ChildProcess() = default;
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Runs `args` (the program looked up on PATH unless a path) with the current environment, in a process
    // group of its own, its descriptor `reportFd` (1 for its standard output) writing to us; false, with
    // the reason in `why`, when it cannot be run.
    bool start(std::vector<std::string> args, int reportFd, std::string& why);
    // The first line it writes within `milliseconds`, without the newline (or all it wrote, when it
    // closed the descriptor first); empty when nothing comes.
    std::string firstLine(int milliseconds);
    // Waits for it to end; whether it exited with 0.
    bool finished();
    // Stops it and its process group, if running.
    void stop();

private:
    pid_t pid_ = -1;
    int report_ = -1;
};

} // namespace tarnwick::desktop
