/*
 * Turns a picture's size, its orientation code and the window's room into the pane's rectangle,
 * and converts positions between picture and pane. A stored size goes through shownSize and then
 * fit, whose width and height scaledPictSize compares with the shown size. toPane and toRelative
 * undo each other only when given the same code and pane size. Nothing is kept between calls.
 */
#include "canvas/PaneGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "canvas/Pictures.h"

namespace PaneGeometry {

namespace {
// Pane positions saturate well inside the int range, so sums of them cannot overflow.
int trunc(double v) { return Pictures::truncToInt(v); }
}  // namespace

bool swapsAxes(int code) { return code == 2 || code == 4 || code == 6 || code == 8; }

QSize shownSize(int code, QSize stored) { return swapsAxes(code) ? stored.transposed() : stored; }

// Axes are exchanged first and mirrored afterwards, so mirroring works on pane pixels. Code 2 on a
// 101 x 201 pane puts u 0.25, v 0.5 at x = 101 - 50 = 51, y = 50.
QPoint toPane(int code, double u, double v, int width, int height) {
  const double w = width;
  const double h = height;
  int x, y;
  if (swapsAxes(code)) {
    x = trunc(v * w);
    y = trunc(u * h);
  } else {
    x = trunc(u * w);
    y = trunc(v * h);
  }
  switch (code) {
    case 2:
    case 5:
      x = width - x;
      break;
    case 3:
    case 6:
      x = width - x;
      y = height - y;
      break;
    case 4:
    case 7:
      y = height - y;
      break;
    default:
      break;
  }
  return {x, y};
}

QPointF toRelative(int code, int x, int y, int width, int height) {
  // The divisor is at least 1, so a pane of zero width or height does not divide by zero.
  const double fx = static_cast<double>(x) / static_cast<double>(std::max(width, 1));
  const double fy = static_cast<double>(y) / static_cast<double>(std::max(height, 1));
  switch (code) {
    case 2:
      return {fy, 1 - fx};
    case 3:
      return {1 - fx, 1 - fy};
    case 4:
      return {1 - fy, fx};
    case 5:
      return {1 - fx, fy};
    case 6:
      return {1 - fy, 1 - fx};
    case 7:
      return {fx, 1 - fy};
    case 8:
      return {fy, fx};
    default:
      return {fx, fy};
  }
}

namespace {
// The picture fitted into availW x availH, centred across the window and down from above.
Fit fitInto(QSize shown, const Room& room, int availW, int availH, int above) {
  Fit out;
  const int w = std::max(shown.width(), 1);
  const int h = std::max(shown.height(), 1);
  // A window too small for the pane still gives a pane of one pixel.
  const double f = std::min(static_cast<double>(std::max(availW, 1)) / static_cast<double>(w),
                            static_cast<double>(std::max(availH, 1)) / static_cast<double>(h));
  out.factor = f;
  // Reductions under 0.1% and enlargements under 5% are not applied: at factor 1.03 the picture
  // keeps its own size while percent reports 103.
  out.scaled = f <= 1 ? (1 - f >= 0.001) : (f - 1 >= 0.05);
  int nw = out.scaled ? trunc(w * f) : w;
  int nh = out.scaled ? trunc(h * f) : h;
  // An even side loses a pixel, 800 becoming 799. A side truncated to 0 becomes -1 here, which the
  // max below lifts to 1.
  if (nw % 2 == 0) nw -= 1;
  if (nh % 2 == 0) nh -= 1;
  out.width = std::max(nw, 1);
  out.height = std::max(nh, 1);
  out.left = (room.windowWidth - out.width) / 2;
  out.top = above + (availH - out.height) / 2;
  out.percent = trunc(100 * f);
  return out;
}
}  // namespace

Fit fit(QSize shown, const Room& room) {
  const int above = room.deityOpen ? 2 : 45;
  const int below = room.deityOpen ? 2 : 120;
  int availW = room.windowWidth;
  if (room.labelStatus == 3) availW -= 2 * room.widthForLabels;
  const int availH = room.windowHeight - above - below;
  const Fit out = fitInto(shown, room, availW, availH, above);
  const QRect kept = room.keptClear;
  const auto clears = [&kept](const Fit& f) {
    return !QRect(f.left, f.top, f.width, f.height).intersects(kept);
  };
  if (kept.isEmpty() || clears(out)) return out;
  // A pane centred across the window ends left of the part when it is at most this wide.
  const int narrowerW = std::min(availW, 2 * kept.left() - room.windowWidth);
  // In a 1000-wide window with the part starting at 800, narrowerW is 600 and the pane stays
  // within 200 to 799.
  const Fit narrower = fitInto(shown, room, narrowerW, availH, above);
  // QRect's bottom is its last row, so + 1 gives the first free one.
  const int lowerAbove = std::max(above, kept.bottom() + 1);
  const Fit lower =
      fitInto(shown, room, availW, room.windowHeight - lowerAbove - below, lowerAbove);
  const bool larger = narrower.width * narrower.height >= lower.width * lower.height;
  // Equal areas go to narrower; lower is also the result when neither clears.
  return clears(narrower) && (larger || !clears(lower)) ? narrower : lower;
}

QSize scaledPictSize(QSize shown, int paneWidth, int paneHeight) {
  // Only widths are compared: an unscaled 800-wide picture has a 799-wide pane and still counts as
  // 800.
  if (std::fabs(static_cast<double>(paneWidth) - shown.width()) < 2.0) return shown;
  return {paneWidth, paneHeight};
}

}  // namespace PaneGeometry
