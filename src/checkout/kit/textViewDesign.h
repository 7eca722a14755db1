#pragma once

#include "checkout/kit/StoryboardDecoder.h"
#include "platform/ui/TextView.h"

namespace tarnwick {

// A scene's light-grey (#BDBDBD) text view.
class textViewDesign : public platform::TextView {
public:
    explicit textViewDesign(const StoryboardDecoder<platform::TextView>& decode);
};

} // namespace tarnwick
