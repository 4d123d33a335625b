#include "inspector/InspectorFigure.h"

#include <cmath>
#include <iterator>

namespace {
// Click rows of the body column for positions 0, 10 ... 120, and of the arm for 130 ... 190.
// The arm's first click row (115) lies above its figure row (125).
constexpr int kBodyRows[] = {7, 47, 100, 125, 165, 205, 270, 342, 430, 490, 565, 600, 635};
constexpr int kArmRows[] = {115, 155, 215, 250, 305, 330, 380};
// Figure rows of the arm for 130 ... 190.
constexpr int kArmFigureRows[] = {125, 155, 215, 250, 305, 330, 380};

// The position within one column: the band whose row is the largest not above y, then the
// share of the band passed, truncated.
template <size_t N>
int positionIn(const int (&rows)[N], int firstPosition, int y) {
  if (y < rows[0]) return firstPosition;
  if (y >= rows[N - 1]) return firstPosition + 10 * int(N - 1);
  size_t k = 0;
  while (y >= rows[k + 1]) ++k;
  const double share = double(y - rows[k]) / double(rows[k + 1] - rows[k]) * 10.0;
  return firstPosition + 10 * int(k) + int(share);
}

// The arm column begins at this x in the click's row band (rows 115 to 380).
int armEdge(int y) {
  if (y <= 209) return 186;
  if (y <= 269) return 191;
  if (y <= 299) return 196;
  return 191;
}
}  // namespace

int InspectorFigure::positionOfClick(int x, int y) {
  if (x >= 195 && (y <= 85 || y >= 380)) return kShowAll;
  const bool arm = y >= 115 && y <= 380 && x >= armEdge(y);
  return arm ? positionIn(kArmRows, 130, y) : positionIn(kBodyRows, 0, y);
}

int InspectorFigure::pixelBoundary(int position) {
  if (position < 0 || position % 10 != 0) return 0;
  const int k = position / 10;
  if (k < int(std::size(kBodyRows))) return kBodyRows[k];
  if (k >= 13 && k < 13 + int(std::size(kArmFigureRows))) return kArmFigureRows[k - 13];
  return 0;
}

int InspectorFigure::location_ReturnY_Pixel(int position) {
  const int base = (position / 10) * 10;
  const int lower = pixelBoundary(base);
  const int upper = pixelBoundary(base + 10);
  return lower + int(std::lround(double((upper - lower) * (position - base)) / 10.0));
}

int InspectorFigure::markerLineLeft(int lowerEnd) { return lowerEnd > 130 ? 1000 : 818; }
