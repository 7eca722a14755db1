#pragma once

namespace tarnwick::platform {

// The states a button keeps a title, title colour and image for; others fall back to normal.
enum class ControlState { normal, highlighted, disabled, selected };

} // namespace tarnwick::platform
