#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "tables/WideRowTable.h"

// Rows of one text and seven numbers: a label column's slots (Txt, Now, Home, Nx, Ny, Dx, Dy,
// ID); Now is -1 until the name is stacked.
class Str1Int7Array : public WideRowTable<Str1Int7Array, 7> {
 public:
  QStringList as1;
  QList<qint64> ai2;
  QList<qint64> ai3;
  QList<qint64> ai4;
  QString sNameForDebug;
  QList<qint64> ai5;
  QList<qint64> ai6;
  QList<qint64> ai7;
  QList<qint64> ai8;

  static constexpr const char* kName = "Str1Int7Array";
  static constexpr const char* kPiece = "_Str1Int7Ary_";

  Str1Int7Array() = default;
  // Rows 0 to lastIndex of the empty text and zeros.
  explicit Str1Int7Array(qint64 lastIndex) { myRedim(lastIndex); }

  qint64 get8(qint64 row) const { return number(8, row, "get8"); }
  void set8(qint64 row, qint64 value) { setNumber(8, row, value, "set8"); }
  void eraseAll() { myRedim(-1); }

  static QString cellMessage(const char* operation) {
    return QStringLiteral("Exception:Str1Int7:") + QLatin1String(operation);
  }

 private:
  friend class TextRowTable<Str1Int7Array, 7>;
  QStringList& textColumn() { return as1; }
  const QStringList& textColumn() const { return as1; }
  QList<qint64>& intColumn(int c) { return *columns()[c]; }
  const QList<qint64>& intColumn(int c) const {
    return *const_cast<Str1Int7Array*>(this)->columns()[c];
  }
  std::array<QList<qint64>*, 7> columns() { return {&ai2, &ai3, &ai4, &ai5, &ai6, &ai7, &ai8}; }
};
