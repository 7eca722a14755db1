/*
 * Builds a text view from scene settings, then replaces its text colour last.
 */
#include "checkout/kit/textViewDesign.h"

#include "checkout/kit/StyledColors.h"

namespace tarnwick {

textViewDesign::textViewDesign(const StoryboardDecoder<platform::TextView>& decode)
{
    decode(*this);
    setTextColor(StyledColors::lightGrey);
}

} // namespace tarnwick
