#include "app/AppWindows.h"

AppWindows& AppWindows::hooks() {
  static AppWindows table;
  return table;
}
