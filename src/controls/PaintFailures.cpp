/*
 * Reports a painting failure once per location, exception class and message, storing the key
 * before ReportCatch runs so that a repaint meanwhile stays quiet.
 */
#include "controls/PaintFailures.h"

#include "common/ErrorHandling.h"
#include "common/RuntimeException.h"

void PaintFailures::report(const RuntimeException& e, const Location& where) {
  const QString key = where.line1 + '\n' + e.className() + '\n' + e.message();
  if (reported_.contains(key)) return;
  reported_.insert(key);
  ErrorHandling::ReportCatch(e, where);
}
