#include "canvas/Pictures.h"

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
  if (value >= static_cast<double>(std::numeric_limits<int>::max()))
    return std::numeric_limits<int>::max();
  if (value <= static_cast<double>(std::numeric_limits<int>::min()))
    return std::numeric_limits<int>::min();
  return static_cast<int>(std::trunc(value));
}
