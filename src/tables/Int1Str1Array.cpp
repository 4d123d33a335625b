/*
 * Keeps numbers and texts in two parallel columns, ai1 and as1, where one index names one row, so
 * both must keep the same length. Members check the row first, report a bad one and return a
 * neutral value; good rows are read or written directly or through the row helpers of the base
 * template. Placing a row works by steps: PutMeInOrderInt1 swaps it with a neighbour for as long
 * as CompareNeighborsInt says it is out of order. FindUnsorted reads its cells through GetColRow
 * and needs no order at all.
 */
#include "tables/Int1Str1Array.h"

#include <algorithm>

#include "common/ErrorHandling.h"
#include "common/FileTools.h"
#include "common/GeneralMethods.h"
#include "common/RtrnDateString.h"
#include "common/RtrnString.h"
#include "platform/UiServices.h"
#include "tables/RowVariant.h"

namespace {
const char* const kClass = "Int1Str1Array";
const QString kLogicTitle = QStringLiteral("Logical Error");
}  // namespace

void Int1Str1Array::report(const char* member, const RuntimeException& e) {
  ErrorHandling::ReportCatch(e, Location::cls(kClass, member));
}

void Int1Str1Array::reportOutside(const char* member, qint64 row) {
  report(member, OutOfBoundsException(QStringLiteral("Index %1 is outside the table").arg(row)));
}

Int1Str1Array::Int1Str1Array(qint64 lastIndex) {
  // -1 is the legal way to ask for no rows, and 0 gives one row. After a refusal, such as for -2,
  // the object still exists as an empty table.
  if (lastIndex < -1) {
    reportOutside("Constructor", lastIndex);
    return;
  }
  resizeRows(lastIndex);
}

void Int1Str1Array::Insert(qint64 row, qint64 number, const QString& text) {
  const qint64 last = LastRowIndex();
  // An empty table has last = -1, so even row 0 is refused here. With three rows, 0 to 2 are
  // accepted and 3 is not.
  if (last < row || row < 0) {
    GeneralMethods::ShowLogicError(QStringLiteral("Inappropriate parameter (index: %1 acceptable "
                                                  "range: 0 to %2) - CLASS: %3 -- METHOD: Insert")
                                       .arg(row)
                                       .arg(last)
                                       .arg(kClass),
                                   kLogicTitle);
    return;
  }
  insertRow(row, text, {number});
}

void Int1Str1Array::ResizeArray(qint64 lastIndex) {
  if (lastIndex < -1) return reportOutside("ResizeArray", lastIndex);
  resizeRows(lastIndex);
}

void Int1Str1Array::Remove(qint64 row) {
  if (!hasRow(row)) return reportOutside("Remove", row);
  removeRow(row);
}

void Int1Str1Array::Swap(qint64 a, qint64 b) {
  // a is checked before b, so two bad indexes give one report, and no exchange starts until both
  // have passed.
  if (!hasRow(a)) return reportOutside("Get1", a);
  if (!hasRow(b)) return reportOutside("Get1", b);
  exchangeRows(a, b);
}

qint64 Int1Str1Array::Get1(qint64 row) const {
  // The comma operator reports first and then yields 0, so a caller can't tell a refused row from
  // a stored 0.
  if (!hasRow(row)) return reportOutside("Get1", row), 0;
  return ai1[row];
}

QString Int1Str1Array::Get2(qint64 row) const {
  if (!hasRow(row)) return reportOutside("Get2", row), QString();
  return as1[row];
}

void Int1Str1Array::Set(qint64 row, qint64 number, const QString& text) {
  if (!hasRow(row)) return reportOutside("Set", row);
  writeRow(row, text, {number});
}

void Int1Str1Array::Set1(qint64 row, qint64 number) {
  if (!hasRow(row)) return reportOutside("Set1", row);
  ai1[row] = number;
}

void Int1Str1Array::Set2(qint64 row, const QString& text) {
  if (!hasRow(row)) return reportOutside("Set2", row);
  as1[row] = text;
}

qint64 Int1Str1Array::IndexOfStr1(const QString& text) const {
  const auto found = std::find_if(as1.cbegin(), as1.cend(), [&](const QString& cell) {
    return TextCompare::equal(cell, text);
  });
  return found == as1.cend() ? -1 : found - as1.cbegin();
}

