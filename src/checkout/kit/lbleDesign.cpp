/*
 * Builds a label from scene settings, then replaces its text colour.
 */
#include "checkout/kit/lbleDesign.h"

#include "checkout/kit/StyledColors.h"

namespace tarnwick {

lbleDesign::lbleDesign(const StoryboardDecoder<platform::Label>& decode)
{
    decode(*this);
    setTextColor(StyledColors::purple);
}

} // namespace tarnwick
