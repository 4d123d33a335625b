#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <utility>

#include "common/ReturnString.h"
#include "common/RuntimeException.h"
#include "tables/RowDisplay.h"
#include "tables/RowFormat.h"
#include "tables/RowSort.h"
#include "tables/TableDump.h"
#include "tables/TextCompare.h"

// What the string-keyed tables share: rows of one text and K 64-bit integers kept as parallel
// columns of equal length, numbered from 0. Table names its columns and provides
//   QStringList& textColumn()    and its const form,
//   QList<qint64>& intColumn(int c)  and its const form, c from 0 to K - 1.
// The helpers here check nothing unless they say so; each table applies its own failure style.
template <class Table, int K>
class TextRowTable {
 protected:
  TextRowTable() = default;

  const QStringList& texts() const { return static_cast<const Table&>(*this).textColumn(); }
  QStringList& texts() { return static_cast<Table&>(*this).textColumn(); }
  const QList<qint64>& ints(int c) const { return static_cast<const Table&>(*this).intColumn(c); }
  QList<qint64>& ints(int c) { return static_cast<Table&>(*this).intColumn(c); }

  qint64 lastRow() const { return texts().size() - 1; }
  bool hasRow(qint64 row) const { return row >= 0 && row <= lastRow(); }

  static void throwOutside(qint64 index) {
    throw OutOfBoundsException(QStringLiteral("Index %1 is outside the table").arg(index));
  }

  // Resizes every column to the last index; rows added hold the empty text and zeros.
  // Throws OutOfBoundsException below -1.
  void resizeRows(qint64 lastIndex) {
    if (lastIndex < -1) throwOutside(lastIndex);
    texts().resize(lastIndex + 1);
    for (int c = 0; c < K; ++c) ints(c).resize(lastIndex + 1);
  }

  void appendRow(const QString& text, const std::array<qint64, K>& numbers) {
    texts().append(text);
    for (int c = 0; c < K; ++c) ints(c).append(numbers[c]);
  }

  // Rows from i on move one up; i equal to the number of rows appends. Throws when i is
  // outside 0 to the number of rows.
  void insertRow(qint64 i, const QString& text, const std::array<qint64, K>& numbers) {
    if (i < 0 || i > lastRow() + 1) throwOutside(i);
    texts().insert(i, text);
    for (int c = 0; c < K; ++c) ints(c).insert(i, numbers[c]);
  }

  // Throws when the row does not exist, before any column changes.
  void removeRow(qint64 row) {
    if (!hasRow(row)) throwOutside(row);
    texts().removeAt(row);
    for (int c = 0; c < K; ++c) ints(c).removeAt(row);
  }

  void writeRow(qint64 row, const QString& text, const std::array<qint64, K>& numbers) {
    texts()[row] = text;
    for (int c = 0; c < K; ++c) ints(c)[row] = numbers[c];
  }

  void exchangeRows(qint64 k, qint64 m) {
    texts().swapItemsAt(k, m);
    for (int c = 0; c < K; ++c) ints(c).swapItemsAt(k, m);
  }

  template <class MustFollow>
  void sortRows(MustFollow&& mustFollow) {
    RowSort::shellSort(lastRow() + 1, mustFollow,
                       [this](qint64 k, qint64 m) { exchangeRows(k, m); });
  }
  void sortByText() {
    sortRows(
        [this](qint64 k, qint64 m) { return TextCompare::compare(texts()[k], texts()[m]) > 0; });
  }
  void sortByInt(int c) {
    sortRows([this, c](qint64 k, qint64 m) { return ints(c)[k] > ints(c)[m]; });
  }

  // Reverses the row order, exchanging row k with row last - k.
  void reverseRows() {
    const qint64 last = lastRow();
    for (qint64 k = 0; k < last - k; ++k) exchangeRows(k, last - k);
  }

  std::array<qint64, K> rowNumbers(qint64 row) const {
    std::array<qint64, K> numbers{};
    for (int c = 0; c < K; ++c) numbers[c] = ints(c)[row];
    return numbers;
  }

  // The row's text and its numbers ("-#"), joined by the separator.
  QString joinedRow(qint64 row, const QString& separator) const {
    const std::array<qint64, K> numbers = rowNumbers(row);
    return texts()[row] + separator + RowFormat::joinRow(numbers.data(), K, "-#", separator);
  }
  auto rowText() const {
    return [this](qint64 row) { return joinedRow(row, QStringLiteral("  ")); };
  }

  void displayEachRow() const { RowDisplay::boxPerRow(lastRow(), rowText()); }
  // Rows first to last in one box, each ended by a carriage return.
  void displayRange(qint64 first, qint64 last) const {
    RowDisplay::oneBox(first, last, rowText(), QStringLiteral("\r"));
  }

  // A lettered dump into the folder "DeBug": the stamp, the next tag of the class, the name tag and
  // the debug name, cut to 35 characters; the class line, the debug name, the heading, then one
  // line per row (index, text, numbers, TAB-separated). Returns false, writing nothing, when
  // the folder cannot be had. Throws IOException when the file cannot be written.
  bool writeLetteredDump(int& upper, int& lower, const char* nameTag, const QString& classLine,
                         const QString& heading) const {
    const QString tag = TableDump::nextTag(upper, lower);
    const QString folder = TableDump::debugFolder();
    if (folder.isEmpty()) return false;
    const QString& debugName = static_cast<const Table&>(*this).sNameForDebug;
    const QString name = ReturnString::rsCorrectFileName(
        ReturnString::rsAlphaDateTime(4) + tag + nameTag + debugName, 35);
    QStringList lines{classLine, debugName, heading};
    const QString tab = QStringLiteral("\t");
    for (qint64 row = 0; row <= lastRow(); ++row) {
      lines += QString::number(row) + tab + joinedRow(row, tab);
    }
    TableDump::writeLines(folder, name, lines);
    return true;
  }
};
