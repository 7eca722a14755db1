#pragma once

#include "paywithtarnwick/PayWithTarnwickCallback.h"

#include <functional>
#include <ostream>

namespace tarnwick::demo {

// The host's callback: writes each result as one JSON line and says that the checkout is over.
class ResultPrinter : public PayWithTarnwickCallback {
public:
    ResultPrinter(std::ostream& out, std::function<void()> finished);

    void KovCallback(const platform::Json& data) override;

private:
    std::ostream& out_;
    std::function<void()> finished_;
};

} // namespace tarnwick::demo
