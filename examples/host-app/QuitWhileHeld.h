#pragma once

#include <QTimer>

#include <string>

namespace tarnwick::sandbox {
class SandboxGateway;
}

namespace tarnwick::demo {

// Has the sandbox hold the first request to a path unanswered and quits the application as soon as that
// request is out, so a run shows whether the application ends cleanly with a request of the checkout
// under way. The hold ends when the sandbox stops.
class QuitWhileHeld {
public:
    // Longer than any run: the hold lasts until the sandbox stops.
    static constexpr double holdSeconds = 24 * 60 * 60;

    QuitWhileHeld(sandbox::SandboxGateway& gateway, std::string path);

private:
    void look();

    sandbox::SandboxGateway& gateway_;
    std::string path_;
    QTimer clock_;
};

} // namespace tarnwick::demo
