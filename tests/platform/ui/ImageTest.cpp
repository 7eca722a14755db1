/*
 * Checks how pictures are found by name, decoded from bytes, placed in a view and drawn ahead on
 * other threads. The tests build small pictures in memory as PNG bytes, turn them into Image
 * values, and then either ask the value directly or render an ImageView and read single pixels
 * back. Tests that use threads join them, or wait for the pool, before they look at any result,
 * because the tasks write into the test's own local variables.
 */
#include "platform/ui/DrawAheadPool.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ViewRenderer.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>
#include <vector>
#include <gtest/gtest.h>

using namespace tarnwick::platform;

namespace {

std::string pngBytes(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

std::string pngBytes(QSize size, QColor colour)
{
    // A new QImage holds uninitialised pixels, so the fill is what makes the colour certain
    // everywhere.
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    return pngBytes(image);
}

TEST(Image, NamesAreKeysIntoTheLibrarysOwnImages)
{
    const auto check = Image::named("checkbox_check");
    ASSERT_TRUE(check);
    EXPECT_EQ(check->size(), (Size { 24, 24 }));
    EXPECT_EQ(Image::named("checkbox_check"), check) << "a name loads the same picture every time";
    EXPECT_NE(Image::named("checkbox_uncheck"), check);
    // The size is in points: 32 by 20 here stands for a file of 64 by 40 pixels.
    EXPECT_EQ(Image::named("ic_unknown_card")->size(), (Size { 32, 20 })) << "a @2x picture is half its pixels";

    // A name must be refused for its form, not just because no file is found. Joined to the images
    // folder, "../images/checkbox_check" would lead straight back to a picture that exists.
    for (const char* name : { "no_such_image", "", "../images/checkbox_check", "images/checkbox_check",
             ":/images/checkbox_check", "/etc/passwd", "..", "checkbox_check/..", "a\\b" })
        EXPECT_FALSE(Image::named(name)) << name;
}

// The drawing threads read pictures ahead of the screens: a picture asked for by several threads at once
// is read once, and draws on the main thread.
TEST(Image, APictureAskedForOnSeveralThreadsAtOnceIsReadOnce)
{
    // All eight slots exist before the first thread starts, so the vector never moves them, and
    // each thread writes only its own slot without a lock.
    std::vector<std::optional<Image>> read(8);
    std::vector<std::thread> readers;
    for (auto& slot : read)
        readers.emplace_back([&slot] { slot = Image::named("forbrugsforeningen"); });
    for (auto& reader : readers)
        reader.join();
    for (const auto& image : read) {
        // The first pass checks the front slot itself, so the comparison below never dereferences
        // an empty one.
        ASSERT_TRUE(image);
        EXPECT_EQ(*image, *read.front()) << "one picture for one name";
    }
    auto view = std::make_shared<ImageView>(Rect(0, 0, 62, 40));
    view->setImage(read.front());
    const auto shown = ViewRenderer::render(*view, 1);
    ASSERT_TRUE(shown);
    EXPECT_GT(shown->colorAt({ 31, 5 }).a, 0.9) << "drawn on the main thread";
}

TEST(Image, DownloadedBytesDecodeOnlyWhenTheyAreAnImage)
{
    const auto logo = Image::fromData(pngBytes(QSize(30, 20), Qt::red));
    ASSERT_TRUE(logo);
    EXPECT_EQ(logo->size(), (Size { 30, 20 }));
    EXPECT_EQ(logo->colorAt({ 5, 5 }), Color::red());
    // x = 50 lies outside the 30 wide picture: a point beyond the edge reads as clear.
    EXPECT_EQ(logo->colorAt({ 50, 5 }), Color::clear());

    // The 40 byte piece holds the PNG signature and header (8 + 25 bytes) but no pixels, so a good
    // beginning alone must not pass.
    const std::string png = pngBytes(QSize(30, 20), Qt::red);
    for (const std::string& bytes : { std::string(), std::string("<html>502 Bad Gateway</html>"), png.substr(0, 40) })
        EXPECT_FALSE(Image::fromData(bytes)) << bytes.size() << " bytes";
}

TEST(Image, EmptyStretchableAndTemplateImages)
{
    const Image empty;
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_EQ(empty.size(), (Size { 0, 0 }));
    EXPECT_EQ(empty, Image {});

    const auto logo = *Image::fromData(pngBytes(QSize(4, 4), Qt::black));
    const auto stretched = logo.resizable();
    EXPECT_TRUE(stretched.isResizable());
    EXPECT_NE(stretched, logo);

    // A template image draws its shape in the tint colour; a stretchable one fills the view.
    auto view = std::make_shared<ImageView>(Rect(0, 0, 40, 40));
    view->setImage(stretched.withRenderingMode(ImageRenderingMode::alwaysTemplate));
    view->setTintColor(Color::green());
    const auto picture = ViewRenderer::render(*view, 1);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->colorAt({ 2, 2 }), Color::green());
    EXPECT_EQ(picture->colorAt({ 38, 38 }), Color::green());
}

TEST(Image, ContentModesPlaceTheImage)
{
    auto view = std::make_shared<ImageView>(Rect(0, 0, 100, 50));
    view->setImage(Image::fromData(pngBytes(QSize(20, 20), Qt::blue)));
    // The scale is 100/20 = 5 across and 50/20 = 2.5 down. Fit takes the smaller, giving 50 by 50
    // at x = (100 - 50) / 2 = 25; fill takes the larger, giving 100 by 100 at y = (50 - 100) / 2 =
    // -25.
    const std::vector<std::pair<ContentMode, Rect>> cases {
        { ContentMode::scaleToFill, Rect(0, 0, 100, 50) },
        { ContentMode::scaleAspectFit, Rect(25, 0, 50, 50) },
        { ContentMode::scaleAspectFill, Rect(0, -25, 100, 100) },
        { ContentMode::center, Rect(40, 15, 20, 20) },
    };
    for (const auto& [mode, rect] : cases) {
        view->setContentMode(mode);
        EXPECT_EQ(view->imageRect(), rect) << int(mode);
    }
}

// A drawing laid out is drawn on another thread before its first paint: the paint must then show the
// drawing as it is.
TEST(Image, DrawingsDrawnAheadShowAsTheDrawingIs)
{
    // A size no other test shows the drawing at, so that the pixels painted are the ones drawn ahead.
    const QSize size(93, 60);
    auto view = std::make_shared<ImageView>(Rect(0, 0, size.width(), size.height()));
    view->setImage(Image::named("visa"));
    view->layoutIfNeeded();
    // Layout starts the drawing and the wait lets it finish; rendering sooner could paint before
    // the pixels are ready.
    DrawAheadPool::waitForDone();
    const auto shown = ViewRenderer::render(*view, 1);

    QImage drawn(size, QImage::Format_ARGB32);
    drawn.fill(Qt::transparent);
    QPainter painter(&drawn);
    QSvgRenderer(QStringLiteral(":/images/visa.svg")).render(&painter);
    // The painter has to let go of the image before its pixels are read.
    painter.end();
    const auto expected = Image::fromData(pngBytes(drawn));

    ASSERT_TRUE(shown && expected);
    // Edge pixels may differ by rounding between premultiplied and plain colours.
    const auto near = [](Color a, Color b) {
        // The worst of the four channels decides; 0.02 is about five steps of 255.
        return std::max({ std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b), std::abs(a.a - b.a) }) < 0.02;
    };
    // Samples are taken at pixel centres, 0.5 to 92.5 across, and the assertion stops at the first
    // pixel that differs.
    for (double y = 0.5; y < size.height(); y += 1)
        for (double x = 0.5; x < size.width(); x += 1)
            ASSERT_TRUE(near(shown->colorAt({ x, y }), expected->colorAt({ x, y }))) << x << ", " << y;
}

TEST(Image, WorkDrawnAheadRunsOffTheMainThreadAndIsWaitedFor)
{
    std::atomic<int> ran { 0 };
    std::atomic<bool> onMain { false };
    for (int task = 0; task < 20; ++task) {
        DrawAheadPool::post([&] {
            onMain = onMain || QThread::currentThread() == QCoreApplication::instance()->thread();
            ++ran;
        });
    }
    // The tasks hold references to the two locals above, so the test must not go on to read them,
    // or return, before all are done.
    DrawAheadPool::waitForDone();
    EXPECT_EQ(ran, 20);
    EXPECT_FALSE(onMain);
}

} // namespace
