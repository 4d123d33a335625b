/*
 * Looks up a category number in one table of colour pairs, so both public functions share the same
 * aliases and black fallback.
 */
#include "canvas/CanvasServices.h"

namespace {
struct CategoryColors {
  QRgb color;
  QRgb opposite;
};

CategoryColors colorsOf(int categoryNumber) {
  if (categoryNumber == 19) categoryNumber = 7;
  if (categoryNumber == 20) categoryNumber = 10;
  // Outside the default, the two colours of a pair are complements: 0xE16000 + 0x1E9FFF =
  // 0xFFFFFF.
  switch (categoryNumber) {
    case 7:
      return {0xE16000, 0x1E9FFF};
    case 8:
      return {0x0597FF, 0xFA6800};
    case 9:
      return {0x6D00FF, 0x92FF00};
    case 10:
      return {0xB100FF, 0x4EFF00};
    case 11:
      return {0x01FFCA, 0xFE0035};
    case 12:
      return {0xFFFF00, 0x0000FF};
    case 13:
      return {0xFF0000, 0x00FFFF};
    case 14:
      return {0x0000FF, 0xFFFF00};
    case 15:
      return {0xBAFF02, 0x4500FD};
    case 16:
      return {0xFF05CD, 0x00FA32};
    case 17:
      return {0x00FF0F, 0xFF00F0};
    case 18:
      return {0xFF9900, 0x0066FF};
    default:
      return {0x000000, 0x000000};
  }
}
}  // namespace

QColor CanvasServices::categoryColor(int categoryNumber) {
  // The table's values have a zero alpha byte; fromRgb ignores it and makes the colour opaque.
  return QColor::fromRgb(colorsOf(categoryNumber).color);
}

QColor CanvasServices::categoryColorOpp(int categoryNumber) {
  return QColor::fromRgb(colorsOf(categoryNumber).opposite);
}
