/*
 * Builds SELECT statements as text with "?" marks plus the values for them, and leaves running
 * them to the caller; only rsStrFieldQueryOtherStrField runs its own. The builders for recent
 * series share one path: guardedRecent takes the caller's id list or asks bestRecentNow for one,
 * and recentStatement turns it into a chain of id tests with an optional fdType condition. The two
 * stored sources are the only state here, and one of them has to be set before a builder without a
 * list is called.
 */
#include "database/SQL_Strings.h"

#include "common/ErrorHandling.h"
#include "database/AtlasSchema.h"
#include "database/DbRead.h"
#include "platform/UiServices.h"

namespace {
// The source that takes precedence, held in a function-local static so that it exists from the
// first call on, even one made while other statics are being initialised. An empty function means
// that none is set.
SQL_Strings::RecentSource& recentSource() {
  static SQL_Strings::RecentSource source;
  return source;
}
SQL_Strings::RecentSource& applicationRecentSource() {
  static SQL_Strings::RecentSource source;
  return source;
}

// The ranked list of the application's settings memory, unless another source was set.
QList<qint64> bestRecentNow() {
  // The source is asked again for each statement and nothing is kept, so a changed ranking shows
  // in the next statement built.
  if (recentSource()) return recentSource()();
  // Raised instead of returning an empty list, which recentStatement would take to mean that there
  // are no recent series and answer with all of them.
  if (!applicationRecentSource()) throw NilObjectException("There is no settings memory");
  return applicationRecentSource()();
}

// The condition on fdType that is added to the id chain: 1 for CT, 2 for MR, either for CT_MR and
// none for None. It also decides how guardedRecent reports a failure.
enum class TypeGroup { None, CT, MR, CT_MR };

// fdID = ? OR fdID = ? ... for the first limit ids, best first.
QString idChain(const QList<qint64>& ids, qint64 limit, QVariantList& values) {
  // Each turn adds one mark and one value, which keeps the two in step. Ids 7, 3, 9 with limit 2
  // give "fdID = ? OR fdID = ?" and the values 7 and 3.
  QStringList parts;
  for (qsizetype i = 0; i < ids.size() && i < limit; ++i) {
    parts << QStringLiteral("fdID = ?");
    values << ids[i];
  }
  return parts.join(" OR ");
}

SqlStatement recentStatement(const QList<qint64>& bestRecent, qint64 limit, TypeGroup group) {
  // Without ids the chain would be empty and WHERE would have no condition to test. The group
  // plays no part in this case: a request for CT also gets the whole of FolderInfo.
  if (bestRecent.isEmpty()) {
    UiServices::instance().beep();
    return SQL_Strings::sqlAllRecordsAllFieldsNotRowID("FolderInfo");
  }
  QVariantList values;
  const QString chain = idChain(bestRecent, limit, values);
  switch (group) {
    case TypeGroup::None:
      return SqlStatement("SELECT * FROM FolderInfo WHERE " + chain, values);
    case TypeGroup::CT:
      // The brackets around the chain are needed because AND binds tighter than OR in SQL. Without
      // them the type condition would apply to the last id only, and the other ids would come back
      // whatever their type.
      return SqlStatement("SELECT * FROM FolderInfo WHERE (" + chain + ") AND (fdType = 1)",
                          values);
    case TypeGroup::MR:
      return SqlStatement("SELECT * FROM FolderInfo WHERE (" + chain + ") AND (fdType = 2)",
                          values);
    case TypeGroup::CT_MR:
      return SqlStatement(
          "SELECT * FROM FolderInfo WHERE (" + chain + ") AND (fdType = 1 OR fdType = 2)", values);
  }
  // Reached only by a value outside the enumeration, as the four cases return.
  return {};
}

SqlStatement guardedRecent(const char* member, qint64 limit, TypeGroup group,
                           const QList<qint64>* given) {
  // The ranked list is fetched inside the try, so a failing source is reported here under the name
  // of the public builder that was called.
  try {
    return recentStatement(given ? *given : bestRecentNow(), limit, group);
  } catch (RuntimeException&) {
    if (group == TypeGroup::None)
      ErrorHandling::StarCatch("SQL_Strings", member);
    else
      ErrorHandling::BannerCatch("SQL_Strings", member);
    // An empty statement yields an inactive query when it is run, so the caller meets the failure
    // as a missing result set, not as a result without rows.
    return {};
  }
}
}  // namespace

