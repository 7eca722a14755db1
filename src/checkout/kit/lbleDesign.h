#pragma once

#include "checkout/kit/StoryboardDecoder.h"
#include "platform/ui/Label.h"

namespace tarnwick {

// A scene's purple (#6A3190) label.
class lbleDesign : public platform::Label {
public:
    explicit lbleDesign(const StoryboardDecoder<platform::Label>& decode);
};

} // namespace tarnwick
