#pragma once

#include <QPoint>
#include <QPointF>
#include <QSize>
#include <algorithm>
#include <cmath>

// Layout pixels, in which every position, size and hit test is counted, against the pixels of a
// high-density screen, of which it has several (or a fraction more) per layout pixel.
namespace ScreenPixels {

namespace detail {
// Far beyond any screen, yet the casts below stay defined.
inline constexpr double kFar = 1 << 30;
inline double bounded(double v) { return std::clamp(std::isnan(v) ? 0.0 : v, -kFar, kFar); }
}  // namespace detail

// The layout pixel under a pointer position. On a high-density screen positions fall between
// whole pixels; the pixel that holds a point is the one its coordinates round down to, never
// the nearest one, or every hit area would sit a screen pixel up and left of what is drawn.
inline QPoint pixelUnder(QPointF at) {
  return QPoint(static_cast<int>(std::floor(detail::bounded(at.x()))),
                static_cast<int>(std::floor(detail::bounded(at.y()))));
}

// The screen pixels a picture needs to cover a layout size at a device pixel ratio: rounded up,
// so that at a fractional ratio the picture still covers the area whole.
inline QSize deviceSize(QSize layout, double ratio) {
  const auto side = [ratio](int v) {
    // The small allowance keeps 1.1 × 100 from counting as 111.
    return static_cast<int>(std::ceil(detail::bounded(v * ratio) - 1e-6));
  };
  return QSize(side(layout.width()), side(layout.height()));
}

}  // namespace ScreenPixels
