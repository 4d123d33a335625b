#include "database/DatabaseMethods.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <memory>

#include "common/BoundedInput.h"
#include "common/ErrorHandling.h"
#include "database/AtlasSchema.h"
#include "database/SpecificMethods.h"
#include "database/SqliteCompanions.h"
#include "database/SqliteShortName.h"
#include "platform/SpecialFolders.h"
#include "platform/UiServices.h"

namespace {
QString& dbfPath() {
  static QString path;
  return path;
}

QSqlDatabase connection() {
  const QString name = QString::fromLatin1(DatabaseMethods::kConnectionName);
  if (QSqlDatabase::contains(name)) return QSqlDatabase::database(name, false);
  return QSqlDatabase::addDatabase("QSQLITE", name);
}

// The name of the application connection's file, held while the connection may be open.
std::unique_ptr<SqliteShortName>& heldName() {
  static std::unique_ptr<SqliteShortName> name;
  return name;
}

// Read-only and unchanging: reading creates nothing beside the file (no -wal, no -shm, no
// journal), whatever journal mode the file was written in. The fault of a path SQLite cannot be
// given; empty when db was asked to open.
QString openReadOnly(QSqlDatabase& db, const SqliteShortName& name) {
  if (!name.fault().isEmpty()) return name.fault();
  db.setDatabaseName(name.uri(QStringLiteral("immutable=1")));
  db.setConnectOptions("QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=2000");
  db.open();
  return {};
}

QStringList columnsIn(const QSqlDatabase& db, const QString& table) {
  QStringList columns;
  QSqlQuery q(db);
  // The table names come from the schema's own list, never from the file.
  if (!q.exec("PRAGMA table_info(" + table + ")")) return columns;
  while (q.next() && columns.size() < 1000) columns << q.value(1).toString();
  return columns;
}

// Why the database open on db is no atlas the viewer's queries read; empty when it is. A table
// must be a real table of the very name the queries use: a view has no row ids of its own, and
// a name in other letters is a table the viewer was not made for.
QString schemaFault(const QSqlDatabase& db) {
  QSqlQuery q(db);
  if (!db.isOpen() || !q.exec("SELECT count(*) FROM sqlite_master"))
    return QStringLiteral("is not an SQLite database that can be read");
  for (const QString& table : AtlasSchema::tableNames()) {
    q.prepare(
        "SELECT type, name FROM sqlite_master WHERE type IN ('table', 'view') AND "
        "name = ? COLLATE NOCASE LIMIT 1");
    q.addBindValue(table);
    if (!q.exec() || !q.next()) return "lacks the table " + table;
    if (q.value(0).toString() != "table") return "has " + table + " as a view, not a table";
    if (q.value(1).toString() != table)
      return "names its table " + q.value(1).toString() + ", not " + table;
    q.finish();
    const QStringList have = columnsIn(db, table);
    for (const QString& column : AtlasSchema::columnsOf(table)) {
      if (!have.contains(column)) return "has no column " + column + " in its table " + table;
    }
    // Read as the viewer reads it: the object lists take Universal's row ids.
    const QString rowId = table == "Universal" ? QStringLiteral("rowid, ") : QString();
    if (!q.exec("SELECT " + rowId + AtlasSchema::columnsOf(table).join(", ") + " FROM " + table +
                " LIMIT 0"))
      return "has a table " + table + " that cannot be read";
  }
  // Whole rows are read by position.
  if (columnsIn(db, "FolderInfo").mid(0, 12) != AtlasSchema::folderInfoColumns())
    return QStringLiteral("has the columns of its table FolderInfo in another order");
  if (columnsIn(db, "Universal").mid(0, 2) != AtlasSchema::universalColumns().mid(0, 2))
    return QStringLiteral("does not begin its table Universal with uID and u48");
  return {};
}

// Why SQLite finds the database open on db damaged; empty when its quick check finds nothing.
// The check reads every page once; only its first finding is read.
QString damageFault(const QSqlDatabase& db) {
  constexpr int kMaxShown = 300;
  QSqlQuery q(db);
  q.setForwardOnly(true);
  if (!q.exec(QStringLiteral("PRAGMA quick_check(1)"))) {
    const QSqlError error = q.lastError();
    const QString said = error.databaseText().left(kMaxShown);
    // SQLITE_CORRUPT and SQLITE_NOTADB: what SQLite says of a file it finds damaged.
    if (error.nativeErrorCode() == "11" || error.nativeErrorCode() == "26")
      return DatabaseMethods::kDamaged + said;
    return "cannot be checked whole: SQLite says " + said;
  }
  if (!q.next()) return QStringLiteral("cannot be checked whole: SQLite's check tells nothing");
  const QString found = q.value(0).toString();
  if (found == "ok") return {};
  // The first line that says what is wrong, not which database it was found in.
  QString line;
  for (const QString& l : found.left(4 * kMaxShown).split('\n', Qt::SkipEmptyParts)) {
    line = l.trimmed();
    if (!line.startsWith("*** in database")) break;
  }
  if (line.size() > kMaxShown) line = line.left(kMaxShown) + " \u2026";
  return DatabaseMethods::kDamaged + line;
}

// Opens db read-only on the file name names and tells why it is no atlas the viewer can read;
// empty when it is. The one check of the start-up, a delivery, Locate and the opening.
QString openAndCheck(QSqlDatabase& db, const QString& path, const SqliteShortName& name,
                     QString* changesWaitIn = nullptr,
                     DatabaseMethods::Check check = DatabaseMethods::Check::Schema) {
  if (changesWaitIn) changesWaitIn->clear();
  // Only a regular file: opening a FIFO would wait for a writer for ever.
  QString fault = BoundedInput::notRegularReason(path);
  if (!fault.isEmpty()) return fault;
  if (!name.fault().isEmpty()) return name.fault();
  // The read-only, unchanging open does not see a journal or a log: a file whose changes wait
  // there would be read as it was before them, or half-written.
  if (check != DatabaseMethods::Check::InUse) {
    const SqliteCompanions::Pending pending = SqliteCompanions::pendingChanges(path);
    if (changesWaitIn) *changesWaitIn = pending.companion;
    if (!pending.fault.isEmpty()) return pending.fault;
  }
  fault = openReadOnly(db, name);
  if (fault.isEmpty()) fault = schemaFault(db);
  if (fault.isEmpty() && check == DatabaseMethods::Check::Whole) fault = damageFault(db);
  return fault;
}

// The rarity condition of a rarity code (hundreds digit common, tens rare, units bizarre);
// "and" is spelt as each query spells it.
QString rarityClause(qint64 code, const QString& andWord, QVariantList& values) {
  const auto one = [&](int r) {
    values << r;
    return " " + andWord + " uRarity = ?";
  };
  const auto two = [&](int a, int b) {
    values << a << b;
    return " " + andWord + " (uRarity = ? or uRarity = ?)";
  };
  switch (code) {
    case 1:
      return one(3);
    case 10:
      return one(2);
    case 11:
      return two(2, 3);
    case 101:
      return two(1, 3);
    case 110:
      return two(1, 2);
    case 111:
      return {};
    default:
      values << 1;
      return QStringLiteral(" and uRarity = ?");
  }
}
}  // namespace

