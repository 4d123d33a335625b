/*
 * Turns cells of a Qt result into text or 64-bit integers. The named and positional readers first
 * check that the column exists, which raises an exception if not, and only then whether the query
 * stands on a row. A query that stands on none, as after a failed next(), therefore reads as empty
 * text or 0, just like NULL.
 */
#include "database/DbRead.h"

#include <QSqlError>
#include <QSqlRecord>
#include <QVariant>

#include "common/RuntimeException.h"

namespace {
QVariant valueByName(const QSqlQuery& query, const QString& column) {
  const int index = query.record().indexOf(column);
  if (index < 0) throw DatabaseException("No column " + column + " in the result");
  if (!query.isValid()) return {};
  return query.value(index);
}

QVariant valueAt(const QSqlQuery& query, int position) {
  if (position < 1 || position > query.record().count())
    throw DatabaseException("No column " + QString::number(position) + " in the result");
  if (!query.isValid()) return {};
  return query.value(position - 1);
}

qint64 toInteger(const QVariant& value) {
  if (value.isNull()) return 0;
  bool ok = false;
  // The text "12.7" fails here, is then read as the double 12.7 and is cut to 12; text that is no
  // number ends as 0.
  const qint64 n = value.toLongLong(&ok);
  if (ok) return n;
  // A real or a text with digits: what SQLite's own cast to INTEGER would give.
  const double d = value.toDouble(&ok);
  return ok ? static_cast<qint64>(d) : 0;
}
}  // namespace

void DbRead::requireResult(const QSqlQuery& query, const QString& what) {
  if (!query.isActive())
    throw DatabaseException(what + ": no result set (" + query.lastError().text() + ")");
}

qint64 DbRead::rowCount(QSqlQuery& query) {
  if (!query.isActive()) throw DatabaseException("Row count of a query without a result set");
  qint64 n = 0;
  if (query.isForwardOnly()) throw DatabaseException("Row count of a forward-only query");
  // Positions count from 0, so the last of 3 rows gives 2 + 1; an empty result fails last() and
  // leaves 0.
  if (query.last()) n = query.at() + 1;
  query.seek(-1);
  return n;
}

QString DbRead::text(const QSqlQuery& query, const QString& column) {
  return valueByName(query, column).toString();
}

qint64 DbRead::integer(const QSqlQuery& query, const QString& column) {
  return toInteger(valueByName(query, column));
}

QString DbRead::textAt(const QSqlQuery& query, int position) {
  return valueAt(query, position).toString();
}

qint64 DbRead::integerAt(const QSqlQuery& query, int position) {
  return toInteger(valueAt(query, position));
}
