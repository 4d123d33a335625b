/*
 * Compares the start or end of a text and tests parity. A RuntimeException in a text test is
 * reported and answered with false, so false can also mean that the test failed.
 */
#include "common/RtrnBoolean.h"

#include "common/ErrorHandling.h"

namespace {
// The module is labelled "ReturnBoolean" in its location texts.
Location where(const QString& member) {
  Location l = Location::module("ReturnBoolean", member);
  // Only this line carries the name used in code; the module label stays "ReturnBoolean".
  l.line1 = "RtrnBoolean." + member;
  return l;
}
}  // namespace

bool RtrnBoolean::rbDoesStringEndWith(const QString& text, const QString& ending) {
  try {
    return text.endsWith(ending, Qt::CaseSensitive);
  } catch (RuntimeException& e) {
    ErrorHandling::ReportCatch(e, where("rbDoesStringEndWith"));
    return false;
  }
}

bool RtrnBoolean::rbDoesStringStartWith(const QString& text, const QString& beginning) {
  try {
    return text.startsWith(beginning, Qt::CaseSensitive);
  } catch (RuntimeException& e) {
    ErrorHandling::ReportCatch(e, where("rbDoesStringStartWith"));
    return false;
  }
}

bool RtrnBoolean::rbIsEven(qint64 n) { return n % 2 == 0; }
