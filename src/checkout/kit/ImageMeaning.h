#pragma once

#include <string>

namespace tarnwick {

namespace platform {
    class ImageView;
}

// What the library's own pictures say to a person, by image name: a card brand's mark names the brand,
// a security badge what it vouches for. Any other picture only decorates: its words stand beside it.
class ImageMeaning {
public:
    // The words of the image of this name; empty for a picture that only decorates.
    static std::string of(const std::string& imageName);
    // Shows the image of this name in `view` (none when the library holds no such image), and names the
    // view by what the image means.
    static void show(platform::ImageView& view, const std::string& imageName);
};

} // namespace tarnwick
