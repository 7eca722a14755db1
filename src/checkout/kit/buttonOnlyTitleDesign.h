#pragma once

#include "checkout/kit/StoryboardDecoder.h"
#include "platform/ui/Button.h"

namespace tarnwick {

// A scene's title-only button: white background, purple (#6A3190) normal-state title.
class buttonOnlyTitleDesign : public platform::Button {
public:
    explicit buttonOnlyTitleDesign(const StoryboardDecoder<platform::Button>& decode);
};

} // namespace tarnwick
