#pragma once

#include "platform/ui/TextField.h"

#include <string>

namespace tarnwick {

// A text field that never offers select, select all, cut, copy, paste or delete.
class CustomUITextField : public platform::TextField {
public:
    explicit CustomUITextField(platform::Rect frame = {});

    bool canPerformAction(const std::string& action, const void* sender) const override;
};

} // namespace tarnwick
