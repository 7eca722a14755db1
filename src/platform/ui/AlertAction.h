#pragma once

#include <functional>
#include <memory>
#include <string>

namespace tarnwick::platform {

enum class AlertActionStyle { defaultStyle, cancel, destructive };

// A button of an alert: its title, its style and what it does once the alert has gone.
class AlertAction {
public:
    using Handler = std::function<void(AlertAction& action)>;

    AlertAction(std::string title, AlertActionStyle style, Handler handler = {});

    const std::string& title() const;
    AlertActionStyle style() const;
    bool isEnabled() const;
    void setEnabled(bool enabled);

    // Runs the handler, if any (the alert calls it after dismissing itself).
    void perform();

private:
    std::string title_;
    AlertActionStyle style_;
    Handler handler_;
    bool enabled_ = true;
};

} // namespace tarnwick::platform
