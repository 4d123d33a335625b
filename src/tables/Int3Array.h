#pragma once

#include <QList>
#include <QString>

#include "tables/IntRowTable.h"

// A table of rows of three integers (the settings memory's series scores). Failures are
// reported in message boxes and never reach the caller.
class Int3Array : public IntRowTable<Int3Array, 3> {
 public:
  QList<qint64> ai1;
  QList<qint64> ai2;
  QList<qint64> ai3;
  QString sNameForDebug;

  static constexpr const char* kName = "Int3Array";
  static constexpr const char* kAllMask = "-0000#";
  static constexpr const char* kFirstLastRowEnd = "\r";

  Int3Array() = default;
  // A table of lastIndex + 1 rows of zeros.
  explicit Int3Array(qint64 lastIndex);

  qint64 numElement() const { return ai1.size(); }
  qint64 get3(qint64 row) const { return cell(3, row, "get3"); }
  void set3(qint64 row, qint64 value) { setCell(3, row, value, "set3"); }

  // Copies the other table only when both have the same size; otherwise says so and keeps its
  // own rows.
  void copyAnotherIntoMe(const Int3Array& other);

  void sort_ai3Desc();

  // One box per row, holding that row alone.
  void display() const;
  // One box per row; the box of row k holds rows 0 to k.
  void displayOneAfterAnother() const;
  void displayAllListbox() const {}

  // Developer dumps into the folder "DeBug" (see IntRowTable::dump).
  void diskAllDebug() const;
  // Rows 0 to the smaller of uBound and n.
  void diskAllDebugLimited(qint64 n) const;
  void diskAllDebugMessage(const QString& theMessage, const QString& head1, const QString& head2,
                           const QString& head3) const;

  static void report(const char* operation);

 private:
  friend class IntRowTable<Int3Array, 3>;
  QList<qint64>& columnRef(int c) { return c == 1 ? ai1 : c == 2 ? ai2 : ai3; }
  const QList<qint64>& columnRef(int c) const { return c == 1 ? ai1 : c == 2 ? ai2 : ai3; }
};
