/*
 * Filters a text field's edit actions by comparing the action's name with the selectors of one of
 * two lists. The setters keep the lists exclusive, which lets the check simply try them in turn.
 */
#include "checkout/kit/TextField.h"

#include <algorithm>

namespace tarnwick {

TextField::TextField(platform::Rect frame)
    : platform::TextField(frame)
{
}

void TextField::setAllowedActions(std::vector<ResponderStandardEditActions> actions)
{
    allowedActions_ = std::move(actions);
    // Assigning an empty list lifts this restriction only and leaves the other list as it was.
    if (!allowedActions_.empty())
        notAllowedActions_.clear();
}

void TextField::setNotAllowedActions(std::vector<ResponderStandardEditActions> actions)
{
    notAllowedActions_ = std::move(actions);
    if (!notAllowedActions_.empty())
        allowedActions_.clear();
}

bool TextField::canPerformAction(const std::string& action, const void* sender) const
{
    // An empty list means no restriction, not that everything is refused.
    if (!allowedActions_.empty())
        return lists(allowedActions_, action);
    if (!notAllowedActions_.empty())
        return !lists(notAllowedActions_, action);
    return platform::TextField::canPerformAction(action, sender);
}

bool TextField::lists(const std::vector<ResponderStandardEditActions>& actions, const std::string& action)
{
    return std::any_of(actions.begin(), actions.end(), [&](ResponderStandardEditActions listed) { return action == selector(listed); });
}

} // namespace tarnwick
