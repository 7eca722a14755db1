#pragma once

#include <functional>

namespace tarnwick {

// What a scene sets on a control it builds (frame, colours, titles, ...), applied by the control's
// storyboard constructor before the control's own class adds its look.
template <class Base> using StoryboardDecoder = std::function<void(Base&)>;

} // namespace tarnwick