bool DatabaseMethods::OpenDatabase() { return OpenDatabase(SpecialFolders::supportFolder()); }

bool DatabaseMethods::OpenDatabase(const QString& appSupportFolder) {
  try {
    if (appSupportFolder.isEmpty())
      throw NilObjectException("The application support folder is not known");
    dbfPath() = QDir(appSupportFolder).filePath(QString::fromLatin1(AtlasSchema::kFileName));
    if (!QFileInfo::exists(dbfPath())) {
      UiServices::instance().messageBox(
          "A file, ZorData.sqlite is expected to be sitting in the application support folder. "
          "This file is not located so the program will shut down.");
      return false;
    }
    QSqlDatabase db = connection();
    if (db.isOpen()) db.close();
    heldName() = std::make_unique<SqliteShortName>(dbfPath());
    if (openAndCheck(db, dbfPath(), *heldName()).isEmpty()) return true;
    db.close();
    heldName().reset();
    UiServices::instance().messageBox(
        "Cannot make sense of the anatomy data file, ZorData.sqlite,  as a database.");
    return false;
  } catch (RuntimeException& e) {
    ErrorHandling::ReportCatch(e, Location::module("DatabaseMethods", "OpenDatabase"));
    return false;
  }
}

bool DatabaseMethods::IsAtlasFile(const QString& path) { return AtlasFault(path).isEmpty(); }

