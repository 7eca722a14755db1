/*
 * Runs a helper program with posix_spawn and hears it through a pipe. start() keeps the reading
 * end and the pid, firstLine() reads from that pipe, and then finished() reaps a program that ends
 * by itself or stop() ends a lasting one with its group. A pid_ of -1 means nothing to signal or
 * reap, so stop() may be called again.
 */
#include "ChildProcess.h"

#include <csignal>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace tarnwick::desktop {

ChildProcess::~ChildProcess() { stop(); }

void ChildProcess::stop()
{
    if (report_ >= 0)
        close(report_);
    report_ = -1;
    if (pid_ > 0) {
        // The group: what the program started in turn (a bus's activated services) goes with it, and
        // what outlives the program's own end is not waited for.
        kill(-pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
        kill(-pid_, SIGKILL);
    }
    pid_ = -1;
}

bool ChildProcess::start(std::vector<std::string> args, int reportFd, std::string& why)
{
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) {
        why = "no pipe to hear " + args.front();
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], reportFd);
    if (reportFd != STDOUT_FILENO)
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    // Group 0 makes the child's own pid its group id, which lets stop() reach the group as -pid_.
    posix_spawnattr_setpgroup(&attributes, 0);
    std::vector<char*> argv;
    for (auto& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    const int spawned = posix_spawnp(&pid_, argv.front(), &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    // Our copy of the writing end has to go, or firstLine() would see no end of file when the
    // child closes its own.
    close(pipeFds[1]);
    if (spawned != 0) {
        close(pipeFds[0]);
        pid_ = -1;
        why = args.front() + " could not be run: " + std::strerror(spawned);
        return false;
    }
    report_ = pipeFds[0];
    return true;
}

std::string ChildProcess::firstLine(int milliseconds)
{
    std::string line;
    pollfd waiting { report_, POLLIN, 0 };
    while (poll(&waiting, 1, milliseconds) > 0) {
        char chunk[64];
        const ssize_t got = read(report_, chunk, sizeof chunk);
        if (got <= 0)
            return line;
        line.append(chunk, std::size_t(got));
        if (const auto end = line.find('\n'); end != std::string::npos)
            return line.substr(0, end);
    }
    // A timeout also drops any part of a line already read.
    return {};
}

bool ChildProcess::finished()
{
    int status = 0;
    const bool waited = pid_ > 0 && waitpid(pid_, &status, 0) == pid_;
    // Once reaped, the pid may be reused: forgotten here, it is not signalled by a later stop().
    pid_ = -1;
    return waited && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace tarnwick::desktop
