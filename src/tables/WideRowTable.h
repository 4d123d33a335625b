#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "platform/UiServices.h"
#include "tables/TextRowTable.h"

// What Str1Int6Array and Str1Int7Array share: a text column as1 and K number columns ai2 on.
// The cell operations (getN, setN, set) refuse a row outside the table with a message box
// (Table::cellMessage) and then return "~~GVBHYTRF" or -99999, or write nothing. The row
// operations insert and myRedim throw OutOfBoundsException to their caller for an index the
// table cannot take.
template <class Table, int K>
class WideRowTable : public TextRowTable<Table, K> {
 public:
  // The columns both tables have, in their order; Str1Int7Array adds ai8.
  QStringList as1;
  QList<qint64> ai2;
  QList<qint64> ai3;
  QList<qint64> ai4;
  QString sNameForDebug;
  QList<qint64> ai5;
  QList<qint64> ai6;
  QList<qint64> ai7;

  static constexpr const char* kNoText = "~~GVBHYTRF";
  static constexpr qint64 kNoNumber = -99999;

  template <class... V>
  requires(sizeof...(V) == K) void append(const QString& text, V... numbers) {
    this->appendRow(text, {qint64(numbers)...});
  }
  template <class... V>
  requires(sizeof...(V) == K) void insert(qint64 row, const QString& text, V... numbers) {
    this->insertRow(row, text, {qint64(numbers)...});
  }
  template <class... V>
  requires(sizeof...(V) == K) void set(qint64 row, const QString& text, V... numbers) {
    if (!this->hasRow(row)) return refuse("set");
    this->writeRow(row, text, {qint64(numbers)...});
  }

  // A bad index is refused like the first read of it and changes nothing.
  void swap(qint64 a, qint64 b) {
    if (!this->hasRow(a) || !this->hasRow(b)) return refuse("get1");
    this->exchangeRows(a, b);
  }
  void reverse() { this->reverseRows(); }
  void myRedim(qint64 lastIndex) { this->resizeRows(lastIndex); }
  // The last row index, -1 when empty.
  qint64 uBound() const { return this->lastRow(); }

  QString get1(qint64 row) const {
    if (!this->hasRow(row)) return refuse("get1"), QString::fromLatin1(kNoText);
    return this->texts()[row];
  }
  qint64 get2(qint64 row) const { return number(2, row, "get2"); }
  qint64 get3(qint64 row) const { return number(3, row, "get3"); }
  qint64 get4(qint64 row) const { return number(4, row, "get4"); }
  qint64 get5(qint64 row) const { return number(5, row, "get5"); }
  qint64 get6(qint64 row) const { return number(6, row, "get6"); }
  qint64 get7(qint64 row) const { return number(7, row, "get7"); }
  void set1(qint64 row, const QString& text) {
    if (!this->hasRow(row)) return refuse("set1");
    this->texts()[row] = text;
  }
  void set2(qint64 row, qint64 value) { setNumber(2, row, value, "set2"); }
  void set3(qint64 row, qint64 value) { setNumber(3, row, value, "set3"); }
  void set4(qint64 row, qint64 value) { setNumber(4, row, value, "set4"); }
  void set5(qint64 row, qint64 value) { setNumber(5, row, value, "set5"); }
  void set6(qint64 row, qint64 value) { setNumber(6, row, value, "set6"); }
  void set7(qint64 row, qint64 value) { setNumber(7, row, value, "set7"); }

  // Ascending by as1, ai3 or ai5, moving whole rows.
  void sort1() { this->sortByText(); }
  void sort3() { this->sortByInt(3 - 2); }
  void sort5() { this->sortByInt(5 - 2); }

  // One box per row: the text and the numbers, two blanks apart.
  void display() const { this->displayEachRow(); }
  // One box; every row ends with a carriage return.
  void displayAll() const { this->displayRange(0, uBound()); }
  void displayFirst(qint64 n) const { this->displayRange(0, RowDisplay::lastOfFirst(uBound(), n)); }
  void displayLast(qint64 n) const {
    this->displayRange(RowDisplay::firstOfLast(uBound(), n), uBound());
  }

  // Writes the table into the folder "DeBug"; says so in a box when it cannot. A file that
  // cannot be written throws IOException to the caller.
  void diskAllDebug() const {
    static int upper = 0;
    static int lower = 0;
    QString heading = QStringLiteral("index\tString1");
    for (int c = 1; c <= K; ++c) heading += QStringLiteral("\tInteger%1").arg(c);
    if (!this->writeLetteredDump(upper, lower, Table::kNameTag, Table::kName, heading)) {
      UiServices::instance().messageBox(
          QStringLiteral("Failure to write to disk - diskAllDebug %1").arg(Table::kName));
    }
  }

 protected:
  friend class TextRowTable<Table, K>;
  QStringList& textColumn() { return as1; }
  const QStringList& textColumn() const { return as1; }
  // Number column c from 0: ai2 to ai7, then the table's own eighth column.
  QList<qint64>& intColumn(int c) {
    switch (c) {
      case 0:
        return ai2;
      case 1:
        return ai3;
      case 2:
        return ai4;
      case 3:
        return ai5;
      case 4:
        return ai6;
      case 5:
        return ai7;
      default:
        return static_cast<Table&>(*this).eighthColumn();
    }
  }
  const QList<qint64>& intColumn(int c) const {
    return const_cast<WideRowTable&>(*this).intColumn(c);
  }

  static void refuse(const char* operation) {
    UiServices::instance().messageBox(Table::cellMessage(operation));
  }
  // Column digit d addresses ai<d>.
  qint64 number(int digit, qint64 row, const char* operation) const {
    if (!this->hasRow(row)) return refuse(operation), kNoNumber;
    return this->ints(digit - 2)[row];
  }
  void setNumber(int digit, qint64 row, qint64 value, const char* operation) {
    if (!this->hasRow(row)) return refuse(operation);
    this->ints(digit - 2)[row] = value;
  }
};
