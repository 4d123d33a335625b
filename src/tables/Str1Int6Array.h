#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "tables/WideRowTable.h"

// Rows of one text and six numbers: the margin names of one side of the picture (text, home,
// route node x and y, dot x and y, dot id), sorted by home before they are stacked.
class Str1Int6Array : public WideRowTable<Str1Int6Array, 6> {
 public:
  QStringList as1;
  QList<qint64> ai2;
  QList<qint64> ai3;
  QList<qint64> ai4;
  QString sNameForDebug;
  QList<qint64> ai5;
  QList<qint64> ai6;
  QList<qint64> ai7;

  static constexpr const char* kName = "Str1Int6Array";
  static constexpr const char* kPiece = "_Str1Int6Ary_";

  Str1Int6Array() = default;
  // Rows 0 to lastIndex of the empty text and zeros.
  explicit Str1Int6Array(qint64 lastIndex) { myRedim(lastIndex); }

  // Ascending by ai2, moving whole rows.
  void sort2() { sortByInt(0); }

  static QString cellMessage(const char* operation);

 private:
  friend class TextRowTable<Str1Int6Array, 6>;
  QStringList& textColumn() { return as1; }
  const QStringList& textColumn() const { return as1; }
  QList<qint64>& intColumn(int c) { return *columns()[c]; }
  const QList<qint64>& intColumn(int c) const {
    return *const_cast<Str1Int6Array*>(this)->columns()[c];
  }
  std::array<QList<qint64>*, 6> columns() { return {&ai2, &ai3, &ai4, &ai5, &ai6, &ai7}; }
};
