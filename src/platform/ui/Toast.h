#pragma once

#include "platform/ui/Geometry.h"

#include <memory>
#include <optional>
#include <string>

namespace tarnwick::platform {

class ToastView;
class View;

enum class ToastPosition { top, center, bottom };

// A short message over a view for a while (3 s at the bottom unless the caller says otherwise), taken
// away by a tap. Toasts are not queued: a new one on a view replaces the one it shows.
class Toast {
public:
    static constexpr double defaultDuration = 3;

    static std::shared_ptr<ToastView> show(View& view, std::string message, double duration = defaultDuration,
        ToastPosition position = ToastPosition::bottom, std::optional<std::string> title = std::nullopt);
    // Centred on `center`, in the view's coordinates.
    static std::shared_ptr<ToastView> show(View& view, std::string message, double duration, Point center,
        std::optional<std::string> title = std::nullopt);
    // Takes away the toast the view shows, if any.
    static void hide(View& view);
    // The toast showing on the view or inside it, if any.
    static std::shared_ptr<ToastView> find(const View& view);

private:
    static std::shared_ptr<ToastView> make(View& view, std::string message, std::optional<std::string> title);
    static void present(View& view, const std::shared_ptr<ToastView>& toast, double duration, Point center);
};

} // namespace tarnwick::platform