QVariant Int1Str1Array::GetColRow(qint64 column, qint64 row) const {
  // Has the same type as a column 1 cell, so a stored -99999 looks just like a refusal to the
  // caller.
  const QVariant refused = QVariant::fromValue<qint64>(-99999);
  if (column < 1 || row < 0) {
    GeneralMethods::ShowLogicError(QStringLiteral("Problem with Int1Str1Array GetColRow"),
                                   kLogicTitle);
    return refused;
  }
  // Row 0 of an empty table gets past the first check and is stopped here, since LastRowIndex is
  // then -1.
  if (column > 2 || row > LastRowIndex()) {
    GeneralMethods::ShowLogicError(
        QStringLiteral("Problem with Int1Str1Array GetColRow Passed values out of range."),
        kLogicTitle);
    return refused;
  }
  if (column == 1) return QVariant::fromValue<qint64>(ai1[row]);
  return QVariant(as1[row]);
}

// Numbers decide first, and the texts only when the numbers are equal. Rows equal in both give 0,
// which is what lets PutMeInOrderInt1 stop at duplicates.
qint64 Int1Str1Array::CompareNeighborsInt(qint64 row) const {
  if (!hasRow(row)) return reportOutside("CompareNeighborsInt", row), 0;
  const qint64 last = LastRowIndex();
  if (last < 1) return 0;
  const qint64 v = ai1[row];
  // The row against the one after it: 1 when it belongs after that row.
  const auto againstNext = [&] {
    if (ai1[row + 1] != v) return ai1[row + 1] < v ? 1 : 0;
    return TextCompare::compare(as1[row + 1], as1[row]) < 0 ? 1 : 0;
  };
  // The row against the one before it: -1 when it belongs before that row.
  const auto againstPrevious = [&] {
    if (ai1[row - 1] != v) return ai1[row - 1] > v ? -1 : 0;
    return TextCompare::compare(as1[row - 1], as1[row]) > 0 ? -1 : 0;
  };
  if (row == 0) return againstNext();
  // The row before has priority: with ai1 = 5, 3, 1 the middle row fits neither neighbour, and the
  // answer is -1, not 1. The last row must return here, because againstNext would read past the
  // end.
  if (row == last || againstPrevious() == -1) return againstPrevious();
  return againstNext();
}

// Expects the other rows to be in order already, as it stops at the first neighbour that fits.
// With ai1 = 2, 5, 8, 3 and row 3, the 3 passes the 8 and then the 5, and the result is 1.
qint64 Int1Str1Array::PutMeInOrderInt1(qint64 row) {
  if (!hasRow(row)) return reportOutside("PutMeInOrderInt1", row), -1;
  if (LastRowIndex() < 1) return row;
  qint64 p = row;
  qint64 answer = CompareNeighborsInt(p);
  // p - 1 stays in the table because row 0 never gets -1; likewise the last row never gets 1 in
  // the loop below.
  while (answer == -1) {
    Swap(p, p - 1);
    answer = CompareNeighborsInt(--p);
  }
  while (answer == 1) {
    Swap(p, p + 1);
    answer = CompareNeighborsInt(++p);
  }
  return p;
}

// Scans the rows once, keeping the nearest cell on either side of the value. Searching 10, 40, 25
// for the integer 30 sets below to 0, above to 1, then below to 2, and returns 2. An exact match
// returns 0 at once with its row in below; above may then hold a row met earlier. An output for
// which no row was found keeps the caller's value.
qint64 Int1Str1Array::FindUnsorted(const QVariant& value, qint64& below, qint64& above,
                                   bool skipFirstRow) {
  constexpr qint64 kNoneBelow = -2147483648LL;
  constexpr qint64 kNoneAbove = 1999999999;
  const int code = RowVariant::typeCode(value);
  const qint64 column = code == RowVariant::kInteger ? 1 : code == RowVariant::kString ? 2 : 0;
  const qint64 start = skipFirstRow ? 1 : 0;
  const qint64 last = LastRowIndex();
  // With skipFirstRow a table of one row has nothing to search either: last is 0 and start is 1.
  if (last < start) return -2;
  qint64 bestBelow = kNoneBelow;
  qint64 bestAbove = kNoneAbove;
  for (qint64 i = start; i <= last; ++i) {
    const QVariant cell = GetColRow(column, i);
    const int order = RowVariant::compare(value, cell);
    if (order == 0) {
      below = i;
      return 0;
    }
    const qint64 whole = RowVariant::toInt64(cell);
    // The strict comparison keeps the earliest row among equally near cells. It also means a cell
    // must exceed kNoneBelow to count, so that value can stand for "none found".
    if (order > 0 && whole > bestBelow) {
      bestBelow = whole;
      below = i;
    }
    if (order < 0 && whole < bestAbove) {
      bestAbove = whole;
      above = i;
    }
  }
  // Tested first, so -1 says only that nothing lies below; above may or may not have been set.
  if (bestBelow == kNoneBelow) return -1;
  return bestAbove == kNoneAbove ? 1 : 2;
}

