#pragma once

#include <QList>
#include <QString>
#include <functional>

#include "database/SqlStatement.h"

// The SELECT statements of the series chooser, the information window and the object record.
// Each builder returns its statement with the values bound, for the caller to run.
namespace SQL_Strings {
// Every row of a table of the anatomy database; any other name raises a DatabaseException.
SqlStatement sqlAllRecordsAllFieldsNotRowID(const QString& tableName);
SqlStatement sqlRecordsAllFieldsNotRowID_CT();
SqlStatement sqlRecordsAllFieldsNotRowID_MR();
SqlStatement sqlRecordsAllFieldsNotRowID_CT_MR();

// The recently used series, best first, at most limit of them; with no recent series, a beep
// and every series. The one-argument forms read the settings memory's ranked list.
SqlStatement sqlRecordsAllFieldsNotRowID_Recent(qint64 limit);
SqlStatement sqlRecordsAllFieldsNotRowID_RecentAndCT(qint64 limit);
SqlStatement sqlRecordsAllFieldsNotRowID_RecentAndMR(qint64 limit);
SqlStatement sqlRecordsAllFieldsNotRowID_RecentAndCT_MR(qint64 limit);
SqlStatement sqlRecordsAllFieldsNotRowID_Recent(qint64 limit, const QList<qint64>& bestRecent);
SqlStatement sqlRecordsAllFieldsNotRowID_RecentAndCT(qint64 limit, const QList<qint64>& bestRecent);
SqlStatement sqlRecordsAllFieldsNotRowID_RecentAndMR(qint64 limit, const QList<qint64>& bestRecent);
SqlStatement sqlRecordsAllFieldsNotRowID_RecentAndCT_MR(qint64 limit,
                                                        const QList<qint64>& bestRecent);

// The one-argument recent builders read the application's source (App.recentMemory's
// bestRecent, set by the application object); a source set with setRecentSource takes its place
// (empty to go back). Without a settings memory those builders report a failure.
using RecentSource = std::function<QList<qint64>()>;
void setRecentSource(RecentSource source);
void setApplicationRecentSource(RecentSource source);

// Historical persons and foreign-language words linked to an object (uID).
SqlStatement sqlHisPerDotRecordID(qint64 objectID);
SqlStatement sqlForLanDotRecordID(qint64 objectID);

// Providers of a series.
SqlStatement sqlGetPersonNamesFromRecordID(qint64 personID);
SqlStatement sqlGetInstitutionNameFromInstitutionID(qint64 institutionID);
SqlStatement sqlGetProviderInstitutionIDFromFolderID(const QString& folderID);
SqlStatement sqlGetBioFromProviderID(const QString& personID);
SqlStatement sqlGetInstitutionNameBioFromInstitutionID(const QString& institutionID);
// The same three with the ids bound as integers.
SqlStatement sqlGetProviderInstitutionIDFromFolderID(qint64 folderID);
SqlStatement sqlGetBioFromProviderID(qint64 personID);
SqlStatement sqlGetInstitutionNameBioFromInstitutionID(qint64 institutionID);

// The field of the first row of table whose keyField equals keyValue, as text; empty text when
// no row matches. Table and field names must be the atlas's own (else a DatabaseException);
// a query that cannot run raises a DatabaseException.
QString rsStrFieldQueryOtherStrField(const QString& table, const QString& field,
                                     const QString& keyField, const QString& keyValue);
}  // namespace SQL_Strings
