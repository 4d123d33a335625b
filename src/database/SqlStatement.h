#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantList>

// One SELECT: its text, built from constants only, and the values bound to its "?" marks in
// order. Every value that comes from a caller, a file or the database travels as a bound value.
class SqlStatement {
 public:
  SqlStatement() = default;
  explicit SqlStatement(QString text, QVariantList values = {})
      : text_(std::move(text)), values_(std::move(values)) {}

  const QString& text() const { return text_; }
  const QVariantList& values() const { return values_; }
  bool isEmpty() const { return text_.isEmpty(); }

  // Prepares and runs the statement on the connection (the anatomy database when none is
  // given). The query is active when a result set came back; inactive when it could not run.
  QSqlQuery exec() const;
  QSqlQuery exec(const QSqlDatabase& db) const;
  // The same on the anatomy database, for one pass with next() only: a row read is let go
  // when the next is read, so rows of long texts are never all held at once.
  QSqlQuery execForwardOnly() const;

  bool operator==(const SqlStatement& other) const {
    return text_ == other.text_ && values_ == other.values_;
  }

 private:
  QSqlQuery run(const QSqlDatabase& db, bool forwardOnly) const;

  QString text_;
  QVariantList values_;
};
