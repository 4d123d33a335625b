/*
 * Pure functions that work from their arguments alone, so they can be called in any order. Picture
 * numbers count from 1, which leaves 0 free to mean "no step".
 */
#include "mainwindow/MainWindowRules.h"

#include <Qt>

namespace MainWindowRules {

int wheelTarget(int m, int top, int deltaY) {
  if (deltaY >= 1 && m < top) return m + 1;
  if (deltaY <= -1 && m > 1) return m - 1;
  return 0;
}

int keyTarget(int m, int top, int key) {
  switch (key) {
    case Qt::Key_Right:
      return m < top ? m + 1 : 0;
    case Qt::Key_Left:
      return m > 1 ? m - 1 : 0;
    case Qt::Key_Down:
      return m != top ? top : 0;
    case Qt::Key_Up:
      return m != 1 ? 1 : 0;
    default:
      return 0;
  }
}

QString whichImageText(int n, int count, const QString& oldText) {
  if (count <= 1) return oldText;
  // Only n is padded, to two digits: 3 of 7 gives "03/7".
  if (count < 10) return QStringLiteral("%1/%2").arg(n, 2, 10, QLatin1Char('0')).arg(count);
  return QStringLiteral("%1/%2").arg(n).arg(count);
}

QPoint previewCorner(int paneWidth, int paneHeight) {
  if (paneWidth < 200 || paneHeight < 200) return {0, 0};
  // A 600 x 400 pane gives (200, 100).
  return {paneWidth / 2 - 100, paneHeight / 2 - 100};
}

int dotLevel(int percent) {
  // Working in double keeps fractions until the final cast: 50 gives 60 + 40 * 120 / 82 = 118.5,
  // returned as 118.
  const double p = percent;
  double level;
  if (p < 10)
    level = p * 60 / 10;
  else if (p <= 92)
    level = 60 + (p - 10) * 120 / 82;
  else
    level = 180 + (p - 92) * 75 / 8;
  return static_cast<int>(level);
}

bool splashHit(int x, int y) {
  constexpr int left = 52, right = 74, top = 63, bottom = 88;
  // Both bounds are excluded, so x 53 to 73 and y 64 to 87 hit.
  return left < x && x < right && top < y && y < bottom;
}

bool inCornerSquare(int x, int y, int contentHeight) {
  // For a height of 500 this accepts x 1 to 9 and y 491 to 499.
  return 0 < x && x < 10 && contentHeight - 10 < y && y < contentHeight;
}

bool showsName(const QString& labelText, const QString& heading) {
  return !labelText.isEmpty() && labelText != heading;
}

bool hasMoreToShow(int forLan, int hisPer, const QString& desc) {
  return forLan != 0 || hisPer != 0 || !desc.isEmpty();
}

}  // namespace MainWindowRules
