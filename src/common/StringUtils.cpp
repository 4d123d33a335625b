/*
 * Accepts ASCII digits alone, so signs, spaces and other scripts' digits fail; length is
 * unchecked, so a passing text may overflow an int.
 */
#include "common/StringUtils.h"

#include "common/ErrorHandling.h"

bool StringUtils::IsPosInteger(const QString& text) {
  try {
    if (text.isEmpty()) return false;
    for (const QChar c : text)
      if (c < QChar('0') || c > QChar('9')) return false;
    return true;
  } catch (RuntimeException& e) {
    ErrorHandling::ReportCatch(e, Location::module("StringUtils", "IsPosInteger"));
    return false;
  }
}
