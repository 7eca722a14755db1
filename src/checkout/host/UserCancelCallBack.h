#pragma once

#include <string>

namespace tarnwick {

// The receiver of the gateway's answer to a cancellation (the checkout's root controller).
// Called once per cancellation, on the main thread.
class UserCancelCallBack {
public:
    virtual ~UserCancelCallBack() = default;
    // `data`: the reply as pretty JSON text, "Error occuerd" for an unusable reply, or the transport
    // failure's description; `status`: the status that was sent.
    virtual void userCancelCallback(const std::string& data, const std::string& status) = 0;
};

} // namespace tarnwick