void SQL_Strings::setRecentSource(RecentSource source) { recentSource() = std::move(source); }

void SQL_Strings::setApplicationRecentSource(RecentSource source) {
  applicationRecentSource() = std::move(source);
}

SqlStatement SQL_Strings::sqlAllRecordsAllFieldsNotRowID(const QString& tableName) {
  // A table name cannot be bound to a "?" mark and has to be joined into the text, so only names
  // the schema lists get that far.
  if (!AtlasSchema::tableNames().contains(tableName))
    throw DatabaseException("Unknown table " + tableName);
  return SqlStatement("SELECT * FROM " + tableName);
}

SqlStatement SQL_Strings::sqlRecordsAllFieldsNotRowID_CT() {
  return SqlStatement("SELECT * FROM FolderInfo WHERE fdType = 1");
}

SqlStatement SQL_Strings::sqlRecordsAllFieldsNotRowID_MR() {
  return SqlStatement("SELECT * FROM FolderInfo WHERE fdType = 2");
}

SqlStatement SQL_Strings::sqlRecordsAllFieldsNotRowID_CT_MR() {
  return SqlStatement("SELECT * FROM FolderInfo WHERE fdType = 1 OR fdType = 2");
}

SqlStatement SQL_Strings::sqlRecordsAllFieldsNotRowID_Recent(qint64 limit) {
  // The null list tells guardedRecent to ask the stored source.
  return guardedRecent("sqlRecordsAllFieldsNotRowID_Recent", limit, TypeGroup::None, nullptr);
}
SqlStatement SQL_Strings::sqlRecordsAllFieldsNotRowID_RecentAndCT(qint64 limit) {
  return guardedRecent("sqlRecordsAllFieldsNotRowID_RecentAndCT", limit, TypeGroup::CT, nullptr);
}
SqlStatement SQL_Strings::sqlRecordsAllFieldsNotRowID_RecentAndMR(qint64 limit) {
  return guardedRecent("sqlRecordsAllFieldsNotRowID_RecentAndMR", limit, TypeGroup::MR, nullptr);
}
SqlStatement SQL_Strings::sqlRecordsAllFieldsNotRowID_RecentAndCT_MR(qint64 limit) {
  return guardedRecent("sqlRecordsAllFieldsNotRowID_RecentAndCT_MR", limit, TypeGroup::CT_MR,
                       nullptr);
}
SqlStatement SQL_Strings::sqlRecordsAllFieldsNotRowID_Recent(qint64 limit,
                                                             const QList<qint64>& bestRecent) {
  // The list is only borrowed for the length of the call. An empty one counts as no recent series
  // and does not fall back to the stored source.
  return guardedRecent("sqlRecordsAllFieldsNotRowID_Recent", limit, TypeGroup::None, &bestRecent);
}
SqlStatement SQL_Strings::sqlRecordsAllFieldsNotRowID_RecentAndCT(qint64 limit,
                                                                  const QList<qint64>& bestRecent) {
  return guardedRecent("sqlRecordsAllFieldsNotRowID_RecentAndCT", limit, TypeGroup::CT,
                       &bestRecent);
}
SqlStatement SQL_Strings::sqlRecordsAllFieldsNotRowID_RecentAndMR(qint64 limit,
                                                                  const QList<qint64>& bestRecent) {
  return guardedRecent("sqlRecordsAllFieldsNotRowID_RecentAndMR", limit, TypeGroup::MR,
                       &bestRecent);
}
SqlStatement SQL_Strings::sqlRecordsAllFieldsNotRowID_RecentAndCT_MR(
    qint64 limit, const QList<qint64>& bestRecent) {
  return guardedRecent("sqlRecordsAllFieldsNotRowID_RecentAndCT_MR", limit, TypeGroup::CT_MR,
                       &bestRecent);
}

