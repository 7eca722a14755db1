/*
 * Finds, decodes and renders pictures, and wraps each in an ImageData that copies of an Image
 * share. A named picture passes a key check, then a cache for the whole process, then the loader;
 * downloaded bytes are tried as a bitmap first and as SVG second. The methods that change how a
 * picture is shown return altered copies and leave the pixels alone. Equality compares the shared
 * pointer, so the cache is what makes two lookups of one name equal, while decoding the same bytes
 * twice gives unequal images.
 */
#include "platform/ui/Image.h"

#include "platform/ui/ImageData.h"
#include "platform/ui/Layer.h"
#include "platform/ui/LayerPainter.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>
#include <QThread>
#include <map>
#include <mutex>

// The library's images are compiled into this static library; their registration must be pulled in.
static void initialiseImageResources()
{
    // The macro declares an external function, so it must be used outside any namespace; this is
    // why the function stands at file scope.
    Q_INIT_RESOURCE(images);
}

namespace tarnwick::platform {

namespace {
    // Larger pictures are refused rather than decoded: a few bytes can claim a huge bitmap.
    constexpr qint64 maximumPixels = 4096LL * 4096LL;

    // The name is appended to a resource path, so it may not hold separators or "..", even inside
    // a word as in "a..b". The test for an empty name comes first because front() needs a
    // character.
    bool isKey(const std::string& name)
    {
        return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos
            && name.find("..") == std::string::npos && name.front() != ':';
    }

    std::shared_ptr<const ImageData> decodeRaster(const QByteArray& bytes, const std::string& name, double scale)
    {
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer);
        if (!reader.canRead())
            return nullptr;
        // The size is asked for before any pixels are decoded. The limit is on area: 8192 by 2048
        // is exactly at it and passes, 4097 by 4096 does not. The product is taken in 64 bits, as
        // 65536 by 65536 would overflow an int.
        const QSize size = reader.size();
        if (size.isValid() && qint64(size.width()) * size.height() > maximumPixels)
            return nullptr;
        QImage image = reader.read();
        // Measured again, since some formats do not tell their size before they are decoded.
        if (image.isNull() || qint64(image.width()) * image.height() > maximumPixels)
            return nullptr;
        return std::make_shared<ImageData>(name, std::move(image), scale);
    }

    std::shared_ptr<const ImageData> decodeSvg(const QByteArray& bytes, const std::string& name)
    {
        auto svg = std::make_shared<QSvgRenderer>(bytes);
        if (!svg->isValid() || svg->defaultSize().isEmpty())
            return nullptr;
        // Read on another thread, it is drawn on the main one.
        if (const auto* app = QCoreApplication::instance(); app && QThread::currentThread() != app->thread())
            svg->moveToThread(app->thread());
        // The source bytes go along because ImageData::prepare reads a second renderer from them.
        return std::make_shared<ImageData>(name, std::move(svg), bytes);
    }

    // A vector drawing wins over bitmaps, and denser bitmaps over coarser ones. The first file
    // that opens decides: if it does not decode, the result is null and no other is tried. A "@3x"
    // file 300 pixels wide gives a picture 100 points wide.
    std::shared_ptr<const ImageData> load(const std::string& name)
    {
        static const bool initialised = (initialiseImageResources(), true);
        (void)initialised;
        const QString base = QStringLiteral(":/images/") + QString::fromStdString(name);
        if (QFile svg(base + ".svg"); svg.open(QIODevice::ReadOnly))
            return decodeSvg(svg.readAll(), name);
        // The last entry adds nothing to the name, for keys that already carry their extension.
        const std::pair<const char*, double> rasters[] = { { "@3x.png", 3 }, { "@2x.png", 2 }, { ".png", 1 }, { "", 1 } };
        for (const auto& [suffix, scale] : rasters) {
            if (QFile file(base + suffix); file.open(QIODevice::ReadOnly))
                return decodeRaster(file.readAll(), name, scale);
        }
        return nullptr;
    }
}

Image::Image() = default;

Image::Image(std::shared_ptr<const ImageData> data)
    : data_(std::move(data))
{
}

std::optional<Image> Image::named(const std::string& name)
{
    if (!isKey(name))
        return std::nullopt;
    static std::mutex cacheMutex;
    static std::map<std::string, std::shared_ptr<const ImageData>> cache;
    // Held while a picture is read: a second thread asking for it waits rather than reading it again.
    std::lock_guard lock(cacheMutex);
    auto found = cache.find(name);
    // A null result is stored too, so a name that is not held is searched for only once.
    if (found == cache.end())
        found = cache.emplace(name, load(name)).first;
    if (!found->second)
        return std::nullopt;
    return Image(found->second);
}

std::optional<Image> Image::fromData(std::string_view bytes)
{
    // Copies the bytes, so the caller's view need only last for this call.
    const QByteArray data(bytes.data(), qsizetype(bytes.size()));
    auto decoded = decodeRaster(data, {}, 1);
    if (!decoded)
        decoded = decodeSvg(data, {});
    if (!decoded)
        return std::nullopt;
    return Image(std::move(decoded));
}

std::optional<Image> Image::render(const Layer& layer)
{
    // Fractions are cut off: a frame 99.9 points wide gives 99 pixels, and one narrower than a
    // point gives no image.
    const QSize size(int(layer.frame().width()), int(layer.frame().height()));
    if (size.width() < 1 || size.height() < 1)
        return std::nullopt;
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        // The inner block ends the painter before the image is moved from below; a painter must
        // not outlive its use of the device.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        // Moves the frame's top left corner to pixel (0, 0), wherever the layer lies in its
        // parent.
        painter.translate(-layer.frame().minX(), -layer.frame().minY());
        LayerPainter::paintLayer(painter, layer);
    }
    return ImageData::wrap(std::move(image), 1);
}

Size Image::size() const
{
    if (!data_)
        return {};
    const QSizeF size = data_->size();
    return Size { size.width(), size.height() };
}

bool Image::isEmpty() const
{
    return !data_ || data_->isNull();
}

const std::string& Image::name() const
{
    // Static, because a reference is returned and must stay valid when there is no data to take a
    // name from.
    static const std::string none;
    return data_ ? data_->name() : none;
}

Color Image::colorAt(Point point) const
{
    return data_ ? data_->colorAt(point) : Color::clear();
}

Image Image::withRenderingMode(ImageRenderingMode mode) const
{
    Image copy = *this;
    copy.renderingMode_ = mode;
    return copy;
}

Image Image::resizable(EdgeInsets capInsets) const
{
    Image copy = *this;
    copy.resizable_ = true;
    copy.capInsets_ = capInsets;
    return copy;
}

bool Image::operator==(const Image& other) const
{
    return data_ == other.data_ && renderingMode_ == other.renderingMode_ && resizable_ == other.resizable_
        && capInsets_ == other.capInsets_;
}

} // namespace tarnwick::platform
