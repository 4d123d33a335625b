#pragma once

#include <QString>
#include <QtGlobal>

// The application's global slots that the logic-error window reads and sets. They live here,
// below the application object, which reaches them under its own names.
struct GlobalSlots {
  bool fGlobalBoolean = false;
  qint64 iGlobalInteger = 0;
  QString sGlobalMessage;
  QString sGlobalWindowTitle;

  static GlobalSlots& instance();
};
