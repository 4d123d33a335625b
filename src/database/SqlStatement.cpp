#include "database/SqlStatement.h"

#include "database/DatabaseMethods.h"

QSqlQuery SqlStatement::exec() const { return exec(DatabaseMethods::sqlDB()); }

QSqlQuery SqlStatement::exec(const QSqlDatabase& db) const {
  QSqlQuery query(db);
  if (text_.isEmpty() || !db.isOpen()) return query;
  if (!query.prepare(text_)) return query;
  for (const QVariant& value : values_) query.addBindValue(value);
  query.exec();
  return query;
}
