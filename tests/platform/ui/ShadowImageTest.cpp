#include "platform/ui/ShadowImage.h"

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <gtest/gtest.h>

using tarnwick::platform::ShadowImage;

namespace {

struct ShadowCase {
    const char* name;
    QRectF rect;
    double cornerRadius;
    int passes;
    double ratio;
};

// A transparent canvas of `points` at `ratio` pixels per point, with `paint` done on it.
template <typename Paint>
QImage canvas(QSizeF points, double ratio, Paint paint)
{
    QImage image((points * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    paint(painter);
    return image;
}

// The largest difference of any channel of any pixel, premultiplied as drawn.
int largestDifference(const QImage& one, const QImage& other)
{
    int largest = 0;
    for (int y = 0; y < one.height(); ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(one.constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(other.constScanLine(y));
        for (int x = 0; x < one.width(); ++x) {
            largest = std::max({ largest, std::abs(qAlpha(a[x]) - qAlpha(b[x])), std::abs(qRed(a[x]) - qRed(b[x])),
                std::abs(qGreen(a[x]) - qGreen(b[x])), std::abs(qBlue(a[x]) - qBlue(b[x])) });
        }
    }
    return largest;
}

// A shadow pieced together from the kept corners and stretches is the passes drawn over the whole
// shape, at any length, quarter of a pixel and scale, the first time and from what was kept. (The
// rasterizer closes a rounded outline a hair differently far from the origin: a pixel of the last
// corner may differ by a few levels. A stretch out of place differs by the whole shade.)
TEST(ShadowImage, PiecesAddUpToThePassesDrawnWhole)
{
    const ShadowCase cases[] = {
        { "a panel on whole pixels", QRectF(12, 40, 351, 300), 2, 3, 1 },
        { "quarters of a pixel", QRectF(10.5, 20.75, 60.3, 20), 2, 3, 1 },
        { "twice the pixels", QRectF(7.25, 9.5, 200.4, 150.6), 8, 5, 2 },
        { "one and a half", QRectF(3, 3.5, 120, 90), 4, 4, 1.5 },
        { "thinner than its corners", QRectF(9, 9, 3, 200), 6, 3, 1 },
        { "square corners, many stretches long", QRectF(4, 4, 600, 20), 0, 1, 1 },
        { "smaller than a stretch", QRectF(6, 6, 8, 8), 2, 2, 1 },
    };
    const QColor shade = QColor::fromRgbF(0.67f, 0.67f, 0.67f, 0.5f);
    for (const auto& shadow : cases) {
        const QSizeF points(shadow.rect.right() + shadow.passes + 8, shadow.rect.bottom() + shadow.passes + 8);
        const QImage whole = canvas(points, shadow.ratio, [&](QPainter& painter) {
            ShadowImage::draw(painter, shadow.rect, shadow.cornerRadius, shadow.passes, shade);
        });
        for (const char* paint : { "first", "kept" }) {
            const QImage pieced = canvas(points, shadow.ratio, [&](QPainter& painter) {
                ShadowImage::paint(painter, shadow.rect, shadow.cornerRadius, shadow.passes, shade);
            });
            EXPECT_LE(largestDifference(pieced, whole), 6) << shadow.name << ", " << paint << " paint";
        }
    }
}

// Two shapes that share a small image (the same corners and fraction of a pixel) still differ in length.
TEST(ShadowImage, ShapesSharingCornersKeepTheirOwnLength)
{
    const QColor shade(0, 0, 255, 120);
    for (const double width : { 100.0, 300.0, 100.0 }) {
        const QImage image = canvas({ 320, 40 }, 1, [&](QPainter& painter) {
            ShadowImage::paint(painter, QRectF(5, 10, width, 20), 2, 3, shade);
        });
        EXPECT_GT(qAlpha(image.pixel(int(width), 20)), 0) << width;
        EXPECT_EQ(qAlpha(image.pixel(int(width) + 10, 20)), 0) << width;
    }
}

} // namespace
