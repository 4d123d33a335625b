/*
 * Steps a colour one place either way around a fixed ring, finding its place by RGB value.
 */
#include "inspector/TextColorCycle.h"

#include <iterator>

namespace {
constexpr QRgb kCycle[] = {0x334833, 0x008080, 0x6666FF, 0xFF8000, 0x80FF00, 0x800080,
                           0xFFCC66, 0xC3686C, 0xFF0000, 0x00FF00, 0x0000FF, 0xEDDAFE,
                           0xFFFF00, 0xC477B1, 0xE4CE39, 0xCC6600};
constexpr int kCount = int(std::size(kCycle));

// The colour's place in the cycle, whole RGB values compared; -1 when it has none.
int placeOf(const QColor& colour) {
  // rgb() sets the alpha byte to 0xFF while the table leaves it zero, so without the mask nothing
  // would match.
  const QRgb rgb = colour.rgb() & 0xFFFFFF;
  for (int i = 0; i < kCount; ++i)
    if (kCycle[i] == rgb) return i;
  return -1;
}

QColor step(const QColor& colour, int by) {
  const int i = placeOf(colour);
  if (i < 0) return TextColorCycle::kOutside;
  // Adding kCount keeps the remainder from going negative: one step back from 0 gives (0 - 1 + 16)
  // % 16 = 15.
  return QColor(kCycle[(i + by + kCount) % kCount]);
}
}  // namespace

QColor TextColorCycle::next(const QColor& colour) { return step(colour, 1); }
QColor TextColorCycle::previous(const QColor& colour) { return step(colour, -1); }
