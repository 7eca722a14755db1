/*
 * Builds a view from scene settings, then replaces its background colour.
 */
#include "checkout/kit/viewDesign.h"

#include "checkout/kit/StyledColors.h"

namespace tarnwick {

viewDesign::viewDesign(const StoryboardDecoder<platform::View>& decode)
{
    decode(*this);
    setBackgroundColor(StyledColors::purple);
}

} // namespace tarnwick
