/*
 * Makes pictures whose sides are checked before any memory is taken, with rows either as QImage
 * lays them out or padded to 64 bytes, and cuts fractional positions to bounded ints.
 */
#include "canvas/Pictures.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <new>

#include "common/RuntimeException.h"

namespace {
void checkSides(int width, int height) {
  if (width < Pictures::kMinSide || width > Pictures::kMaxSide || height < Pictures::kMinSide ||
      height > Pictures::kMaxSide)
    throw OutOfBoundsException(QStringLiteral("Width/Height needs to be in the range 1-32767"));
}
}  // namespace

QImage Pictures::make(int width, int height, QImage::Format format) {
  checkSides(width, height);
  return QImage(width, height, format);
}

QImage Pictures::makeLineAligned(int width, int height, QImage::Format format) {
  checkSides(width, height);
  constexpr qsizetype kLine = 64;
  // Rounds up: a width of 17 needs 68 bytes and gets 128.
  const qsizetype bytesPerLine = (qsizetype(4) * width + kLine - 1) / kLine * kLine;
  // Plain malloc, as QImage's own pictures, so that freed large pictures are reused alike.
  void* memory = std::malloc(size_t(bytesPerLine * height + kLine - 1));
  if (!memory) throw std::bad_alloc();
  // The 63 spare bytes let the start move up to a multiple of 64 and still leave room for every
  // row. The release function gets the unmoved pointer, the one free() accepts.
  const quintptr start = (reinterpret_cast<quintptr>(memory) + kLine - 1) / kLine * kLine;
  const auto release = [](void* p) { std::free(p); };
  QImage image(reinterpret_cast<uchar*>(start), width, height, bytesPerLine, format, release,
               memory);
  if (image.isNull()) {  // an invalid format: QImage refused the memory and never owned it
    std::free(memory);
    throw std::bad_alloc();
  }
  return image;
}

int Pictures::truncToInt(double value) {
  // Tested first because the clamp would let NaN through to the cast.
  if (std::isnan(value)) return 0;
  return static_cast<int>(
      std::trunc(std::clamp(value, double(-kMaxPanePosition), double(kMaxPanePosition))));
}
