#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QTemporaryDir>
#include <QVariantList>

// A small anatomy database made at test time in a temporary support folder, opened through
// DatabaseMethods like the real one. Without the strict keys, so bad data can be stored.
class AtlasFixture {
 public:
  AtlasFixture();
  ~AtlasFixture();

  QString folder() const { return dir_.path(); }
  // Runs statements on a writable side connection (before open()).
  void exec(const QString& sql, const QVariantList& values = {});
  // Inserts an object: the named columns, the rest empty.
  void addObject(qint64 id, const QString& u48, qint64 type, qint64 rarity, qint64 up, qint64 dn);
  void addSeries(qint64 id, const QString& name, qint64 type, qint64 numImg = 10);
  // Closes the writer and opens the file through DatabaseMethods::OpenDatabase.
  bool open();
  // Closes the writer and connects the application's connection to the file read-only without
  // the atlas check, which refuses a file lacking a table: for what a reader does when its
  // query fails.
  bool openUnchecked();

 private:
  QTemporaryDir dir_;
  QString writer_;
};
