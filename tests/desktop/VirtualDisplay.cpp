#include "VirtualDisplay.h"

#include <csignal>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace tarnwick::desktop {

namespace {
    constexpr int displayFd = 3;
    constexpr int startMilliseconds = 10'000;

    // Reads what the server writes on its display descriptor: the display number and a newline.
    std::string readDisplayNumber(int fd)
    {
        std::string number;
        pollfd waiting { fd, POLLIN, 0 };
        while (poll(&waiting, 1, startMilliseconds) > 0) {
            char chunk[16];
            const ssize_t got = read(fd, chunk, sizeof chunk);
            if (got <= 0)
                break;
            number.append(chunk, std::size_t(got));
            if (number.find('\n') != std::string::npos)
                return number.substr(0, number.find('\n'));
        }
        return {};
    }
}

VirtualDisplay::~VirtualDisplay()
{
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
}

bool VirtualDisplay::start(int width, int height, std::string& why)
{
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        why = "no pipe for the display number";
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The read end may hold the descriptor number the server is told to write to: close it first.
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], displayFd);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    std::vector<std::string> args { "Xvfb", "-displayfd", std::to_string(displayFd), "-screen", "0", screen,
        "-nolisten", "tcp", "-noreset" };
    std::vector<char*> argv;
    for (auto& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    const int spawned = posix_spawnp(&pid_, "Xvfb", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    if (spawned != 0) {
        close(pipeFds[0]);
        pid_ = -1;
        why = std::string("Xvfb could not be run: ") + std::strerror(spawned);
        return false;
    }
    const std::string number = readDisplayNumber(pipeFds[0]);
    close(pipeFds[0]);
    if (number.empty()) {
        why = "Xvfb did not report a display within " + std::to_string(startMilliseconds / 1000) + " s";
        return false;
    }
    name_ = ":" + number;
    return true;
}

} // namespace tarnwick::desktop
