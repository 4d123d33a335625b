#pragma once

#include <QList>
#include <QString>
#include <algorithm>
#include <array>
#include <utility>

#include "common/ErrorHandling.h"
#include "common/ReturnString.h"
#include "platform/UiServices.h"
#include "tables/RowDisplay.h"
#include "tables/RowFormat.h"
#include "tables/RowSort.h"
#include "tables/TableDump.h"

// What Int2Array and Int3Array share: rows of N 64-bit integers kept as N parallel columns of
// equal length, numbered from 0. Table names its columns (ai1, ai2, ...) and provides
//   QList<qint64>& columnRef(int c) / const QList<qint64>& columnRef(int c) const  (c from 1),
//   static void report(const char* operation)     the class's own failure report,
//   static constexpr const char* kName            "Int2Array" or "Int3Array",
//   static constexpr const char* kAllMask         value mask of displayAll,
//   static constexpr const char* kFirstLastRowEnd row end of displayFirst and displayLast.
// Every operation checks its indexes before it touches a column: a refused operation reports
// itself once and changes nothing; a refused read returns 0. No operation throws.
template <class Table, int N>
class IntRowTable {
 public:
  // The last row index; -1 when the table is empty. Read from column 1 alone.
  qint64 uBound() const { return col(1).size() - 1; }

  // Sets the last index of every column: rows after it are dropped, new rows hold 0.
  void myRedim(qint64 lastIndex) {
    if (!redim(lastIndex)) Table::report("myRedim");
  }

  template <class... V>
  requires(sizeof...(V) == N) void append(V... values) {
    const std::array<qint64, N> row{qint64(values)...};
    for (int c = 0; c < N; ++c) col(c + 1).append(row[c]);
  }

  // Rows from `row` on move one index up; `row` equal to the number of rows appends.
  template <class... V>
  requires(sizeof...(V) == N) void insert(qint64 row, V... values) {
    if (row < 0 || row > uBound() + 1) return Table::report("insert");
    const std::array<qint64, N> cells{qint64(values)...};
    for (int c = 0; c < N; ++c) col(c + 1).insert(row, cells[c]);
  }

  template <class... V>
  requires(sizeof...(V) == N) void set(qint64 row, V... values) {
    if (!hasRow(row)) return Table::report("set");
    const std::array<qint64, N> cells{qint64(values)...};
    for (int c = 0; c < N; ++c) col(c + 1)[row] = cells[c];
  }

  void remove(qint64 row) {
    if (!hasRow(row)) return Table::report("remove");
    for (int c = 1; c <= N; ++c) col(c).removeAt(row);
  }

  // A column number the table does not have gives 0 without a report.
  qint64 get(qint64 column, qint64 row) const {
    if (!hasColumn(column)) return 0;
    return cell(int(column), row, "get");
  }
  qint64 get1(qint64 row) const { return cell(1, row, "get1"); }
  qint64 get2(qint64 row) const { return cell(2, row, "get2"); }
  void set1(qint64 row, qint64 value) { setCell(1, row, value, "set1"); }
  void set2(qint64 row, qint64 value) { setCell(2, row, value, "set2"); }

  // Both rows are checked first, so a bad index never spoils the other row.
  void swap(qint64 i, qint64 j) {
    if (!hasRow(i) || !hasRow(j)) return Table::report("swap");
    exchangeRows(i, j);
  }

  void reverse() {
    const qint64 last = uBound();
    if (last < 0) return;
    for (qint64 k = 0; k <= last / 2; ++k) swap(k, last - k);
  }

  // Fills column `which` from values, over the rows both have; the size never changes.
  void copyIntoMe(qint64 which, const QList<qint64>& values) {
    const qint64 last = std::min(uBound(), qint64(values.size()) - 1);
    if (!hasColumn(which)) {
      UiServices::instance().messageBox(
          QStringLiteral("copyIntoMe passed a %1 value that is out of bounds").arg(which));
      return;
    }
    QList<qint64>& target = col(int(which));
    for (qint64 i = 0; i <= last; ++i) target[i] = values[i];
  }

