#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "tables/TextRowTable.h"

// Rows of one number and one text: the pictures of a series (item number, display name), put
// in order of their names. Every operation reports its own failures in the error report window
// and the system log and returns normally; Insert and GetColRow refuse bad arguments in the
// logic-error window instead.
class Int1Str1Array : public TextRowTable<Int1Str1Array, 1> {
 public:
  QStringList as1;
  QList<qint64> ai1;

  Int1Str1Array() = default;
  // Rows 0 to lastIndex holding 0 and the empty text.
  explicit Int1Str1Array(qint64 lastIndex);

  // --- Rows ---
  void AddRow(qint64 number, const QString& text) { appendRow(text, {number}); }
  // Inserts before an existing row (0 to LastRowIndex); appending is AddRow's work.
  void Insert(qint64 row, qint64 number, const QString& text);
  void ResizeArray(qint64 lastIndex);
  void Remove(qint64 row);
  void RemoveAllRows() { resizeRows(-1); }
  // A bad index is reported as the first read of it would be and changes nothing.
  void Swap(qint64 a, qint64 b);
  // The last row index, -1 when empty.
  qint64 LastRowIndex() const { return lastRow(); }

  // --- Cells and lookups ---
  qint64 Get1(qint64 row) const;
  QString Get2(qint64 row) const;
  void Set(qint64 row, qint64 number, const QString& text);
  void Set1(qint64 row, qint64 number);
  void Set2(qint64 row, const QString& text);
  qint64 IndexOfInt1(qint64 number) const { return ai1.indexOf(number); }
  // The first row whose text equals the text apart from letter case, or -1.
  qint64 IndexOfStr1(const QString& text) const;
  // Column 1 as a whole number, column 2 as a text; -99999 after a logic-error window.
  QVariant GetColRow(qint64 column, qint64 row) const;

  // --- Order ---
  void SortInt1() { sortByInt(0); }
  void SortStr1() { sortByText(); }
  // -1: the row belongs before the row above it; 1: after the row below it; 0: in order
  // (order by ai1, then by as1).
  qint64 CompareNeighborsInt(qint64 row) const;
  // Moves the row to its place; returns where it stands, or -1 for a row that does not exist.
  qint64 PutMeInOrderInt1(qint64 row);
  // Searches column 1 for a whole number, column 2 for a text; -2, -1, 0, 1 or 2 as the
  // integer tables' findUnsorted, nearness judged by whole-number values.
  qint64 FindUnsorted(const QVariant& value, qint64& below, qint64& above, bool skipFirstRow);
  // The lowest other row with the same ai1, or -1 (also for a row that does not exist).
  qint64 SameAsMe_ai1(qint64 row) const;

  // --- Copies, export and dump ---
  void CopyAnotherIntoMe(const Int1Str1Array& source);
  // Copies the rows both tables have; neither changes size.
  void CopyAnotherDifferentSizeIntoMe(const Int1Str1Array& source);
  void CopyStrIntoMe(const QStringList& texts);
  void CopyIntIntoMe(const QList<qint64>& numbers);
  // Replaces the caller's texts by the table's texts, in row order.
  void CopyMyStringArrayToExternal(QStringList& target) const { target = as1; }
  // The chosen rows as "index<sep>number<sep>text" lines, each ended by the line end. A
  // separator inside a text is written as "<" + code of its first character + ">"; the table
  // itself is not changed.
  QString CSV_Text(bool withHead, const QString& separator, qint64 rowCount,
                   qint64 endSelector) const;
  // Writes the rows up to highestRow into "DeBug_Plimt" on the Desktop.
  void DiskAllDebugMessage(const QString& message, const QString& numberHead,
                           const QString& textHead, qint64 highestRow) const;
  void DisplayList() const {}

 private:
  friend class TextRowTable<Int1Str1Array, 1>;
  QStringList& textColumn() { return as1; }
  const QStringList& textColumn() const { return as1; }
  QList<qint64>& intColumn(int) { return ai1; }
  const QList<qint64>& intColumn(int) const { return ai1; }
  static void report(const char* member, const RuntimeException& e);
  static void reportOutside(const char* member, qint64 row);
};
