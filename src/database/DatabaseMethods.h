#pragma once

#include <QSqlDatabase>
#include <QString>

#include "database/SqlStatement.h"

// The one connection to the anatomy database and the Inspector's object queries.
namespace DatabaseMethods {
inline constexpr const char* kConnectionName = "ZorData";

// Connects the application's database connection to ZorData.sqlite in the application support
// folder, read-only, and makes on it the check AtlasFault makes. True when it is open; otherwise
// the user has been told why.
bool OpenDatabase();
bool OpenDatabase(const QString& appSupportFolder);
// True when AtlasFault finds nothing; nothing is written beside the file and the application's
// connection is not touched.
bool IsAtlasFile(const QString& path);
// How much of the file AtlasFault reads: its schema, or also every page once, with SQLite's quick
// check (a database that comes from outside, once, before it is taken in). InUse reads the schema
// the file itself holds, whatever a journal or log beside it waits to change: an atlas in use
// whose log holds changes another program committed is still an atlas.
enum class Check { Schema, Whole, InUse };
// How the clause begins that says SQLite's quick check found the file damaged.
inline const QString kDamaged = QStringLiteral("is damaged: SQLite finds ");
// Why the file at path is not a whole atlas database the viewer can read, as a short clause
// ("lacks the table ProvidePerson"); empty when it is: a regular file whose journal or log beside
// it holds no change SQLite's own open would apply (SqliteCompanions), that opens read-only and
// holds every table the viewer reads as a real table of that very name, with all their columns,
// FolderInfo's twelve first and in file order, Universal's uID and u48 first, and Universal's row
// ids; with Check::Whole, in which SQLite's quick check finds nothing malformed ("is damaged:
// SQLite finds …"). A path SQLite cannot be given at all is told by
// SqliteShortName::isPathTooLong. With changesWaitIn given, it is set to the journal or log whose
// changes stop the reading, or emptied.
QString AtlasFault(const QString& path, QString* changesWaitIn = nullptr,
                   Check check = Check::Schema);
// The series folder names FolderInfo lists (at most kMaxListedSeries, names that are no single
// folder name skipped). *ok is false when the table cannot be read.
inline constexpr int kMaxListedSeries = 100000;
QStringList ListedSeries(const QString& path, bool* ok);
// The series the database at path lists that have no real folder (a link is none) in the image
// folder images: an atlas is taken in or put in use only whole.
struct SeriesFolders {
  bool read = false;  // the database's list could be read
  qsizetype listed = 0;
  QStringList missing;
  // The first missing series, and how many more: "Series03" or "Series03 and 2 more".
  QString missingNamed() const;
};
SeriesFolders SeriesFoldersIn(const QString& path, const QString& images);
// The connection every query runs on (not open until OpenDatabase succeeded).
QSqlDatabase sqlDB();
// The database file OpenDatabase last looked for.
QString dbf();
// Closes and forgets the connection (tests, and the end of the run).
void CloseDatabase();

// All objects of one category with the chosen rarities: SELECT rowid,* FROM Universal ...
SqlStatement rsSQL_GetAllRecordsOfOneType(const QString& categoryName, qint64 rarityCode);
// The same, restricted to the objects whose extent covers a body position.
SqlStatement rsSQL_GetRecordsPositionSpecified(const QString& categoryName, qint64 bodyPosition,
                                               qint64 rarityCode);
}  // namespace DatabaseMethods
