#pragma once

#include <QSqlQuery>
#include <QString>

// Reading a result set the way every reader of the anatomy database does: columns by name or
// by position counted from 1, as text (NULL gives empty text) or as a 64-bit integer (NULL
// gives 0). A column the result does not have raises a DatabaseException.
namespace DbRead {
// Throws a DatabaseException naming the statement when the query produced no result set.
void requireResult(const QSqlQuery& query, const QString& what);
// Number of rows of an active result; the query is left before its first row.
qint64 rowCount(QSqlQuery& query);
QString text(const QSqlQuery& query, const QString& column);
qint64 integer(const QSqlQuery& query, const QString& column);
QString textAt(const QSqlQuery& query, int position);
qint64 integerAt(const QSqlQuery& query, int position);
}  // namespace DbRead
