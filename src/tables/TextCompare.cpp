/*
 * Compares texts without regard to letter case; equal is compare giving zero.
 */
#include "tables/TextCompare.h"

int TextCompare::compare(const QString& a, const QString& b) {
  return QString::compare(a, b, Qt::CaseInsensitive);
}

bool TextCompare::equal(const QString& a, const QString& b) { return compare(a, b) == 0; }
