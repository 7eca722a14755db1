#pragma once

namespace tarnwick::sandbox {

class SandboxGateway;

// Session start and cancel: opens a checkout session for a merchant whose hash checks out, and
// closes it again when the customer cancels.
class SessionEndpoints {
public:
    static void install(SandboxGateway& gateway);
};

} // namespace tarnwick::sandbox
