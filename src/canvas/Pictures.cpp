#include "canvas/Pictures.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "common/RuntimeException.h"

QImage Pictures::make(int width, int height, QImage::Format format) {
  if (width < kMinSide || width > kMaxSide || height < kMinSide || height > kMaxSide)
    throw OutOfBoundsException(QStringLiteral("Width/Height needs to be in the range 1-32767"));
  return QImage(width, height, format);
}

int Pictures::truncToInt(double value) {
  if (std::isnan(value)) return 0;
  return static_cast<int>(
      std::trunc(std::clamp(value, double(-kMaxPanePosition), double(kMaxPanePosition))));
}
