#pragma once

#include <QList>
#include <QString>

#include "tables/WideRowTable.h"

// Rows of one text and seven numbers (as1, ai2 to ai8): a label column's slots (Txt, Now,
// Home, Nx, Ny, Dx, Dy, ID); Now is -1 until the name is stacked.
class Str1Int7Array : public WideRowTable<Str1Int7Array, 7> {
 public:
  QList<qint64> ai8;

  static constexpr const char* kName = "Str1Int7Array";
  static constexpr const char* kNameTag = "_Str1Int7Ary_";

  Str1Int7Array() = default;
  explicit Str1Int7Array(qint64 lastIndex) { myRedim(lastIndex); }

  qint64 get8(qint64 row) const { return number(8, row, "get8"); }
  void set8(qint64 row, qint64 value) { setNumber(8, row, value, "set8"); }
  void eraseAll() { myRedim(-1); }

  static QString cellMessage(const char* operation) {
    return QStringLiteral("Exception:Str1Int7:") + QLatin1String(operation);
  }

 private:
  friend class WideRowTable<Str1Int7Array, 7>;
  QList<qint64>& eighthColumn() { return ai8; }
};
