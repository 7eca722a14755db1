#pragma once

#include "platform/ui/CollectionViewCell.h"

#include <memory>
#include <string>

namespace tarnwick::platform {
class ImageView;
class Label;
}

namespace tarnwick {

// A tile with an image and a caption: the security badges (image only), the mode grid and the bank
// tiles. The screen that dequeues it fills it.
class CollectionBanner : public platform::CollectionViewCell {
public:
    static inline const std::string reuseIdentifier = "CollectionBanner";

    explicit CollectionBanner(platform::Rect frame = {});
    // The scene's prototype: the tile with its outlets connected and no caption (register it).
    static std::shared_ptr<platform::CollectionViewCell> prototype();

    std::weak_ptr<platform::ImageView> imgView;
    std::weak_ptr<platform::Label> lblTitle;

    // The image fills the tile; a caption, when there is one, takes a line at the bottom.
    void layoutSubviews() override;
};

} // namespace tarnwick
