#include "QuitWhileHeld.h"

#include "SandboxGateway.h"

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <iostream>

namespace tarnwick::demo {

namespace {
    constexpr auto lookInterval = std::chrono::milliseconds(50);
}

QuitWhileHeld::QuitWhileHeld(sandbox::SandboxGateway& gateway, std::string path)
    : gateway_(gateway)
    , path_(std::move(path))
{
    gateway_.scriptFault(path_, sandbox::Fault { sandbox::Fault::Kind::Delay, holdSeconds });
    QObject::connect(&clock_, &QTimer::timeout, &clock_, [this] { look(); });
    clock_.start(lookInterval);
}

void QuitWhileHeld::look()
{
    const auto received = gateway_.receivedRequests();
    if (std::none_of(received.begin(), received.end(), [this](const auto& request) { return request.path == path_; }))
        return;
    clock_.stop();
    std::cerr << "host-app: quitting while " << path_ << " is held\n";
    // Ends the event loop as a host's own quit does, without asking the windows (the checkout's
    // window would ask its cancel question first).
    QCoreApplication::exit(0);
}

} // namespace tarnwick::demo
