/*
 * Builds a temporary database through a named side connection, then hands the file to
 * DatabaseMethods. Rows must be added before open or openUnchecked, since both remove the side
 * connection that exec uses.
 */
#include "AtlasFixture.h"

#include <gtest/gtest.h>

#include <QSqlError>
#include <QSqlQuery>

#include "database/AtlasSchema.h"
#include "database/DatabaseMethods.h"
#include "support/TestSupport.h"

namespace {
// Gives each fixture its own connection name, as adding a connection under a name in use would
// replace the earlier one.
int counter = 0;
}

AtlasFixture::AtlasFixture() : writer_("fixture_writer_" + QString::number(++counter)) {
  DatabaseMethods::CloseDatabase();
  QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", writer_);
  db.setDatabaseName(dir_.filePath("ZorData.sqlite"));
  EXPECT_TRUE(db.open());
  QString error;
  EXPECT_TRUE(AtlasSchema::create(db, false, &error)) << error.toStdString();
}

AtlasFixture::~AtlasFixture() {
  DatabaseMethods::CloseDatabase();
  // False once open has removed the writer. The destructor body runs before dir_ is destroyed, so
  // the file is closed before its folder is deleted.
  if (QSqlDatabase::contains(writer_)) {
    QSqlDatabase::database(writer_, false).close();
    QSqlDatabase::removeDatabase(writer_);
  }
}

void AtlasFixture::exec(const QString& sql, const QVariantList& values) {
  QSqlQuery q(QSqlDatabase::database(writer_));
  // A failed assertion leaves this method only; the calling test runs on.
  ASSERT_TRUE(q.prepare(sql)) << q.lastError().text().toStdString() << " " << sql.toStdString();
  for (const QVariant& v : values) q.addBindValue(v);
  ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
}

void AtlasFixture::addObject(qint64 id, const QString& u48, qint64 type, qint64 rarity, qint64 up,
                             qint64 dn) {
  exec("INSERT INTO Universal (uID, u48, uType, uRarity, uUp, uDn) VALUES (?, ?, ?, ?, ?, ?)",
       {id, u48, type, rarity, up, dn});
}

void AtlasFixture::addSeries(qint64 id, const QString& name, qint64 type, qint64 numImg) {
  // No column names are given, so the twelve values must follow the table's column order.
  exec("INSERT INTO FolderInfo VALUES (?, ?, ?, ?, 0, 100, ?, 1, '2020', ?, 1, 1)",
       {id, name, "Title " + name, numImg, type, "Desc " + name});
}

bool AtlasFixture::open() {
  {
    // The handle must go out of scope before removeDatabase, which expects no remaining users of
    // the connection. Passing false avoids reopening it.
    QSqlDatabase db = QSqlDatabase::database(writer_, false);
    db.close();
  }
  QSqlDatabase::removeDatabase(writer_);
  return DatabaseMethods::OpenDatabase(folder());
}

bool AtlasFixture::openUnchecked() {
  {
    QSqlDatabase db = QSqlDatabase::database(writer_, false);
    db.close();
  }
  QSqlDatabase::removeDatabase(writer_);
  return TestSupport::openDatabaseUnchecked(folder());
}
