#pragma once

#include <QList>
#include <QString>

#include "tables/IntRowTable.h"

// A table of rows of two integers (the settings memory's series uses, the label engine's
// (key, index) pairs). Failures are reported in message boxes and never reach the caller.
class Int2Array : public IntRowTable<Int2Array, 2> {
 public:
  QList<qint64> ai1;
  QString sNameForDebug;
  QList<qint64> ai2;

  static constexpr const char* kName = "Int2Array";
  static constexpr const char* kAllMask = "-#";
  static constexpr const char* kFirstLastRowEnd = "\n";

  Int2Array() = default;
  // A table of lastIndex + 1 rows of zeros.
  explicit Int2Array(qint64 lastIndex);

  // Becomes an exact copy of the other table's rows, whatever the sizes.
  void copyAnotherIntoMe(const Int2Array& other);
  // Same rows in the same order; the debug name does not count.
  bool rfSameAsAnother(const Int2Array& other) const;

  // The first row holding the value in column 1 or 2, or -1.
  qint64 findValue(qint64 column, qint64 value) const;
  qint64 hasThisValue_ai2(qint64 value) const;
  // Drops every row whose ai2 is below the limit; the others keep their order.
  void removeTwoSmallValue_ai2(qint64 limit);

  void sort_ai2();
  void sort_ai1_ai2();
  void sort_ai1_ai2Desc();
  // Row i orders after row j by ai1, then ai2 (both ascending).
  bool rfGreater_Element1_Element2(qint64 i, qint64 j) const;
  // Row i orders after row j by ai1 ascending, then ai2 descending.
  bool rfGreater_Element1_Element2Desc(qint64 i, qint64 j) const;
  // Adds (a, b) in front of the first row whose ai1 is a or more; returns its index.
  qint64 insertInRightPlace(qint64 a, qint64 b);

  void displayOneAfterAnother() const;

  // Developer dumps into the folder "DeBug" (see IntRowTable::dump).
  void diskAllDebug() const;
  // Rows 0 to the smaller of uBound and n.
  void diskAllDebugLimited(qint64 n) const;
  void diskAllDebugMessage(const QString& theMessage, const QString& head1,
                           const QString& head2) const;

  static void report(const char* operation);

 private:
  friend class IntRowTable<Int2Array, 2>;
  QList<qint64>& columnRef(int c) { return c == 1 ? ai1 : ai2; }
  const QList<qint64>& columnRef(int c) const { return c == 1 ? ai1 : ai2; }
};
