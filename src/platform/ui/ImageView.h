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

    AccessibilityRole accessibilityRole() const override { return AccessibilityRole::image; }
    // Has a drawing's pixels for its new size drawn on a worker thread while the screen is laid out.
    void layoutSubviews() override;

protected:
    // The name the image was loaded by, unless the screen gives the view a label of its own.
    std::string defaultAccessibilityLabel() const override { return image_ ? image_->name() : std::string(); }

private:
    std::optional<Image> image_;
    ContentMode contentMode_ = ContentMode::scaleToFill;
    Color tintColor_ = Color::systemBlue();
};

} // namespace tarnwick::platform
