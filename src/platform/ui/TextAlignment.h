/*
 * Names how text is placed across its width, for labels and fields.
 */
#pragma once

namespace tarnwick::platform {

enum class TextAlignment { natural, left, center, right, justified };

} // namespace tarnwick::platform
