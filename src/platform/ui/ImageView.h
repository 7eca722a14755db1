#pragma once

#include "platform/ui/ContentMode.h"
#include "platform/ui/Image.h"
#include "platform/ui/View.h"

#include <optional>

namespace tarnwick::platform {

// Shows an image fitted by its content mode; a template image takes the tint colour. Takes no touches
// unless told to.
class ImageView : public View {
public:
    explicit ImageView(Rect frame = {});
    explicit ImageView(std::optional<Image> image);

    const std::optional<Image>& image() const { return image_; }
    void setImage(std::optional<Image> image);
    ContentMode contentMode() const { return contentMode_; }
    void setContentMode(ContentMode mode);
    Color tintColor() const { return tintColor_; }
    void setTintColor(Color color);

    // Where the image lands inside the bounds under the content mode.
    Rect imageRect() const;

    AccessibilityRole defaultAccessibilityRole() const override { return AccessibilityRole::image; }
    // Has a drawing's pixels for its new size drawn on a worker thread while the screen is laid out.
    void layoutSubviews() override;

protected:
    // Nothing: a file name means nothing to a person. A picture that carries a meaning (a brand's mark,
    // a back arrow) gets its label from its screen; one without only decorates and is not read.
    std::string defaultAccessibilityLabel() const override { return {}; }

private:
    std::optional<Image> image_;
    ContentMode contentMode_ = ContentMode::scaleToFill;
    Color tintColor_ = Color::systemBlue();
};

} // namespace tarnwick::platform
