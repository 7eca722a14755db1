#pragma once

// Conversions between the layer's value types and Qt's (internal to the platform layer).
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/TextAlignment.h"

#include <QColor>
#include <QFont>
#include <QRect>
#include <QRectF>
#include <algorithm>
#include <cmath>

namespace tarnwick::platform {

inline QColor toQt(Color color)
{
    return QColor::fromRgbF(float(color.r), float(color.g), float(color.b), float(color.a));
}

inline Color fromQt(const QColor& color)
{
    return Color::rgba(color.redF(), color.greenF(), color.blueF(), color.alphaF());
}

QFont toQt(const Font& font);

// Horizontal only; natural reads left to right.
inline Qt::Alignment toQt(TextAlignment alignment)
{
    switch (alignment) {
    case TextAlignment::center:
        return Qt::AlignHCenter;
    case TextAlignment::right:
        return Qt::AlignRight;
    case TextAlignment::justified:
        return Qt::AlignJustify;
    case TextAlignment::natural:
    case TextAlignment::left:
        return Qt::AlignLeft;
    }
    return Qt::AlignLeft;
}

inline QRectF toQt(Rect rect) { return QRectF(rect.minX(), rect.minY(), rect.width(), rect.height()); }

// Whole pixels whose edges are the rounded edges of `rect`, so that neighbours leave no gap.
inline QRect toPixels(Rect rect)
{
    const int left = int(std::lround(rect.minX()));
    const int top = int(std::lround(rect.minY()));
    const int right = int(std::lround(rect.maxX()));
    const int bottom = int(std::lround(rect.maxY()));
    return QRect(left, top, std::max(0, right - left), std::max(0, bottom - top));
}

} // namespace tarnwick::platform
