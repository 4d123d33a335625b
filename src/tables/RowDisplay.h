#pragma once

#include <QString>
#include <algorithm>

#include "platform/UiServices.h"

// The message-box displays every row table offers its developer.
namespace RowDisplay {

// One box holding the text of rows first to last, each followed by rowEnd; shown also when
// no row is taken.
template <class RowText>
void oneBox(qint64 first, qint64 last, RowText&& rowText, const QString& rowEnd) {
  QString text;
  for (qint64 row = first; row <= last; ++row) text += rowText(row) + rowEnd;
  UiServices::instance().messageBox(text);
}

// One box per row, holding that row alone.
template <class RowText>
void boxPerRow(qint64 last, RowText&& rowText) {
  for (qint64 row = 0; row <= last; ++row) UiServices::instance().messageBox(rowText(row));
}

// displayFirst(n): rows 0 to the smaller of last and n - 1.
inline qint64 lastOfFirst(qint64 last, qint64 n) { return std::min(last, n - 1); }
// displayLast(n): rows from the larger of 0 and last - n, so n + 1 rows of a longer table.
inline qint64 firstOfLast(qint64 last, qint64 n) { return std::max<qint64>(0, last - n); }

}  // namespace RowDisplay
