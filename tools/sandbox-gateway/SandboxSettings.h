#pragma once

#include <optional>
#include <string>

namespace tarnwick::sandbox {

// How a sandbox gateway starts.
struct SandboxSettings {
    bool https = true; // HTTPS with a generated CA, or plain HTTP
    int port = 0; // 0: any free port
    // A profile file, or the name of one shipped with the sandbox ("coupons"); empty: "default".
    std::string profilePath;
    std::optional<std::string> salt; // replaces the profile's salt
    std::string caOutPath; // HTTPS only: where the CA certificate (PEM) is written; empty: nowhere
};

} // namespace tarnwick::sandbox
