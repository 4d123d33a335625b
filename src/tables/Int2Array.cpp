/*
 * Holds rows of two integers in the parallel columns ai1 and ai2. The sorts only supply a test for
 * whether one row belongs after another and leave the moving of rows to sortRows of the base
 * template. insertInRightPlace relies on ai1 already ascending, as sort_ai1_ai2 leaves it. The
 * dumps differ just in the name parts, headings and limits they pass to dump, and failures go
 * through report, which picks the kind of report from the operation's name.
 */
#include "tables/Int2Array.h"

#include <cstring>

#include "common/ErrorHandling.h"
#include "platform/UiServices.h"

Int2Array::Int2Array(qint64 lastIndex) {
  if (!redim(lastIndex)) report("constructor");
}

// The operation text is a lookup key and must match a list entry letter for letter. A name in
// neither list, such as "constructor", takes the ShortCatch branch, so renaming an operation means
// changing its entry too.
void Int2Array::report(const char* operation) {
  static const char* const kStarPlain[] = {"rfSameAsAnother", "findValue", "hasThisValue_ai2",
                                           "insertInRightPlace"};
  static const char* const kStarSecond[] = {"removeTwoSmallValue_ai2",
                                            "sort_ai2",
                                            "sort_ai2Desc",
                                            "sort_ai1_ai2",
                                            "sort_ai1_ai2Desc",
                                            "rfGreater_Element1_Element2",
                                            "rfGreater_Element1_Element2Desc",
                                            "diskAllDebug",
                                            "diskAllDebugMessage"};
  const auto named = [operation](const auto& names) {
    for (const char* name : names) {
      if (std::strcmp(name, operation) == 0) return true;
    }
    return false;
  };
  if (named(kStarPlain)) {
    ErrorHandling::StarCatch(kName, operation);
  } else if (named(kStarSecond)) {
    ErrorHandling::StarCatchSecond(kName, operation);
  } else {
    ErrorHandling::ShortCatch(ErrorHandling::ShortLine(kName, operation), true);
  }
}

// sNameForDebug isn't copied; this table keeps its own.
void Int2Array::copyAnotherIntoMe(const Int2Array& other) {
  ai1 = other.ai1;
  ai2 = other.ai2;
}

bool Int2Array::rfSameAsAnother(const Int2Array& other) const {
  return ai1 == other.ai1 && ai2 == other.ai2;
}

qint64 Int2Array::findValue(qint64 column, qint64 value) const {
  if (!hasColumn(column)) {
    UiServices::instance().messageBox(
        "Inappropriate parameter passed - CLASS: Int2Array * METHOD: findValue");
    return -1;
  }
  // columnRef takes any number but 1 as ai2, so the column check has to come first. A missing
  // value gives -1, the same as a refused column.
  return columnRef(int(column)).indexOf(value);
}

qint64 Int2Array::hasThisValue_ai2(qint64 value) const { return ai2.indexOf(value); }

void Int2Array::removeTwoSmallValue_ai2(qint64 limit) {
  // The limit itself stays: with 5, a row with ai2 = 4 goes and one with 5 remains.
  removeRowsWhere([&](qint64 row) { return ai2[row] < limit; });
}

void Int2Array::sort_ai2() {
  // True means row k belongs after row m. ai1 plays no part, so rows with equal ai2 are not
  // ordered by it.
  sortRows([this](qint64 k, qint64 m) { return ai2[k] > ai2[m]; });
}

void Int2Array::sort_ai1_ai2() {
  sortRows([this](qint64 k, qint64 m) { return rfGreater_Element1_Element2(k, m); });
}

void Int2Array::sort_ai1_ai2Desc() {
  sortRows([this](qint64 k, qint64 m) { return rfGreater_Element1_Element2Desc(k, m); });
}

bool Int2Array::rfGreater_Element1_Element2(qint64 i, qint64 j) const {
  if (!hasRow(i) || !hasRow(j)) {
    report("rfGreater_Element1_Element2");
    // A bad index answers "not after", the same as an ordinary false.
    return false;
  }
  if (ai1[i] != ai1[j]) return ai1[i] > ai1[j];
  return ai2[i] > ai2[j];
}

bool Int2Array::rfGreater_Element1_Element2Desc(qint64 i, qint64 j) const {
  if (!hasRow(i) || !hasRow(j)) {
    report("rfGreater_Element1_Element2Desc");
    return false;
  }
  // Only the second column is reversed: (3, 1) orders after (3, 5), yet (2, 9) still comes before
  // both.
  if (ai1[i] != ai1[j]) return ai1[i] > ai1[j];
  return ai2[i] < ai2[j];
}

// With ai1 = 2, 5, 5, 8, a new 5 goes in as row 1, ahead of its equals, and a 9 is appended as row
// 4.
qint64 Int2Array::insertInRightPlace(qint64 a, qint64 b) {
  const qint64 last = uBound();
  // An empty table takes the row as row 0.
  if (last < 0 || ai1[last] < a) {
    append(a, b);
    return last + 1;
  }
  // The loop needs no bound: the last row's ai1 is known to be at least a, so it stops there at
  // the latest.
  qint64 row = 0;
  while (ai1[row] < a) ++row;
  insert(row, a, b);
  return row;
}

void Int2Array::displayOneAfterAnother() const {
  RowDisplay::boxPerRow(uBound(), rowTextWith("-#"));
}

namespace {
const QString kHeader = QStringLiteral("index\tInteger1\tInteger2");
}

void Int2Array::diskAllDebug() const {
  dump("diskAllDebug", {7, "_I2A_", kName, {kHeader}, uBound(), "#", "-#", false});
}

void Int2Array::diskAllDebugLimited(qint64 n) const {
  // A large n is cut to the table: 50 with uBound 4 dumps rows 0 to 4.
  dump("diskAllDebugLimited",
       {4, "_Int2Array_", kName, {kHeader}, std::min(uBound(), n), "-#", "-#", true});
}

void Int2Array::diskAllDebugMessage(const QString& theMessage, const QString& head1,
                                    const QString& head2) const {
  // The caller's message comes first, then the fixed column names, then the caller's own names for
  // the same columns.
  const QStringList heads{theMessage, QStringLiteral("index\tInt1\tInt2"),
                          "index\t" + head1 + '\t' + head2};
  dump("diskAllDebugMessage", {7, "_I2A_", kName, heads, uBound(), "-#", "-#", false});
}
