#pragma once

#include <QHash>
#include <QSqlQuery>
#include <QString>
#include <QStringList>

// The 13 text cells of one row of the chooser's series list, made from a FolderInfo row.
namespace SeriesRows {

inline constexpr int kColumnCount = 13;
// Columns read back by number.
enum Column {
  kID = 0,
  kTitle = 1,
  kFolder = 2,
  kNumImg = 3,
  kType = 4,
  kOrient = 5,
  kUp = 6,
  kDn = 7,
  kDate = 8,
  kProvider = 9,
  kInstitution = 10,
  kOnDisk = 11,
  kScore = 12
};

// "Unspecified", "CT", "MR", ... for 0 to 7; empty text for any other number.
QString rsTypeFromTypeNum(qint64 typeNum);
// "Unspecified", "Axial", "Coronal", "Sagittal", "2D", "3D" for 0 to 5; else empty text.
QString rsOrientFromOrientNum(qint64 orientNum);
// At least that many digits, leading zeros.
QString digits(qint64 n, int width);
// "last, first", or the one present, or empty text.
QString providerName(const QString& last, const QString& first);
// A folder name that is one plain path component (no separator, not "." or "..").
bool isPlainFolderName(const QString& name);
// Position of the folder among the folders on disk (exact name), or -1; a name that is not one
// plain path component is never on disk.
qint64 onDiskIndex(const QString& folderName, const QStringList& existing);

// The provider's and the institution's names by their ids, each statement prepared once and
// each id read once: many series share a provider. The names come cut as a list cell shows
// them.
class NameLookup {
 public:
  NameLookup();
  // Empty text for an id that has no row.
  QString person(qint64 personID);
  QString institution(qint64 institutionID);

 private:
  QSqlQuery person_;
  QSqlQuery institution_;
  QHash<qint64, QString> persons_;
  QHash<qint64, QString> institutions_;
};

// The cells of the record at which the query stands (a "SELECT *" on FolderInfo), each cut as a
// list cell shows it. *tooMany becomes true when the series holds more than 99 pictures (the row
// is made all the same).
QStringList cellsFor(const QSqlQuery& record, const QStringList& existing, NameLookup& names,
                     bool* tooMany);

}  // namespace SeriesRows
