/*
 * Holds one alert button's title, style, enabled flag and handler; perform leaves checking the
 * flag to its caller.
 */
#include "platform/ui/AlertAction.h"

namespace tarnwick::platform {

AlertAction::AlertAction(std::string title, AlertActionStyle style, Handler handler)
    : title_(std::move(title))
    , style_(style)
    , handler_(std::move(handler))
{
}

const std::string& AlertAction::title() const
{
    return title_;
}

AlertActionStyle AlertAction::style() const
{
    return style_;
}

bool AlertAction::isEnabled() const
{
    return enabled_;
}

void AlertAction::setEnabled(bool enabled)
{
    enabled_ = enabled;
}

void AlertAction::perform()
{
    if (handler_) {
        // The copy keeps the callable alive if the handler causes this action to be destroyed.
        const auto handler = handler_;
        handler(*this);
    }
}

} // namespace tarnwick::platform
