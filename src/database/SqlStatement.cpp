/*
 * The exec forms all end in run, which hands back an inactive query on failure, so callers have to
 * check it, for instance with DbRead::requireResult.
 */
#include "database/SqlStatement.h"

#include "database/DatabaseMethods.h"

QSqlQuery SqlStatement::exec() const { return run(DatabaseMethods::sqlDB(), false); }

QSqlQuery SqlStatement::exec(const QSqlDatabase& db) const { return run(db, false); }

QSqlQuery SqlStatement::execForwardOnly() const { return run(DatabaseMethods::sqlDB(), true); }

QSqlQuery SqlStatement::run(const QSqlDatabase& db, bool forwardOnly) const {
  QSqlQuery query(db);
  // Takes effect only when set before the query is prepared and run.
  query.setForwardOnly(forwardOnly);
  if (text_.isEmpty() || !db.isOpen()) return query;
  if (!query.prepare(text_)) return query;
  for (const QVariant& value : values_) query.addBindValue(value);
  query.exec();
  return query;
}
