/*
 * Stores a number and an active flag, and passes itself to the handler after each setter call,
 * even when the value stays the same.
 */
#include "platform/ui/LayoutConstraint.h"

namespace tarnwick::platform {

LayoutConstraint::LayoutConstraint(double constant, std::string identifier)
    : constant_(constant)
    , identifier_(std::move(identifier))
{
}

void LayoutConstraint::setConstant(double constant)
{
    constant_ = constant;
    changed();
}

void LayoutConstraint::setActive(bool active)
{
    active_ = active;
    changed();
}

void LayoutConstraint::changed()
{
    if (handler_)
        handler_(*this);
}

} // namespace tarnwick::platform
