/*
 * Adds to the shared row table a guarded whole-table copy, a descending sort, message-box displays
 * and debug dumps for three integer columns. Index checks and sorting live in the base template,
 * which passes the name of a failed operation to report.
 */
#include "tables/Int3Array.h"

#include <cstring>

#include "common/ErrorHandling.h"
#include "platform/UiServices.h"

Int3Array::Int3Array(qint64 lastIndex) {
  // -1 gives an empty table; anything lower is refused, reported and leaves the columns empty.
  if (!redim(lastIndex)) report("constructor");
}

void Int3Array::report(const char* operation) {
  const auto is = [operation](const char* name) { return std::strcmp(name, operation) == 0; };
  if (is("get1") || is("get2") || is("get3")) {
    ErrorHandling::ShortCatch(ErrorHandling::CompactLine(kName, operation), false);
  } else if (is("append") || is("sort_ai3Desc")) {
    ErrorHandling::StarCatchSecond(kName, operation);
  } else {
    ErrorHandling::StarCatch(kName, operation);
  }
}

void Int3Array::copyAnotherIntoMe(const Int3Array& other) {
  // uBound reads column 1 alone, which stands for all three because the columns keep equal length.
  if (uBound() != other.uBound()) {
    UiServices::instance().messageBox("CopyAnotherIntoMe passed a Int3Array of a different size.");
    return;
  }
  ai1 = other.ai1;
  ai2 = other.ai2;
  ai3 = other.ai3;
}

void Int3Array::sort_ai3Desc() {
  // The strict test puts larger values first: 3 ahead of 9 is exchanged, two equal values are not.
  sortRows([this](qint64 k, qint64 m) { return ai3[k] < ai3[m]; });
}

void Int3Array::display() const { RowDisplay::boxPerRow(uBound(), rowTextWith("-#")); }

void Int3Array::displayOneAfterAnother() const {
  QString text;
  for (qint64 row = 0; row <= uBound(); ++row) {
    text += rowText(row, "-0000#") + EOL;
    UiServices::instance().messageBox(text);
  }
}

namespace {
const QString kHeader = QStringLiteral("index\tInteger1\tInteger2\tInteger3");
}

void Int3Array::diskAllDebug() const {
  dump("diskAllDebug", {7, "_I3A_", kName, {kHeader}, uBound(), "#", "-0000#", false});
}

void Int3Array::diskAllDebugLimited(qint64 n) const {
  // With ten rows, n = 2 writes rows 0 to 2; a negative n writes the head lines alone. A missing
  // folder is reported here, where the other dumps just beep.
  dump("diskAllDebugLimited", {4,
                               "_Int3Array_",
                               QStringLiteral("_Int3Array_"),
                               {kHeader},
                               std::min(uBound(), n),
                               "#",
                               "-0000#",
                               true});
}

void Int3Array::diskAllDebugMessage(const QString& theMessage, const QString& head1,
                                    const QString& head2, const QString& head3) const {
  const QStringList heads{theMessage, kHeader, "index\t" + head1 + '\t' + head2 + '\t' + head3};
  dump("diskAllDebugMessage", {7, "_I3A_", kName, heads, uBound(), "#", "-0000#", false});
}
