#pragma once

#include <QString>

// One image series as a row of FolderInfo describes it.
class oneFolderRecord {
 public:
  QString name;  // the series' folder in Rar_Azodav
  qint64 ID = 0;
  QString title;
  QString desc;
  qint64 numImg = 0;
  QString date;
  qint64 type = 0;
  qint64 orientation = 0;
  qint64 ppID = 0;
  qint64 piID = 0;

  void emptyAll();
  // Fills the record from the first FolderInfo row named folderName and returns the number of
  // such rows (0: the record is empty); -1 when the query could not run, which also empties
  // the record so no earlier series shows for this one.
  qint64 fillUpKnowingFolderName(const QString& folderName);

  bool operator==(const oneFolderRecord&) const = default;
};
