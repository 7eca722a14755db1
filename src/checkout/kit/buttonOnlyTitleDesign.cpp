/*
 * Builds a button from scene settings, then gives it a plain coloured title.
 */
#include "checkout/kit/buttonOnlyTitleDesign.h"

#include "checkout/kit/StyledColors.h"

namespace tarnwick {

buttonOnlyTitleDesign::buttonOnlyTitleDesign(const StoryboardDecoder<platform::Button>& decode)
{
    // `decode` must hold a callable; an empty `std::function` throws here.
    decode(*this);
    setBackgroundColor(platform::Color::white());
    setTitleColor(StyledColors::purple, platform::ControlState::normal);
}

} // namespace tarnwick
