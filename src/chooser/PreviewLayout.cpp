/*
 * Works out the chooser's widths and the fitted picture rectangle by arithmetic alone, keeping no
 * state.
 */
#include "chooser/PreviewLayout.h"

#include <algorithm>

namespace PreviewLayout {

Widths forWindowWidth(int W) {
  Widths out;
  // From a width of 1159 on, the description's left edge moves with the window: 1300 gives 680 and
  // a preview of 388.
  if (W - 620 > 538) {
    out.descriptionLeft = std::min(892, W - 620);
    out.descriptionWidth = W - (out.descriptionLeft + 20);
  } else {
    out.descriptionLeft = 538;
    out.descriptionWidth = W - 558;
  }
  out.previewWidth = std::min(600, out.descriptionLeft - 292);
  return out;
}

QRect fit(int boxLeft, int boxTop, int W, int H, int w, int h) {
  if (W <= 0 || H <= 0 || w <= 0 || h <= 0) return {};
  // A 50 x 50 picture in a 200 x 100 box becomes 100 x 100, starting 50 pixels in.
  if (static_cast<double>(W) / H > static_cast<double>(w) / h) {
    const int dw = static_cast<int>(w * (static_cast<double>(H) / h));
    return {boxLeft + (W - dw) / 2, boxTop, dw, H};
  }
  const int dh = static_cast<int>(h * (static_cast<double>(W) / w));
  return {boxLeft, boxTop + (H - dh) / 2, W, dh};
}

}  // namespace PreviewLayout
