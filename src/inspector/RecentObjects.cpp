/*
 * Adds objects to a capped list, telling duplicates by record ID alone, so names may repeat.
 */
#include "inspector/RecentObjects.h"

#include "tables/Str1Int1Array.h"

void RecentObjects::record(Str1Int1Array& list, const QString& name, qint64 recordID,
                           qint64 capIndex) {
  if (list.indexOfInt1(recordID) >= 0) return;
  if (list.uBound() == capIndex) list.remove(1);
  list.append(name, recordID);
}
