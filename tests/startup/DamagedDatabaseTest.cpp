// A database that comes from outside, delivered beside the application or located, is read whole
// once before it is taken in: one in which SQLite finds pages malformed is refused, though every
// table and column the viewer reads is there. The atlas in use is not read whole at every start.
#include <QRandomGenerator>
#include <QSqlQuery>

#include "atlasmove/DeliveryNotes.h"
#include "database/DatabaseMethods.h"
#include "startup/StartupFixture.h"

namespace {

// Overwrites with random bytes the pages of the tables the start-up does not read (all but
// FolderInfo, whose series it lists): the schema still reads, the pages do not.
void overwriteTablePages(const QString& path) {
  qint64 pageSize = 0;
  QList<qint64> pages;
  {
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "pages");
    db.setDatabaseName(path);
    ASSERT_TRUE(db.open());
    QSqlQuery q(db);
    ASSERT_TRUE(q.exec("PRAGMA page_size") && q.next());
    pageSize = q.value(0).toLongLong();
    ASSERT_TRUE(
        q.exec("SELECT rootpage FROM sqlite_master WHERE type = 'table' AND name <> 'FolderInfo'"));
    while (q.next()) pages << q.value(0).toLongLong();
    q.finish();
    db.close();
  }
  QSqlDatabase::removeDatabase("pages");
  ASSERT_GT(pages.size(), 3);
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadWrite));
  QRandomGenerator random(73);
  for (const qint64 page : pages) {
    QByteArray bytes(pageSize, '\0');
    random.fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / 4);
    ASSERT_TRUE(file.seek((page - 1) * pageSize));
    ASSERT_EQ(file.write(bytes), pageSize);
  }
}

// What SQLite's quick check finds in the file: "ok" when it finds nothing.
QString quickCheck(const QString& path) {
  QString found;
  {
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "quick_check");
    db.setDatabaseName(path);
    db.setConnectOptions("QSQLITE_OPEN_READONLY");
    if (db.open()) {
      QSqlQuery q(db);
      found = q.exec("PRAGMA quick_check") && q.next() ? q.value(0).toString() : "fails";
    }
    db.close();
  }
  QSqlDatabase::removeDatabase("quick_check");
  return found;
}

// A damaged atlas database at path listing n series, whose schema passes the start-up's check.
void makeDamagedDatabase(const QString& path, int n) {
  StartupFixture::makeDatabase(path, StartupFixture::seriesNames(n));
  overwriteTablePages(path);
  ASSERT_NE(quickCheck(path), "ok");
  ASSERT_EQ(DatabaseMethods::AtlasFault(path), "");
  bool listed = false;
  ASSERT_EQ(DatabaseMethods::ListedSeries(path, &listed).size(), n);
  ASSERT_TRUE(listed);
}

}  // namespace

class DamagedDatabase : public StartupFixture {};

TEST_F(DamagedDatabase, ADatabaseSqliteFindsDamagedIsTakenInOnlyWhenAlreadyInUse) {
  enum Way { Delivered, Located, InUse };
  for (const Way way : {Delivered, Located, InUse}) {
    SCOPED_TRACE(way == Delivered ? "delivered" : way == Located ? "located" : "in use");
    QDir(support).removeRecursively();
    QDir(appFolder).removeRecursively();
    QDir(root + "/Downloads").removeRecursively();
    QString damaged;
    if (way == Delivered) {
      makeInUseAndDelivered();
      damaged = appFolder + "/ZorData.sqlite";
      QFile::remove(damaged);
      makeDamagedDatabase(damaged, 3);
    } else if (way == Located) {
      makeImages(support + "/Rar_Azodav", 32);
      damaged = root + "/Downloads/ZorData.sqlite";
      makeDamagedDatabase(damaged, 32);
    } else {
      makeImages(support + "/Rar_Azodav", 32);
      damaged = support + "/ZorData.sqlite";
      makeDamagedDatabase(damaged, 32);
    }
    const QByteArray bytes = readFile(damaged);
    const auto supportBefore = snapshot(support);
    const auto appBefore = snapshot(appFolder);
    ui.clear();
    ui.titles.clear();
    App::instance()->appSupportFolder.clear();
    ui.onSupportWindow = {[](winSupportFiles* w) { w->pbQuit->click(); }};
    const App::OpenResult r =
        way == Located ? startUpLocating(damaged) : App::instance()->Event_Open();
    const QString refused = damaged + " is damaged: SQLite finds ";
    if (way == Delivered) {
      EXPECT_TRUE(r.completed);
      ASSERT_EQ(ui.messages.size(), 1) << ui.messages.join("|").toStdString();
      EXPECT_TRUE(ui.messages[0].startsWith(
          "The atlas delivered beside the application was not taken in: " + refused))
          << ui.messages[0].toStdString();
      EXPECT_TRUE(ui.messages[0].endsWith(". The atlas in use stays as it is."))
          << ui.messages[0].toStdString();
      EXPECT_EQ(objectInUse(1), "Biceps brachii");
      EXPECT_EQ(objectInUse(2), "");
      // As before, but for the note that keeps a later start from reading it whole again.
      auto now = snapshot(support);
      EXPECT_TRUE(now.remove("/" + DeliveryNotes::kRefused));
      EXPECT_EQ(shown(now), shown(supportBefore));
      EXPECT_EQ(shown(snapshot(appFolder)), shown(appBefore));
      // Once per delivery: a later start says so without reading it again.
      App::instance()->sqlDB.close();
      ui.clear();
      App::instance()->appSupportFolder.clear();
      EXPECT_TRUE(App::instance()->Event_Open().completed);
      ASSERT_EQ(ui.messages.size(), 1) << ui.messages.join("|").toStdString();
      EXPECT_TRUE(ui.messages[0].startsWith(
          "The atlas delivered beside the application was not taken in at an earlier start, as " +
          refused))
          << ui.messages[0].toStdString();
    } else if (way == Located) {
      EXPECT_FALSE(r.completed);
      ASSERT_EQ(ui.messages.size(), 1) << ui.messages.join("|").toStdString();
      EXPECT_TRUE(ui.messages[0].startsWith(refused)) << ui.messages[0].toStdString();
      EXPECT_TRUE(ui.messages[0].endsWith(". Nothing was moved.")) << ui.messages[0].toStdString();
      EXPECT_EQ(shown(snapshot(support)), shown(supportBefore));
    } else {
      // Read as it always was: the quick check is made once, as a database comes in.
      EXPECT_TRUE(r.completed);
      EXPECT_TRUE(ui.titles.isEmpty());
      EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join("|").toStdString();
      EXPECT_TRUE(App::instance()->sqlDB.isOpen());
    }
    for (const QString& message : ui.messages) EXPECT_FALSE(message.contains("***"));
    EXPECT_EQ(readFile(damaged), bytes);
    App::instance()->sqlDB.close();
  }
}
