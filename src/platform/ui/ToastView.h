#pragma once

#include "platform/ui/View.h"

#include <memory>
#include <optional>
#include <string>

namespace tarnwick::platform {

class Label;

// The box a toast shows: white text, an optional bold title above it, on a dark rounded background.
// A tap on it takes it away. Assistive technologies are alerted with its words when it shows.
class ToastView : public View {
public:
    ToastView(std::string message, std::optional<std::string> title, Size maximum);

    const std::string& message() const;
    const std::optional<std::string>& title() const;

    void dismiss();
    void touchesBegan() override;

private:
    std::string message_;
    std::optional<std::string> title_;
    std::shared_ptr<Label> titleLabel_;
    std::shared_ptr<Label> messageLabel_;
};

} // namespace tarnwick::platform
