#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "tables/TextRowTable.h"

// Rows of one text and one number: the chooser's pictures of a series (name, item number) and
// the Inspector's recent-object lists (name, record id). The cell operations refuse a row
// outside the table with a message box and then return "~~GVBHYTRF" or -99999, or write
// nothing; insert, remove and myRedim throw OutOfBoundsException to their caller instead.
class Str1Int1Array : public TextRowTable<Str1Int1Array, 1> {
 public:
  QStringList asOne;
  QList<qint64> aiTwo;
  QString sNameForDebug;

  static constexpr const char* kNoText = "~~GVBHYTRF";
  static constexpr qint64 kNoNumber = -99999;

  Str1Int1Array() = default;
  // Rows 0 to lastIndex of the empty text and 0.
  explicit Str1Int1Array(qint64 lastIndex) { myRedim(lastIndex); }

  bool _Untitled_Action() const { return false; }

  void append(const QString& text, qint64 number) { appendRow(text, {number}); }
  // i from 0 to size(); size() appends.
  void insert(qint64 i, const QString& text, qint64 number) { insertRow(i, text, {number}); }
  void remove(qint64 row) { removeRow(row); }
  void myRedim(qint64 lastIndex) { resizeRows(lastIndex); }
  qint64 uBound() const { return lastRow(); }
  qint64 size() const { return lastRow() + 1; }

  QString get1(qint64 row) const;
  qint64 get2(qint64 row) const;
  void set(qint64 row, const QString& text, qint64 number);
  void set1(qint64 row, const QString& text);
  void set2(qint64 row, qint64 number);
  // A bad index is refused like the first read of it and changes nothing.
  void swap(qint64 a, qint64 b);

  // Ascending by the text (the system's text comparison) or by the number; whole rows move.
  void sort1() { sortByText(); }
  void sort2() { sortByInt(0); }

  // The first row holding the number, or -1.
  qint64 indexOfInt1(qint64 number) const { return aiTwo.indexOf(number); }

  // Searches the texts for s, else for the nearest smaller and larger texts. Returns -2 (no row
  // to search), 0 (found: below), -1 (nothing smaller: below takes the value of above),
  // 1 (only smaller: below) or 2 (both).
  qint64 findUnsorted_asOne(bool skipFirstRow, const QString& s, qint64& below,
                            qint64& above) const;
  // The lowest other row with an equal text, or -1 (also for a row that does not exist).
  qint64 sameOneAsMe(qint64 row) const;
  // Moves the row to its place in a table otherwise in ascending text order; returns where it
  // stands. A row that does not exist is refused and its index returned, nothing moved.
  qint64 putMeInOrder(qint64 row);

  void display() const { displayEachRow(); }
  void displayAll() const { displayRange(0, uBound()); }
  // Writes the table into the folder "DeBug"; nothing when the folder cannot be had. A file
  // that cannot be written throws IOException to the caller.
  void diskAllDebug() const;

 private:
  friend class TextRowTable<Str1Int1Array, 1>;
  QStringList& textColumn() { return asOne; }
  const QStringList& textColumn() const { return asOne; }
  QList<qint64>& intColumn(int) { return aiTwo; }
  const QList<qint64>& intColumn(int) const { return aiTwo; }
  static void refuse(const char* operation);
};
