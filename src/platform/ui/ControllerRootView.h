#pragma once

#include "platform/ui/View.h"

#include <memory>

namespace tarnwick::platform {

class ViewController;

// The root view of every view controller: tells its controller of layout passes and of touches that no
// control took (internal to the platform layer).
class ControllerRootView final : public View {
public:
    ControllerRootView(Rect frame, std::weak_ptr<ViewController> owner);

    void layoutSubviews() override;
    void touchesBegan() override;

private:
    std::weak_ptr<ViewController> owner_;
};

} // namespace tarnwick::platform
