/*
 * Keeps one process-wide hook table, made on first use, and places windows with its main-window
 * hook.
 */
#include "app/AppWindows.h"

#include "common/ScreenFit.h"

AppWindows& AppWindows::hooks() {
  static AppWindows table;
  return table;
}

QRect AppWindows::openerArea(const QWidget* window) {
  return ScreenFit::openerArea(window,
                               hooks().mainWindowWidget ? hooks().mainWindowWidget() : nullptr);
}