namespace {
// Runs what on a connection of its own to the file at path, with the file's name held while the
// connection lives; the application's connection is never touched.
template <typename What>
void withOwnConnection(const QString& path, What what) {
  const QString connectionName = QStringLiteral("ZorDataCheck");
  const SqliteShortName name(path);
  {
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", connectionName);
    what(db, name);
    db.close();
  }
  QSqlDatabase::removeDatabase(connectionName);
}

}  // namespace

QString DatabaseMethods::AtlasFault(const QString& path, QString* changesWaitIn, Check check) {
  QString fault;
  withOwnConnection(path, [&](QSqlDatabase& db, const SqliteShortName& name) {
    fault = openAndCheck(db, path, name, changesWaitIn, check);
  });
  return fault;
}

QStringList DatabaseMethods::ListedSeries(const QString& path, bool* ok) {
  QStringList names;
  bool read = false;
  if (BoundedInput::isRegularFile(path)) {
    withOwnConnection(path, [&](QSqlDatabase& db, const SqliteShortName& name) {
      if (!openReadOnly(db, name).isEmpty()) return;
      QSqlQuery q(db);
      q.setForwardOnly(true);
      if (!db.isOpen() ||
          !q.exec("SELECT fdName FROM FolderInfo LIMIT " + QString::number(kMaxListedSeries)))
        return;
      read = true;
      while (q.next()) {
        const QString name = q.value(0).toString();
        // Only a plain name can be an entry of the image folder.
        if (name.isEmpty() || name.size() > 255 || name == "." || name == ".." ||
            name.contains('/') || name.contains(QChar(0)))
          continue;
        names << name;
      }
    });
  }
  if (ok) *ok = read;
  return names;
}

DatabaseMethods::SeriesFolders DatabaseMethods::SeriesFoldersIn(const QString& path,
                                                                const QString& images) {
  SeriesFolders folders;
  const QStringList listed = ListedSeries(path, &folders.read);
  folders.listed = listed.size();
  for (const QString& name : listed) {
    const QFileInfo series(images + "/" + name);
    if (series.isSymLink() || !series.isDir()) folders.missing << name;
  }
  return folders;
}

QString DatabaseMethods::SeriesFolders::missingNamed() const {
  if (missing.isEmpty()) return {};
  return missing.constFirst() +
         (missing.size() > 1 ? " and " + QString::number(missing.size() - 1) + " more" : QString());
}

QSqlDatabase DatabaseMethods::sqlDB() {
  const QString name = QString::fromLatin1(kConnectionName);
  return QSqlDatabase::contains(name) ? QSqlDatabase::database(name, false) : QSqlDatabase();
}

QString DatabaseMethods::dbf() { return dbfPath(); }

void DatabaseMethods::CloseDatabase() {
  const QString name = QString::fromLatin1(kConnectionName);
  if (QSqlDatabase::contains(name)) {
    {
      QSqlDatabase db = QSqlDatabase::database(name, false);
      db.close();
    }
    QSqlDatabase::removeDatabase(name);
  }
  heldName().reset();
}

SqlStatement DatabaseMethods::rsSQL_GetAllRecordsOfOneType(const QString& categoryName,
                                                           qint64 rarityCode) {
  QVariantList values{SpecificMethods::rjTypeName2Num(categoryName)};
  QString sql = "SELECT rowid,* FROM Universal WHERE uType = ?";
  sql += rarityClause(rarityCode, "and", values);
  return SqlStatement(sql, values);
}

SqlStatement DatabaseMethods::rsSQL_GetRecordsPositionSpecified(const QString& categoryName,
                                                                qint64 bodyPosition,
                                                                qint64 rarityCode) {
  QVariantList values{SpecificMethods::rjTypeName2Num(categoryName)};
  const QString condition = " WHERE uType = ?" + rarityClause(rarityCode, "And", values);
  values << bodyPosition << bodyPosition;
  if (bodyPosition < 130) {
    // A point on the body: the object must end above the arm scale.
    return SqlStatement(
        "SELECT rowid,* FROM  Universal" + condition + " And (uDn >= ? And uUp <= ? And uDn < 130)",
        values);
  }
  // A point on the arm: the object starts on the arm scale or high on the body.
  return SqlStatement("SELECT rowid,* FROM Universal" + condition +
                          " And( uDn >= ? And uUp <= ? And (uUp <= 40 Or uUp >= 130))",
                      values);
}
