/*
 * Works out and stores the first position and size of a window from the available screen area, and
 * tells whether that area is lower than kNetbookHeight.
 */
#include "app/RememberWinInfo.h"

#include <algorithm>

#include "common/ScreenFit.h"

bool RememberWinInfo::isNetbookHeight(int availableHeight) {
  return availableHeight < kNetbookHeight;
}

bool RememberWinInfo::screen0IsNetbook() {
  const QRect area = ScreenFit::availableArea();
  // An empty area answers false before its height is compared.
  return !area.isEmpty() && isNetbookHeight(area.height());
}

void RememberWinInfo::rememberFirstPlacement(const QRect& available, int chooserWidth,
                                             int chooserHeight) {
  const QPoint place = ScreenFit::nearTopRight(available, chooserWidth, 180, 50);
  // Keeps the left edge at least 10 inside the area: with the area at 0 and a computed place of
  // -150, the result is 10.
  winChoseAnaLeft = std::max(available.x() + 10, place.x());
  winChoseAnaTop = place.y();
  winChoseAnaWidth = chooserWidth;
  winChoseAnaHeight = chooserHeight;
}
