#pragma once

#include "paywithtarnwick/PayWithTarnwickCallback.h"

#include <functional>
#include <ostream>

namespace tarnwick::demo {

// The host's callback: writes each result as one JSON line, then hands it on.
class ResultPrinter : public PayWithTarnwickCallback {
public:
    ResultPrinter(std::ostream& out, std::function<void(const platform::Json&)> finished);

    void KovCallback(const platform::Json& data) override;

private:
    std::ostream& out_;
    std::function<void(const platform::Json&)> finished_;
};

} // namespace tarnwick::demo
