/*
 * Turns integers into text for displays and dumps, either one number by its mask or a whole row
 * with separators between values.
 */
#include "tables/RowFormat.h"

#include <cstring>

QString RowFormat::number(qint64 value, const char* mask) {
  // Unsigned magnitude, so the most negative value renders too.
  const quint64 magnitude = value < 0 ? 0 - quint64(value) : quint64(value);
  QString digits = QString::number(magnitude);
  if (std::strcmp(mask, "#") == 0) return digits;
  // Padding comes before the sign, so -42 becomes 00042 and then -00042.
  if (std::strcmp(mask, "-0000#") == 0) digits = digits.rightJustified(5, u'0');
  return value < 0 ? u'-' + digits : digits;
}

QString RowFormat::joinRow(const qint64* values, int count, const char* mask,
                           const QString& separator) {
  QString text;
  for (int c = 0; c < count; ++c) {
    if (c > 0) text += separator;
    text += number(values[c], mask);
  }
  return text;
}
