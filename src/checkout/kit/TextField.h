#pragma once

#include "checkout/kit/ResponderStandardEditActions.h"
#include "platform/ui/TextField.h"

#include <string>
#include <vector>

namespace tarnwick {

// A text field whose edit menu offers only the permitted actions, or all but the refused ones.
// At most one of the two lists is non-empty: assigning a non-empty list empties the other.
class TextField : public platform::TextField {
public:
    explicit TextField(platform::Rect frame = {});

    const std::vector<ResponderStandardEditActions>& allowedActions() const { return allowedActions_; }
    void setAllowedActions(std::vector<ResponderStandardEditActions> actions);
    const std::vector<ResponderStandardEditActions>& notAllowedActions() const { return notAllowedActions_; }
    void setNotAllowedActions(std::vector<ResponderStandardEditActions> actions);

    // With permitted actions: exactly those (nothing else, not even actions outside the list's kind).
    // Else with refused actions: every action but those. Else the field's own answer.
    bool canPerformAction(const std::string& action, const void* sender) const override;

private:
    static bool lists(const std::vector<ResponderStandardEditActions>& actions, const std::string& action);

    std::vector<ResponderStandardEditActions> allowedActions_;
    std::vector<ResponderStandardEditActions> notAllowedActions_;
};

} // namespace tarnwick
