#pragma once

#include "checkout/kit/StoryboardDecoder.h"
#include "platform/ui/TextField.h"

namespace tarnwick {

// A scene's light-grey (#BDBDBD) text field.
class textFiledDesign : public platform::TextField {
public:
    explicit textFiledDesign(const StoryboardDecoder<platform::TextField>& decode);
};

} // namespace tarnwick
