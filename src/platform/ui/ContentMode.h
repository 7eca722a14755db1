#pragma once

namespace tarnwick::platform {

// How an image view fits its image into its bounds.
enum class ContentMode { scaleToFill, scaleAspectFit, scaleAspectFill, center };

} // namespace tarnwick::platform