  // Copies the source column onto the destination column of the same table.
  void copyToInternal(qint64 destination, qint64 source) {
    if (destination == source) return;
    for (const qint64 number : {destination, source}) {
      if (!hasColumn(number)) {
        UiServices::instance().messageBox(
            QStringLiteral("%1:copyToInternal passed a %2 that is out of range")
                .arg(Table::kName)
                .arg(number));
        return;
      }
    }
    col(int(destination)) = col(int(source));
  }

  // The lowest other row whose ai1 equals that of `row`, or -1.
  qint64 sameAsMe_ai1(qint64 row) const {
    if (!hasRow(row)) {
      Table::report("sameAsMe_ai1");
      return -1;
    }
    const QList<qint64>& keys = col(1);
    for (qint64 i = 0; i < keys.size(); ++i) {
      if (i != row && keys[i] == keys[row]) return i;
    }
    return -1;
  }

  // Linear search of one column. Returns -2 (no row to search), -1 (no smaller value, or a
  // column the table does not have), 0 (found: below = its row), 1 (only a smaller value: below)
  // or 2 (both: below and above). The outputs are written only as the scan meets them.
  qint64 findUnsorted(qint64 column, bool skipFirstRow, qint64 value, qint64& below,
                      qint64& above) const {
    constexpr qint64 kNoneBelow = -1999999999;
    constexpr qint64 kNoneAbove = 1999999999;
    const qint64 last = uBound();
    const qint64 start = skipFirstRow ? 1 : 0;
    if (last < start) return -2;
    if (!hasColumn(column)) return -1;
    const QList<qint64>& cells = col(int(column));
    qint64 bestBelow = kNoneBelow;
    qint64 bestAbove = kNoneAbove;
    for (qint64 i = start; i <= last; ++i) {
      const qint64 d = cells[i];
      if (d == value) {
        below = i;
        return 0;
      }
      if (d < value && d > bestBelow) {
        below = i;
        bestBelow = d;
      }
      if (d > value && d < bestAbove) {
        above = i;
        bestAbove = d;
      }
    }
    if (bestBelow == kNoneBelow) return -1;
    if (bestAbove == kNoneAbove) return 1;
    return 2;
  }

  // The first row whose ai1 holds the value, or -1.
  qint64 hasThisValue_ai1(qint64 value) const { return col(1).indexOf(value); }

  // Drops every row whose ai1 is above the limit; the others keep their order.
  void removeTooBigValue_ai1(qint64 limit) {
    removeRowsWhere([&](qint64 row) { return col(1)[row] > limit; });
  }

  void sort_ai1() {
    sortRows([this](qint64 k, qint64 m) { return col(1)[k] > col(1)[m]; });
  }
  void sort_ai2Desc() {
    sortRows([this](qint64 k, qint64 m) { return col(2)[k] < col(2)[m]; });
  }

  // Moves one row up or down to its place by ai1 in a table otherwise in ascending ai1 order;
  // it never passes a row of an equal key. Returns where the row stands, or -1 for a bad row.
  qint64 putMeInOrder(qint64 row) {
    if (!hasRow(row)) {
      Table::report("putMeInOrder");
      return -1;
    }
    const QList<qint64>& keys = col(1);
    const qint64 key = keys[row];
    const qint64 last = uBound();
    if (last < 1) return row;
    bool towardEnd = row == 0;
    if (row != 0 && row != last) {
      if (key < keys[row - 1]) {
        towardEnd = false;
      } else if (keys[row + 1] < key) {
        towardEnd = true;
      } else {
        return row;
      }
    }
    qint64 p = row;
    if (towardEnd) {
      for (; p < last && key > col(1)[p + 1]; ++p) swap(p, p + 1);
    } else {
      for (; p > 0 && col(1)[p - 1] > key; --p) swap(p, p - 1);
    }
    return p;
  }