// Joins through the link table: one row comes back for each link of the object whose person
// exists, and none when it has no links.
SqlStatement SQL_Strings::sqlHisPerDotRecordID(qint64 objectID) {
  return SqlStatement(
      "SELECT hpID, hpLast, hpFirst, hpBorn, hpDied, hpBio FROM HisPerLink, HistoricalPerson "
      "WHERE hpl_hpID = hpID and hpl_obID = ?",
      {objectID});
}

SqlStatement SQL_Strings::sqlForLanDotRecordID(qint64 objectID) {
  return SqlStatement(
      "SELECT flID, flLanguage, flWord, flEnglish, flNote FROM ForLanLink, ForeignLanguage "
      "WHERE fll_flID = flID and fll_obID = ?",
      {objectID});
}

SqlStatement SQL_Strings::sqlGetPersonNamesFromRecordID(qint64 personID) {
  return SqlStatement("SELECT ppLast, ppFirst  FROM ProvidePerson WHERE ppID = ?", {personID});
}

SqlStatement SQL_Strings::sqlGetInstitutionNameFromInstitutionID(qint64 institutionID) {
  return SqlStatement("SELECT piName  FROM ProvideInstitution WHERE piID = ?", {institutionID});
}

// The id is bound as text, so matching a stored integer relies on SQLite converting it for the
// column's type; the qint64 form needs no such conversion.
SqlStatement SQL_Strings::sqlGetProviderInstitutionIDFromFolderID(const QString& folderID) {
  return SqlStatement("SELECT fd_ppID, fd_piID  FROM FolderInfo WHERE fdID = ?", {folderID});
}

SqlStatement SQL_Strings::sqlGetBioFromProviderID(const QString& personID) {
  return SqlStatement("SELECT ppLast, ppFirst, ppBio FROM ProvidePerson WHERE ppID = ?",
                      {personID});
}

SqlStatement SQL_Strings::sqlGetInstitutionNameBioFromInstitutionID(const QString& institutionID) {
  return SqlStatement("SELECT piName, piBio  FROM ProvideInstitution WHERE piID = ?",
                      {institutionID});
}

SqlStatement SQL_Strings::sqlGetProviderInstitutionIDFromFolderID(qint64 folderID) {
  return SqlStatement("SELECT fd_ppID, fd_piID  FROM FolderInfo WHERE fdID = ?", {folderID});
}

SqlStatement SQL_Strings::sqlGetBioFromProviderID(qint64 personID) {
  return SqlStatement("SELECT ppLast, ppFirst, ppBio FROM ProvidePerson WHERE ppID = ?",
                      {personID});
}

SqlStatement SQL_Strings::sqlGetInstitutionNameBioFromInstitutionID(qint64 institutionID) {
  return SqlStatement("SELECT piName, piBio  FROM ProvideInstitution WHERE piID = ?",
                      {institutionID});
}

QString SQL_Strings::rsStrFieldQueryOtherStrField(const QString& table, const QString& field,
                                                  const QString& keyField,
                                                  const QString& keyValue) {
  // Both columns are checked against this same table, since all three names become part of the SQL
  // text. Only keyValue is bound.
  if (!AtlasSchema::isKnownColumn(table, field) || !AtlasSchema::isKnownColumn(table, keyField))
    throw DatabaseException("Unknown table or field: " + table + "." + field + " / " + keyField);
  QSqlQuery q =
      SqlStatement("SELECT " + field + " FROM " + table + " WHERE " + keyField + " = ?", {keyValue})
          .exec();
  // Has to come before next(), which also returns false on a query that failed to run and would
  // make the failure look like no match.
  DbRead::requireResult(q, "rsStrFieldQueryOtherStrField");
  if (!q.next()) return {};
  // A NULL field reads as empty text too, so the caller cannot tell it from a missing row.
  return DbRead::text(q, field);
}
