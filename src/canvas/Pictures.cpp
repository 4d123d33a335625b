#include "canvas/Pictures.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

#include "common/RuntimeException.h"

QImage Pictures::make(int width, int height, QImage::Format format) {
  if (width < kMinSide || width > kMaxSide || height < kMinSide || height > kMaxSide)
    throw OutOfBoundsException(QStringLiteral("Width/Height needs to be in the range 1-32767"));
  return QImage(width, height, format);
}

QImage Pictures::makeLineAligned(int width, int height, QImage::Format format) {
  if (width < kMinSide || width > kMaxSide || height < kMinSide || height > kMaxSide)
    throw OutOfBoundsException(QStringLiteral("Width/Height needs to be in the range 1-32767"));
  constexpr qsizetype kLine = 64;
  const qsizetype bytesPerLine = (qsizetype(4) * width + kLine - 1) / kLine * kLine;
  void* memory = ::operator new(size_t(bytesPerLine * height), std::align_val_t(kLine));
  const auto release = [](void* p) { ::operator delete(p, std::align_val_t(kLine)); };
  QImage image(static_cast<uchar*>(memory), width, height, bytesPerLine, format, release, memory);
  if (image.isNull()) {  // an invalid format: QImage refused the memory and never owned it
    release(memory);
    throw std::bad_alloc();
  }
  return image;
}

int Pictures::truncToInt(double value) {
  if (std::isnan(value)) return 0;
  return static_cast<int>(
      std::trunc(std::clamp(value, double(-kMaxPanePosition), double(kMaxPanePosition))));
}
