/*
 * Turns one database row of a series into the texts of a list row. cellsFor reads the record by
 * field number, translates the type and orientation numbers, looks the folder up among those on
 * disk and takes the provider and institution from a NameLookup. That object keeps its prepared
 * queries and earlier answers, so they are reused only while the same one is passed in for row
 * after row.
 */
#include "chooser/SeriesRows.h"

#include "common/ShownText.h"
#include "database/DatabaseMethods.h"
#include "database/DbRead.h"
#include "database/SQL_Strings.h"

namespace SeriesRows {

// The text lands in cell kType, which SeriesScore compares with its own type names; a name changed
// only here would no longer earn a type score.
QString rsTypeFromTypeNum(qint64 typeNum) {
  static const char* const kNames[] = {
      "Unspecified",   "CT",           "MR",         "Gross Sliced", "Slice Illustration",
      "Gross Anatomy", "Illustration", "Radiography"};
  return typeNum >= 0 && typeNum <= 7 ? QString::fromLatin1(kNames[typeNum]) : QString();
}

QString rsOrientFromOrientNum(qint64 orientNum) {
  static const char* const kNames[] = {"Unspecified", "Axial", "Coronal", "Sagittal", "2D", "3D"};
  return orientNum >= 0 && orientNum <= 5 ? QString::fromLatin1(kNames[orientNum]) : QString();
}

QString digits(qint64 n, int width) {
  return QStringLiteral("%1").arg(n, width, 10, QLatin1Char('0'));
}

QString providerName(const QString& last, const QString& first) {
  if (!last.isEmpty() && !first.isEmpty()) return last + ", " + first;
  return last.isEmpty() ? first : last;
}

bool isPlainFolderName(const QString& name) {
  return !name.isEmpty() && name != "." && name != ".." && !name.contains('/') &&
         !name.contains('\\') && !name.contains(QChar(0));
}

qint64 onDiskIndex(const QString& folderName, const QStringList& existing) {
  if (!isPlainFolderName(folderName)) return -1;
  return existing.indexOf(folderName);
}

namespace {
QSqlQuery prepared(const SqlStatement& statement) {
  QSqlQuery q(DatabaseMethods::sqlDB());
  q.setForwardOnly(true);
  q.prepare(statement.text());
  return q;
}

// The first row's fields as text; empty texts when there is no row or the query cannot run.
QStringList firstRow(QSqlQuery& q, qint64 id, int fields) {
  QStringList out;
  // Filled up front, so callers can index row[0] and row[1] even when no row came back.
  for (int i = 0; i < fields; ++i) out << QString();
  q.bindValue(0, id);
  if (q.exec() && q.next())
    for (int i = 0; i < fields; ++i) out[i] = q.value(i).toString();
  // Releases the result but keeps the statement prepared for the next id; the texts are already
  // copied out.
  q.finish();
  return out;
}
}  // namespace

// Only the text of each statement is kept, so the 0 given to the builders is not an id to search
// for; firstRow binds the real id at position 0.
NameLookup::NameLookup()
    : person_(prepared(SQL_Strings::sqlGetPersonNamesFromRecordID(0))),
      institution_(prepared(SQL_Strings::sqlGetInstitutionNameFromInstitutionID(0))) {}

QString NameLookup::person(qint64 personID) {
  const auto known = persons_.constFind(personID);
  if (known != persons_.constEnd()) return *known;
  const QStringList row = firstRow(person_, personID, 2);
  // Each part is cut before they are joined, so a huge name is never copied whole.
  const QString name =
      ShownText::bounded(providerName(ShownText::bounded(row[0], ShownText::kMaxLabelChars),
                                      ShownText::bounded(row[1], ShownText::kMaxLabelChars)),
                         ShownText::kMaxLabelChars);
  // An empty name is stored too, so an id without a row is not queried again while this object
  // lives.
  persons_.insert(personID, name);
  return name;
}

QString NameLookup::institution(qint64 institutionID) {
  const auto known = institutions_.constFind(institutionID);
  if (known != institutions_.constEnd()) return *known;
  const QString name =
      ShownText::bounded(firstRow(institution_, institutionID, 1)[0], ShownText::kMaxLabelChars);
  institutions_.insert(institutionID, name);
  return name;
}

QStringList cellsFor(const QSqlQuery& record, const QStringList& existing, NameLookup& names,
                     bool* tooMany) {
  QStringList cells;
  for (int c = 0; c < kColumnCount; ++c) cells << QString();
  // The field numbers follow the column order of FolderInfo; a column inserted among them shifts
  // every field after it.
  cells[kID] = DbRead::textAt(record, 1);
  const QString folder = DbRead::textAt(record, 2);
  cells[kFolder] = folder;
  cells[kTitle] = DbRead::textAt(record, 3);
  const qint64 n = DbRead::integerAt(record, 4);
  if (tooMany) *tooMany = n > 99;
  cells[kNumImg] = digits(n, 2);
  cells[kType] = rsTypeFromTypeNum(DbRead::integerAt(record, 7));
  cells[kOrient] = rsOrientFromOrientNum(DbRead::integerAt(record, 8));
  cells[kUp] = DbRead::textAt(record, 5);
  cells[kDn] = DbRead::textAt(record, 6);
  cells[kDate] = DbRead::textAt(record, 9);
  cells[kProvider] = names.person(DbRead::integerAt(record, 11));
  cells[kInstitution] = names.institution(DbRead::integerAt(record, 12));
  // Searches with the whole folder name, as the cells are cut only in the last loop. The number is
  // a position in existing and means nothing once that list changes its order.
  cells[kOnDisk] = QString::number(onDiskIndex(folder, existing));
  cells[kScore] = digits(DbRead::integerAt(record, 5), 3);
  // A list cell is laid out and measured at every paint: it holds no more than a label.
  for (QString& cell : cells) cell = ShownText::bounded(cell, ShownText::kMaxLabelChars);
  return cells;
}

}  // namespace SeriesRows
