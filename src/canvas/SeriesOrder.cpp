#include "canvas/SeriesOrder.h"

#include <QDir>
#include <algorithm>

namespace SeriesOrder {

bool isPicture(const QFileInfo& item) {
  if (!item.exists() || !item.isFile()) return false;
  static const QStringList kExtensions{
      QStringLiteral("png"), QStringLiteral("jfif"), QStringLiteral("jpe"),  QStringLiteral("jpeg"),
      QStringLiteral("jpg"), QStringLiteral("tif"),  QStringLiteral("tiff"), QStringLiteral("gif")};
  const QString name = item.fileName();
  const int dot = name.lastIndexOf(QLatin1Char('.'));
  if (dot < 0) return false;
  return kExtensions.contains(name.mid(dot + 1).toLower());
}

QFileInfoList listItems(const QString& folder) {
  QDir dir(folder);
  return dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System, QDir::Name);
}

bool nameLess(const QString& a, const QString& b) {
  const int c = QString::compare(a, b, Qt::CaseInsensitive);
  if (c != 0) return c < 0;
  return QString::compare(a, b, Qt::CaseSensitive) < 0;
}

Listing order(const QString& folder) {
  Listing out;
  const QFileInfo info(folder);
  if (folder.isEmpty() || !info.exists() || !info.isDir()) return out;
  out.folderExists = true;
  const QFileInfoList items = listItems(folder);
  out.totItem = static_cast<int>(items.size());
  int itemNum = 0;
  for (const QFileInfo& item : items) {
    ++itemNum;
    if (isPicture(item)) out.pictures.append({itemNum, item.fileName(), item.absoluteFilePath()});
  }
  std::stable_sort(out.pictures.begin(), out.pictures.end(),
                   [](const Entry& a, const Entry& b) { return nameLess(a.name, b.name); });
  return out;
}

bool containsPicture(const QString& folder) {
  const QFileInfo info(folder);
  if (!info.isDir()) return false;
  const QFileInfoList items = listItems(folder);
  return std::any_of(items.begin(), items.end(), [](const QFileInfo& i) { return isPicture(i); });
}

}  // namespace SeriesOrder
