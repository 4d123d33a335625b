#include "app/RememberWinInfo.h"

#include <algorithm>

#include "common/ScreenFit.h"

bool RememberWinInfo::isNetbookHeight(int availableHeight) {
  return availableHeight < kNetbookHeight;
}

bool RememberWinInfo::screen0IsNetbook() {
  const QRect area = ScreenFit::availableArea();
  return !area.isEmpty() && isNetbookHeight(area.height());
}

void RememberWinInfo::rememberFirstPlacement(int availableWidth, int chooserWidth,
                                             int chooserHeight) {
  winChoseAnaLeft = std::max<qint64>(10, qint64(availableWidth) - 180 - chooserWidth);
  winChoseAnaTop = 50;
  winChoseAnaWidth = chooserWidth;
  winChoseAnaHeight = chooserHeight;
}
