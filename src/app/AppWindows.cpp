#include "app/AppWindows.h"

AppWindows& AppWindows::hooks() {
  static AppWindows table;
  return table;
}

QWidget* AppWindows::mainWindow() {
  return hooks().mainWindowWidget ? hooks().mainWindowWidget() : nullptr;
}
