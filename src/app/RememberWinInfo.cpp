#include "app/RememberWinInfo.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

bool RememberWinInfo::isNetbookHeight(int availableHeight) {
  return availableHeight < kNetbookHeight;
}

bool RememberWinInfo::screen0IsNetbook() {
  const QList<QScreen*> screens = QGuiApplication::screens();
  if (screens.isEmpty()) return false;
  return isNetbookHeight(screens.first()->availableGeometry().height());
}

void RememberWinInfo::rememberFirstPlacement(int availableWidth, int chooserWidth,
                                             int chooserHeight) {
  winChoseAnaLeft = std::max<qint64>(10, qint64(availableWidth) - 180 - chooserWidth);
  winChoseAnaTop = 50;
  winChoseAnaWidth = chooserWidth;
  winChoseAnaHeight = chooserHeight;
}
