#pragma once

#include "checkout/kit/StoryboardDecoder.h"
#include "platform/ui/View.h"

namespace tarnwick {

// A scene's purple (#6A3190) panel.
class viewDesign : public platform::View {
public:
    explicit viewDesign(const StoryboardDecoder<platform::View>& decode);
};

} // namespace tarnwick
