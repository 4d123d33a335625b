#pragma once

#include <QList>
#include <QString>

#include "tables/WideRowTable.h"

// Rows of one text and six numbers (as1, ai2 to ai7): the margin names of one side of the
// picture (text, home, route node x and y, dot x and y, dot id), sorted by home before they
// are stacked.
class Str1Int6Array : public WideRowTable<Str1Int6Array, 6> {
 public:
  static constexpr const char* kName = "Str1Int6Array";
  static constexpr const char* kNameTag = "_Str1Int6Ary_";

  Str1Int6Array() = default;
  // Rows 0 to lastIndex of the empty text and zeros.
  explicit Str1Int6Array(qint64 lastIndex) { myRedim(lastIndex); }

  // Ascending by ai2, moving whole rows.
  void sort2() { sortByInt(0); }

  static QString cellMessage(const char* operation);

 private:
  friend class WideRowTable<Str1Int6Array, 6>;
  // Never asked for: the table has six number columns.
  QList<qint64>& eighthColumn() { return ai7; }
};
