#pragma once

#include "checkout/kit/StoryboardDecoder.h"
#include "platform/ui/Button.h"

namespace tarnwick {

// A scene's green button: background #A2CD3A, white normal-state title, whatever the scene set.
class buttonDesign : public platform::Button {
public:
    explicit buttonDesign(const StoryboardDecoder<platform::Button>& decode);
};

} // namespace tarnwick
