#pragma once

namespace tarnwick {

// Hears the custom alert's OK: the status its opener gave it.
class CustomAlertViewControllerDelegate {
public:
    virtual ~CustomAlertViewControllerDelegate() = default;
    virtual void discountStatus(bool status) = 0;
};

} // namespace tarnwick
