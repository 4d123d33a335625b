/*
 * Sorts variants into four kinds and lets the kind decide how two values are compared and how a
 * value becomes a whole number.
 */
#include "tables/RowVariant.h"

#include "tables/TextCompare.h"

int RowVariant::typeCode(const QVariant& value) {
  switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
      return kInteger;
    case QMetaType::Double:
    case QMetaType::Float:
      return kDouble;
    case QMetaType::QString:
      return kString;
    default:
      return kEmpty;
  }
}

int RowVariant::compare(const QVariant& a, const QVariant& b) {
  const int ka = typeCode(a);
  const int kb = typeCode(b);
  // Two whole numbers stay in 64 bits, since a double cannot hold every integer above 2^53
  // exactly.
  if (ka == kInteger && kb == kInteger) {
    const qint64 x = a.toLongLong();
    const qint64 y = b.toLongLong();
    // Subtracting the two tests gives 1, 0 or -1 without the overflow that x - y could have.
    return (x > y) - (x < y);
  }
  if ((ka == kInteger || ka == kDouble) && (kb == kInteger || kb == kDouble)) {
    const double x = a.toDouble();
    const double y = b.toDouble();
    return (x > y) - (x < y);
  }
  return TextCompare::compare(a.toString(), b.toString());
}

qint64 RowVariant::toInt64(const QVariant& value) {
  if (typeCode(value) == kString) return value.toString().trimmed().toLongLong();
  return value.toLongLong();
}
