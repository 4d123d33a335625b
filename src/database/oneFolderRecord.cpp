/*
 * Looks up FolderInfo rows by folder name and copies the first one into a plain value record,
 * which is emptied before any column is read.
 */
#include "database/oneFolderRecord.h"

#include "database/DbRead.h"
#include "database/SqlStatement.h"
#include "platform/UiServices.h"

void oneFolderRecord::emptyAll() { *this = oneFolderRecord(); }

qint64 oneFolderRecord::fillUpKnowingFolderName(const QString& folderName) {
  QSqlQuery q = SqlStatement(
                    "SELECT fdID, fdName, fdTitle, fdDesc, fdNumImg, fdDate, fdType, "
                    "fdOrientation, fd_ppID, fd_piID FROM FolderInfo WHERE fdName = ?",
                    {folderName})
                    .exec();
  // An inactive query never ran, which is a different outcome from running and matching nothing.
  if (!q.isActive()) {
    emptyAll();
    UiServices::instance().messageBox("Error: in fillUpKnowingFolderName - no record set created");
    return -1;
  }
  const qint64 n = DbRead::rowCount(q);
  emptyAll();
  // With nothing to read the record is already empty, so next() is reached only when there is a
  // row to stand on.
  if (n <= 0) return n;
  q.next();
  // Read aside and taken over whole: a failure leaves the record empty.
  oneFolderRecord fresh;
  fresh.date = DbRead::text(q, "fdDate");
  fresh.desc = DbRead::text(q, "fdDesc");
  fresh.ID = DbRead::integer(q, "fdID");
  fresh.name = DbRead::text(q, "fdName");
  fresh.numImg = DbRead::integer(q, "fdNumImg");
  fresh.orientation = DbRead::integer(q, "fdOrientation");
  fresh.piID = DbRead::integer(q, "fd_piID");
  fresh.ppID = DbRead::integer(q, "fd_ppID");
  fresh.title = DbRead::text(q, "fdTitle");
  fresh.type = DbRead::integer(q, "fdType");
  *this = fresh;
  // The count can exceed 1 although one row was read; without an ORDER BY, the database decides
  // which row comes first.
  return n;
}
