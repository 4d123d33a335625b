#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// The tables and columns of ZorData.sqlite. The order of FolderInfo's twelve columns and of
// Universal's first two is part of the file format: readers take whole rows by position.
namespace AtlasSchema {
inline constexpr const char* kFileName = "ZorData.sqlite";
inline constexpr const char* kImageFolderName = "Rar_Azodav";

const QStringList& folderInfoColumns();  // 12, in file order
const QStringList& universalColumns();   // 28, uID and u48 first
// Every table of the file and its columns in file order.
const QStringList& tableNames();
const QStringList& columnsOf(const QString& table);
bool isKnownColumn(const QString& table, const QString& column);

// CREATE TABLE statements. strict adds the keys of a shipped atlas (INTEGER PRIMARY KEY ids,
// unique folder names, indexes on the link tables); without it, test fixtures can hold
// duplicate ids and names.
QStringList createStatements(bool strict);
// Creates every table on an open, writable connection; false with the error in *error.
bool create(QSqlDatabase& db, bool strict, QString* error = nullptr);
}  // namespace AtlasSchema
