#pragma once

#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace tarnwick::platform {

class Layer;
class ImageData;

enum class ImageRenderingMode { automatic, alwaysOriginal, alwaysTemplate };

// An immutable picture. Copies share their pixels; two images are equal when they show the same loaded
// picture the same way (a name loads the same picture every time).
class Image {
public:
    // The empty image: no pixels, size zero.
    Image();

    // From the library's own images (any thread; each is read once per process), looked up by key: a name
    // with "/", "\\" or ".." is no key and gives nothing, as does a name the library does not hold.
    static std::optional<Image> named(const std::string& name);
    // Decoded from downloaded bytes (PNG, JPEG, GIF, SVG, ...); nothing when they are no image or an
    // image too large to decode safely.
    static std::optional<Image> fromData(std::string_view bytes);
    // The layer drawn at its frame size, one pixel per point; nothing for an empty layer.
    static std::optional<Image> render(const Layer& layer);

    // In points.
    Size size() const;
    bool isEmpty() const;
    const std::string& name() const;
    // The colour at a point (in points from the top left); clear outside the image.
    Color colorAt(Point point) const;

    // Template images draw their shape in the tint colour of the view that shows them.
    ImageRenderingMode renderingMode() const { return renderingMode_; }
    Image withRenderingMode(ImageRenderingMode mode) const;
    // A stretchable image: the cap insets keep their size, the middle stretches (zero insets: all of it).
    Image resizable(EdgeInsets capInsets = {}) const;
    bool isResizable() const { return resizable_; }
    EdgeInsets capInsets() const { return capInsets_; }

    bool operator==(const Image& other) const;

    // The pixels behind the image (only the platform layer uses it).
    const ImageData* data() const { return data_.get(); }

private:
    friend class ImageData;
    explicit Image(std::shared_ptr<const ImageData> data);

    std::shared_ptr<const ImageData> data_;
    ImageRenderingMode renderingMode_ = ImageRenderingMode::automatic;
    bool resizable_ = false;
    EdgeInsets capInsets_;
};

} // namespace tarnwick::platform
