#pragma once

namespace tarnwick::platform {

enum class BlurEffectStyle { extraLight, light, dark };

// A blur of what lies behind, or the vibrancy that goes with a blur (for content drawn over it).
struct VisualEffect {
    enum class Kind { blur, vibrancy };
    Kind kind = Kind::blur;
    BlurEffectStyle style = BlurEffectStyle::light;

    static VisualEffect blur(BlurEffectStyle style) { return VisualEffect { Kind::blur, style }; }
    static VisualEffect vibrancy(const VisualEffect& blur) { return VisualEffect { Kind::vibrancy, blur.style }; }
    bool operator==(const VisualEffect&) const = default;
};

} // namespace tarnwick::platform
