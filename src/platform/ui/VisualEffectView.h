#pragma once

#include "platform/ui/View.h"
#include "platform/ui/VisualEffect.h"

#include <optional>

namespace tarnwick::platform {

// A translucent panel standing in for a blur of what lies behind it; content goes into `contentView`.
class VisualEffectView : public View {
public:
    explicit VisualEffectView(std::optional<VisualEffect> effect = std::nullopt, Rect frame = {});

    const std::optional<VisualEffect>& effect() const { return effect_; }
    void setEffect(std::optional<VisualEffect> effect);
    View& contentView() const { return *contentView_; }

    void layoutSubviews() override;

private:
    std::optional<VisualEffect> effect_;
    std::shared_ptr<View> contentView_;
};

} // namespace tarnwick::platform