  // One box with all rows; "No data in the <class>" for an empty table.
  void displayAll() const {
    const qint64 last = uBound();
    if (last < 0) {
      UiServices::instance().messageBox(QStringLiteral("No data in the %1").arg(Table::kName));
      return;
    }
    RowDisplay::oneBox(0, last, rowTextWith(Table::kAllMask), EOL);
  }
  void displayFirst(qint64 n) const {
    RowDisplay::oneBox(0, RowDisplay::lastOfFirst(uBound(), n), rowTextWith("-#"),
                       QString::fromLatin1(Table::kFirstLastRowEnd));
  }
  void displayLast(qint64 n) const {
    RowDisplay::oneBox(RowDisplay::firstOfLast(uBound(), n), uBound(), rowTextWith("-#"),
                       QString::fromLatin1(Table::kFirstLastRowEnd));
  }

 protected:
  IntRowTable() = default;

  // One developer dump into the folder "DeBug": the class line, the debug name, the head lines,
  // then rows 0 to lastRow as index and values joined by TABs. Without the folder a plain dump
  // beeps and writes nothing, a limited one counts it as a failure. Failures are reported.
  struct DumpPlan {
    int stampStyle;
    const char* tag;
    QString classLine;
    QStringList heads;
    qint64 lastRow;
    const char* indexMask;
    const char* valueMask;
    bool limited;
  };
  void dump(const char* operation, const DumpPlan& plan) const {
    try {
      const QString& debugName = static_cast<const Table&>(*this).sNameForDebug;
      const QString folder = TableDump::debugFolder();
      if (folder.isEmpty()) {
        if (plan.limited) throw IOException(QStringLiteral("No folder DeBug"));
        UiServices::instance().beep();
        return;
      }
      const QString name = ReturnString::rsCorrectFileName(
          ReturnString::rsAlphaDateTime(plan.stampStyle) + plan.tag + debugName, 35);
      QStringList lines{plan.classLine, debugName};
      lines += plan.heads;
      const QString tab = QStringLiteral("\t");
      for (qint64 row = 0; row <= plan.lastRow; ++row) {
        const std::array<qint64, N> values = rowValues(row);
        lines += RowFormat::number(row, plan.indexMask) + tab +
                 RowFormat::joinRow(values.data(), N, plan.valueMask, tab);
      }
      TableDump::writeLines(folder, name, lines);
    } catch (const RuntimeException&) {
      Table::report(operation);
    }
  }

  const QList<qint64>& col(int c) const { return static_cast<const Table&>(*this).columnRef(c); }
  QList<qint64>& col(int c) { return static_cast<Table&>(*this).columnRef(c); }
  bool hasRow(qint64 row) const { return row >= 0 && row <= uBound(); }
  static bool hasColumn(qint64 c) { return c >= 1 && c <= N; }

  bool redim(qint64 lastIndex) {
    if (lastIndex < -1) return false;
    for (int c = 1; c <= N; ++c) col(c).resize(lastIndex + 1);
    return true;
  }

  qint64 cell(int c, qint64 row, const char* operation) const {
    if (!hasRow(row)) {
      Table::report(operation);
      return 0;
    }
    return col(c)[row];
  }

  void setCell(int c, qint64 row, qint64 value, const char* operation) {
    if (!hasRow(row)) return Table::report(operation);
    col(c)[row] = value;
  }

  // Exchanges whole rows directly, without the checks of swap.
  void exchangeRows(qint64 k, qint64 m) {
    for (int c = 1; c <= N; ++c) std::swap(col(c)[k], col(c)[m]);
  }

  template <class MustFollow>
  void sortRows(MustFollow&& mustFollow) {
    RowSort::shellSort(uBound() + 1, mustFollow,
                       [this](qint64 k, qint64 m) { exchangeRows(k, m); });
  }

  // Scans from the last row down, so a removal moves only rows already examined.
  template <class Predicate>
  void removeRowsWhere(Predicate&& doomed) {
    for (qint64 row = uBound(); row >= 0; --row) {
      if (doomed(row)) remove(row);
    }
  }

  std::array<qint64, N> rowValues(qint64 row) const {
    std::array<qint64, N> values{};
    for (int c = 0; c < N; ++c) values[c] = col(c + 1)[row];
    return values;
  }

  QString rowText(qint64 row, const char* mask) const {
    const std::array<qint64, N> values = rowValues(row);
    return RowFormat::joinRow(values.data(), N, mask);
  }
  auto rowTextWith(const char* mask) const {
    return [this, mask](qint64 row) { return rowText(row, mask); };
  }
};
