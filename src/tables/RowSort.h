#pragma once

#include <QtGlobal>

// The one row sort of every row table: a Shell sort whose gaps halve from half the row count
// down to 1. Rows are exchanged only when strictly out of order, so equal keys are never
// exchanged with each other, yet a pass with a gap above 1 can carry a row past an equal one:
// the sort is not stable. The label engine and the settings memory depend on the order it gives
// to equal keys, so no library sort may stand in for it.
namespace RowSort {

// mustFollow(k, m): true when row k (the earlier) must come after row m.
// exchange(k, m): exchanges every column of the two rows.
template <class MustFollow, class Exchange>
void shellSort(qint64 rowCount, MustFollow&& mustFollow, Exchange&& exchange) {
  for (qint64 gap = rowCount / 2; gap >= 1; gap /= 2) {
    for (qint64 j = gap; j < rowCount; ++j) {
      for (qint64 m = j, k = j - gap; k >= 0 && mustFollow(k, m); m = k, k -= gap) {
        exchange(k, m);
      }
    }
  }
}

}  // namespace RowSort
