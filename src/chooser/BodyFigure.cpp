/*
 * Converts between pixel rows of a two-column body figure and positions along it. Going to a
 * position, limitShownRow bounds a row, figureRow brings it to full size and locationFromXY_Pixel
 * looks it up in the column's bands. Going back, location_ReturnY_Pixel interpolates between the
 * rows of pixelBoundary, a table separate from the bands.
 */
#include "chooser/BodyFigure.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace BodyFigure {
namespace {
struct Band {
  int base;
  int firstRow;
  int width;
};

// Each band is 10 positions; the last one of a column ends on its clamp row.
constexpr Band kBodyBands[] = {{0, 7, 41},    {10, 48, 59},  {20, 107, 13},  {30, 120, 35},
                               {40, 155, 49}, {50, 204, 72}, {60, 276, 75},  {70, 351, 89},
                               {80, 440, 43}, {90, 483, 85}, {100, 568, 32}, {110, 600, 25}};
constexpr Band kArmBands[] = {{130, 120, 29}, {140, 149, 70}, {150, 219, 27},
                              {160, 246, 59}, {170, 305, 20}, {180, 325, 54}};

struct Limits {
  int top;
  int bottom;
};
constexpr Limits kBodyRows{7, 625};
constexpr Limits kArmRows{120, 379};
constexpr Limits kBodyRowsSmall{5, 468};
constexpr Limits kArmRowsSmall{90, 284};

template <std::size_t N>
int inBands(const Band (&bands)[N], int y) {
  // Bands stand in rising row order, so the last one whose first row is not past y wins; callers
  // clamp y first, since a smaller row would give a negative offset.
  const Band* band = &bands[0];
  for (const Band& b : bands)
    if (y >= b.firstRow) band = &b;
  // Row 77 lies 29 rows into the band from 48, so 10 + 290 / 59 is cut to 14; row 625 gives 110 +
  // 250 / 25 = 120.
  return static_cast<int>(band->base + (y - band->firstRow) * 10.0 / band->width);
}
}  // namespace

int locationFromXY_Pixel(int x, int y) {
  if (columnAt(x) == Column::Body)
    return inBands(kBodyBands, std::clamp(y, kBodyRows.top, kBodyRows.bottom));
  return inBands(kArmBands, std::clamp(y, kArmRows.top, kArmRows.bottom));
}

int pixelBoundary(int position) {
  switch (position) {
    case 0:
      return 7;
    case 10:
      return 47;
    case 20:
      return 100;
    case 30:
      return 125;
    case 40:
      return 165;
    case 50:
      return 205;
    case 60:
      return 270;
    case 70:
      return 342;
    case 80:
      return 430;
    case 90:
      return 490;
    case 100:
      return 565;
    case 110:
      return 600;
    case 120:
      return 635;
    case 130:
      return 125;
    case 140:
      return 155;
    case 150:
      return 215;
    case 160:
      return 250;
    case 170:
      return 305;
    case 180:
      return 330;
    // The arm column's lowest point: the row at which a click reads 190.
    case 190:
      return 379;
    default:
      return 0;
  }
}

int location_ReturnY_Pixel(int position) {
  const int low = position / 10 * 10;
  const int high = low + 10;
  const int rowLow = pixelBoundary(low);
  const int rowHigh = pixelBoundary(high);
  // Position 25 lies midway between rows 100 and 125 and rounds to 113; at 190 the upper row has
  // no weight, leaving 379.
  return rowLow + static_cast<int>(std::lround((rowHigh - rowLow) * (position - low) / 10.0));
}

int limitShownRow(Column column, int y, bool smallScreen) {
  const Limits l = column == Column::Body ? (smallScreen ? kBodyRowsSmall : kBodyRows)
                                          : (smallScreen ? kArmRowsSmall : kArmRows);
  return std::clamp(y, l.top, l.bottom);
}

int figureRow(int shownRow, bool smallScreen) {
  // The cast drops the fraction: 284 / 0.75 becomes 378.
  return smallScreen ? static_cast<int>(shownRow / 0.75) : shownRow;
}

}  // namespace BodyFigure
