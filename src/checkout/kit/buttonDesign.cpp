/*
 * Builds a button from scene settings, then fixes its colours.
 */
#include "checkout/kit/buttonDesign.h"

#include "checkout/kit/StyledColors.h"

namespace tarnwick {

buttonDesign::buttonDesign(const StoryboardDecoder<platform::Button>& decode)
{
    // Runs first, so the colours below override the scene's.
    decode(*this);
    setBackgroundColor(StyledColors::green);
    setTitleColor(platform::Color::white(), platform::ControlState::normal);
}

} // namespace tarnwick
