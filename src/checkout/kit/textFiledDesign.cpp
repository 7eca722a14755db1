/*
 * Builds a text field from scene settings, then replaces its text colour last.
 */
#include "checkout/kit/textFiledDesign.h"

#include "checkout/kit/StyledColors.h"

namespace tarnwick {

textFiledDesign::textFiledDesign(const StoryboardDecoder<platform::TextField>& decode)
{
    decode(*this);
    setTextColor(StyledColors::lightGrey);
}

} // namespace tarnwick
