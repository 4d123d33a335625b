/*
 * Lists a folder's pictures by name, each with its item number and path. order() numbers every
 * entry listItems() returns, keeps those isPicture() accepts, sorts them and joins the paths back
 * by number.
 */
#include "canvas/SeriesOrder.h"

#include <QDir>
#include <algorithm>

#include "common/FileTypesCommon.h"
#include "tables/Int1Str1Array.h"

namespace SeriesOrder {

bool isPicture(const QFileInfo& item) {
  if (!item.exists() || !item.isFile()) return false;
  static const QStringList kExtensions = FileTypesCommon::CommonImageExtensionList();
  const QString name = item.fileName();
  const int dot = name.lastIndexOf(QLatin1Char('.'));
  if (dot < 0) return false;
  // The extension keeps its dot and only the last one counts: "a.b.PNG" is looked up as ".PNG".
  return kExtensions.contains(name.mid(dot), Qt::CaseInsensitive);
}

QFileInfoList listItems(const QString& folder) {
  QDir dir(folder);
  // On Unix, System adds broken links and special files; they take item numbers although
  // isPicture() turns them down.
  return dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System, QDir::Name);
}

Listing order(const QString& folder) {
  Listing out;
  const QFileInfo info(folder);
  if (folder.isEmpty() || !info.exists() || !info.isDir()) return out;
  out.folderExists = true;
  const QFileInfoList items = listItems(folder);
  out.totItem = static_cast<int>(items.size());
  // The name tables' own sort, so a picture stands at the same place wherever the series is
  // listed by name; the path waits in a side list, found again by item number.
  Int1Str1Array rows;
  // One slot more than the items, as numbers start at 1.
  QVector<QString> pathOfItem(items.size() + 1);
  int itemNum = 0;
  for (const QFileInfo& item : items) {
    // Counted before the filter, so numbers may have gaps: after "a.txt", "b.png" is item 2.
    ++itemNum;
    if (!isPicture(item)) continue;
    rows.AddRow(itemNum, item.fileName());
    pathOfItem[itemNum] = item.absoluteFilePath();
  }
  rows.SortStr1();
  out.pictures.reserve(rows.LastRowIndex() + 1);
  for (qint64 i = 0; i <= rows.LastRowIndex(); ++i) {
    const int num = static_cast<int>(rows.Get1(i));
    out.pictures.append({num, rows.Get2(i), pathOfItem[num]});
  }
  return out;
}

bool containsPicture(const QString& folder) {
  const QFileInfo info(folder);
  if (!info.isDir()) return false;
  const QFileInfoList items = listItems(folder);
  // Stops at the first picture, though the whole folder has been listed by then.
  return std::any_of(items.begin(), items.end(), [](const QFileInfo& i) { return isPicture(i); });
}

}  // namespace SeriesOrder
