#pragma once

#include "platform/ui/ViewController.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tarnwick::platform {

class AlertAction;
class Button;
class Label;

enum class AlertControllerStyle { alert, actionSheet };

// A message with buttons, presented over full screen over its presenter (which stays on screen and hears
// nothing): a centred box on a dimmed backdrop, which assistive technologies read as an alert named by
// the title and described by the message. A tap on an action dismisses the alert, then runs the
// action's handler.
class AlertController : public ViewController {
public:
    AlertController(std::optional<std::string> title, std::optional<std::string> message,
        AlertControllerStyle style = AlertControllerStyle::alert);
    ~AlertController() override;

    const std::optional<std::string>& alertTitle() const;
    const std::optional<std::string>& message() const;
    AlertControllerStyle preferredStyle() const;

    void addAction(std::shared_ptr<AlertAction> action);
    // In the order added.
    const std::vector<std::shared_ptr<AlertAction>>& actions() const;

    // What a tap on the button of the first enabled action with this title does; false when there is none.
    bool tapAction(const std::string& title);
    // Escape answers with the first enabled cancel-style action; false when there is none.
    bool accessibilityPerformEscape() override;
    // The keyboard starts on the button of that action, so that Enter pressed on reflex takes the road
    // Escape takes; on the first button when there is none.
    std::shared_ptr<View> preferredFocusedView() const override;

protected:
    void loadView() override;
    void layoutChildViews() override;

private:
    void tap(const std::shared_ptr<AlertAction>& action);
    std::vector<std::shared_ptr<AlertAction>>::const_iterator cancelAction() const;
    void showActions();

    std::optional<std::string> title_;
    std::optional<std::string> message_;
    AlertControllerStyle style_;
    std::vector<std::shared_ptr<AlertAction>> actions_;
    std::shared_ptr<View> box_;
    std::shared_ptr<Label> titleLabel_;
    std::shared_ptr<Label> messageLabel_;
    std::vector<std::shared_ptr<Button>> buttons_;
};

} // namespace tarnwick::platform