qint64 Int1Str1Array::SameAsMe_ai1(qint64 row) const {
  if (!hasRow(row)) return reportOutside("SameAsMe_ai1", row), -1;
  for (qint64 i = 0; i <= LastRowIndex(); ++i) {
    if (i != row && ai1[i] == ai1[row]) return i;
  }
  return -1;
}

void Int1Str1Array::CopyAnotherIntoMe(const Int1Str1Array& source) {
  // Qt lists share their data until one is changed, so later edits to either table don't show in
  // the other.
  ai1 = source.ai1;
  as1 = source.as1;
}

namespace {
// Writes source elements into the target over the indexes both have.
template <class Column>
void copyCommon(Column& target, const Column& source) {
  // The shorter length bounds both reading and writing. Five target rows and three source rows:
  // rows 0 to 2 are overwritten, 3 and 4 keep their values.
  const qsizetype count = std::min(target.size(), source.size());
  std::copy(source.cbegin(), source.cbegin() + count, target.begin());
}
}  // namespace

void Int1Str1Array::CopyAnotherDifferentSizeIntoMe(const Int1Str1Array& source) {
  copyCommon(ai1, source.ai1);
  copyCommon(as1, source.as1);
}

// Surplus texts are dropped instead of appended, which keeps as1 as long as ai1.
void Int1Str1Array::CopyStrIntoMe(const QStringList& texts) { copyCommon(as1, texts); }

void Int1Str1Array::CopyIntIntoMe(const QList<qint64>& numbers) { copyCommon(ai1, numbers); }

QString Int1Str1Array::CSV_Text(bool withHead, const QString& separator, qint64 rowCount,
                                qint64 endSelector) const {
  const qint64 last = LastRowIndex();
  const qint64 rows = last + 1;
  qint64 first = 0;
  qint64 final = -1;
  // Of ten rows, a rowCount of 3 gives rows 7 to 9 when endSelector is 2, otherwise rows 0 to 2. A
  // count of 0, or one below -1, leaves first beyond final, so at most the heading is written.
  if (rowCount == -1 || rowCount > rows) {
    final = last;
  } else if (rowCount >= 0) {
    first = endSelector == 2 ? rows - rowCount : 0;
    final = endSelector == 2 ? last : rowCount - 1;
  }
  QString text;
  if (withHead) text = "Idx" + separator + "Col_1" + separator + "Col_2" + EOL;
  // A ";" inside a text becomes "<59>". An empty separator has no first character to read, hence
  // the test.
  const QString marker =
      separator.isEmpty() ? QString() : QStringLiteral("<%1>").arg(separator.at(0).unicode());
  for (qint64 i = first; i <= final; ++i) {
    // A copy, so the replacement leaves as1 untouched.
    QString cell = as1[i];
    if (!separator.isEmpty()) cell.replace(separator, marker);
    text += QString::number(i) + separator + QString::number(ai1[i]) + separator + cell + EOL;
  }
  return text;
}

void Int1Str1Array::DiskAllDebugMessage(const QString& message, const QString& numberHead,
                                        const QString& textHead, qint64 highestRow) const {
  // Runtime exceptions from the folder, name or writing steps end in a report here, so a debug
  // dump doesn't interrupt its caller.
  try {
    const FolderItem folder = FileTools::CreateFolderOnDesktop(QStringLiteral("DeBug_Plimt"));
    if (!folder) throw NilObjectException(QStringLiteral("No folder DeBug_Plimt"));
    const QString name = RtrnString::rsCorrectFileName(
        RtrnDateString::rsAlphaDateTime(4) + "_Int1Str1Array_" + "Contents" + ".txt", 100);
    const qint64 last = LastRowIndex();
    QStringList lines{QString::fromLatin1(kClass)};
    if (!message.trimmed().isEmpty()) lines += message.trimmed();
    // highestRow is an index and the message gives counts: 4 in a table of ten rows reads "Rows
    // capped at 5. Total Rows: 10".
    if (highestRow < last) {
      lines +=
          QStringLiteral("Rows capped at %1. Total Rows: %2").arg(highestRow + 1).arg(last + 1);
    }
    lines += QStringLiteral("Index\tInt1\tStr1");
    lines += "Index\t" + numberHead + '\t' + textHead;
    for (qint64 i = 0; i <= std::min(highestRow, last); ++i) {
      lines += QString::number(i) + '\t' + QString::number(ai1[i]) + '\t' + as1[i];
    }
    // Comes before the write, so after the message box no lines have been written.
    if (!folder.child(name)) {
      UiServices::instance().messageBox(
          QStringLiteral("Problem with Int1Str1Array DiskAllDebugMessage"));
      return;
    }
    TableDump::writeLines(folder.nativePath(), name, lines);
  } catch (const RuntimeException& e) {
    report("DiskAllDebugMessage", e);
  }
}
