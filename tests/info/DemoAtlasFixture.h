#pragma once

#include <gtest/gtest.h>

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

#include "database/DatabaseMethods.h"
#include "support/TestSupport.h"

// The demo atlas opened as the anatomy database, and questions to it on a side connection.
class DemoAtlasTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    QString why;
    atlas() = TestSupport::demoAtlas(&why);
    ASSERT_FALSE(atlas().isEmpty()) << why.toStdString();
    openDemo();
  }
  static void TearDownTestSuite() { DatabaseMethods::CloseDatabase(); }
  static void openDemo() { ASSERT_TRUE(DatabaseMethods::OpenDatabase(atlas())); }
  static QString& atlas() {
    static QString folder;
    return folder;
  }
  // The first id a query about the demo atlas answers, 0 when none.
  static qint64 firstId(const QString& sql) {
    qint64 id = 0;
    {
      QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "demo_question");
      db.setDatabaseName(atlas() + "/ZorData.sqlite");
      db.setConnectOptions("QSQLITE_OPEN_READONLY");
      EXPECT_TRUE(db.open());
      QSqlQuery q(db);
      EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
      if (q.next()) id = q.value(0).toLongLong();
    }
    QSqlDatabase::removeDatabase("demo_question");
    return id;
  }
  // An object with exactly so many linked words and persons (and a description or not).
  static qint64 objectWith(int words, int persons, const char* moreCondition = "1") {
    return firstId(QString("SELECT uID FROM Universal WHERE "
                           "(SELECT COUNT(*) FROM ForLanLink WHERE fll_obID = uID) %1 AND "
                           "(SELECT COUNT(*) FROM HisPerLink WHERE hpl_obID = uID) %2 AND %3 "
                           "ORDER BY uID LIMIT 1")
                       .arg(words < 0 ? QString(">= 2") : "= " + QString::number(words),
                            persons < 0 ? QString(">= 2") : "= " + QString::number(persons),
                            moreCondition));
  }
};
