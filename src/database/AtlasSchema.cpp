/*
 * Holds the atlas's table layout as one list, from which both the checking of a file and the
 * making of a new one draw. The lookups hand out references into that list, and DatabaseMethods
 * compares an opened file with them. createStatements turns the same list into SQL, which create
 * runs statement by statement, so a column changed here changes what is accepted and what is
 * built.
 */
#include "database/AtlasSchema.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>

namespace {
struct Table {
  // integerColumns repeats names from columns; a name missing there is declared TEXT.
  QString name;
  QStringList columns;
  QStringList integerColumns;
};

const QList<Table>& tables() {
  // Built once and never changed, so pointers and references into it stay good. Column order
  // matters: it becomes the order in CREATE TABLE, and the opening check compares FolderInfo's
  // twelve and Universal's first two by position.
  static const QList<Table> list = {
      {"FolderInfo",
       {"fdID", "fdName", "fdTitle", "fdNumImg", "fdUp", "fdDn", "fdType", "fdOrientation",
        "fdDate", "fdDesc", "fd_ppID", "fd_piID"},
       {"fdID", "fdNumImg", "fdUp", "fdDn", "fdType", "fdOrientation", "fd_ppID", "fd_piID"}},
      {"Universal",
       {"uID",
        "u48",
        "u24",
        "u16",
        "u08",
        "u03",
        "uUp",
        "uDn",
        "uDesc",
        "uEnglish",
        "uEnglishPreferOnly",
        "uEnglishAll",
        "uLatin",
        "uLatinPreferOnly",
        "uLatinAll",
        "uType",
        "uRarity",
        "uSpa48",
        "uSpa24",
        "uSpanish",
        "uSpanishAll",
        "uJap48",
        "uJap",
        "uJapAll",
        "uFre48",
        "uFre24",
        "uFre",
        "uFreAll"},
       {"uID", "uUp", "uDn", "uType", "uRarity"}},
      {"HistoricalPerson", {"hpID", "hpLast", "hpFirst", "hpBorn", "hpDied", "hpBio"}, {"hpID"}},
      {"HisPerLink", {"hpl_hpID", "hpl_obID"}, {"hpl_hpID", "hpl_obID"}},
      {"ForeignLanguage", {"flID", "flLanguage", "flWord", "flEnglish", "flNote"}, {"flID"}},
      {"ForLanLink", {"fll_flID", "fll_obID"}, {"fll_flID", "fll_obID"}},
      {"ProvidePerson", {"ppID", "ppLast", "ppFirst", "ppBio"}, {"ppID"}},
      {"ProvideInstitution", {"piID", "piName", "piBio"}, {"piID"}},
  };
  return list;
}

const Table* findTable(const QString& name) {
  for (const Table& t : tables())
    if (t.name == name) return &t;
  return nullptr;
}

// The id column that becomes INTEGER PRIMARY KEY in a shipped atlas.
const QHash<QString, QString>& primaryKeys() {
  static const QHash<QString, QString> keys = {
      {"FolderInfo", "fdID"},      {"Universal", "uID"},      {"HistoricalPerson", "hpID"},
      {"ForeignLanguage", "flID"}, {"ProvidePerson", "ppID"}, {"ProvideInstitution", "piID"}};
  return keys;
}
}  // namespace

// Dereferenced without a test, so the list must keep a table of this exact name.
const QStringList& AtlasSchema::folderInfoColumns() { return findTable("FolderInfo")->columns; }
const QStringList& AtlasSchema::universalColumns() { return findTable("Universal")->columns; }

const QStringList& AtlasSchema::tableNames() {
  static const QStringList names = [] {
    QStringList n;
    for (const Table& t : tables()) n << t.name;
    return n;
  }();
  return names;
}

const QStringList& AtlasSchema::columnsOf(const QString& table) {
  // Static, so that the reference returned for an unknown table outlives the call.
  static const QStringList none;
  const Table* t = findTable(table);
  return t ? t->columns : none;
}

bool AtlasSchema::isKnownColumn(const QString& table, const QString& column) {
  const Table* t = findTable(table);
  return t && t->columns.contains(column);
}

QStringList AtlasSchema::createStatements(bool strict) {
  QStringList statements;
  for (const Table& t : tables()) {
    QStringList defs;
    for (const QString& c : t.columns) {
      QString def = c + (t.integerColumns.contains(c) ? " INTEGER" : " TEXT");
      // The link tables have no entry in primaryKeys, so no column of theirs matches. A strict
      // fdID becomes "fdID INTEGER PRIMARY KEY", which in SQLite makes it the row id itself.
      if (strict && primaryKeys().value(t.name) == c) def += " PRIMARY KEY";
      if (strict && c == "fdName") def += " NOT NULL UNIQUE";
      defs << def;
    }
    statements << "CREATE TABLE " + t.name + " (" + defs.join(", ") + ")";
  }
  // Appended after the loop, because an index can only be created on a table that exists.
  if (strict) {
    statements << "CREATE INDEX HisPerLink_ob ON HisPerLink (hpl_obID)"
               << "CREATE INDEX ForLanLink_ob ON ForLanLink (fll_obID)"
               << "CREATE INDEX Universal_type ON Universal (uType)";
  }
  return statements;
}

bool AtlasSchema::create(QSqlDatabase& db, bool strict, QString* error) {
  QSqlQuery q(db);
  for (const QString& sql : createStatements(strict)) {
    // Stops at the first failure; no transaction is opened here, so undoing the earlier statements
    // is up to the caller.
    if (!q.exec(sql)) {
      if (error) *error = q.lastError().text();
      return false;
    }
  }
  return true;
}
