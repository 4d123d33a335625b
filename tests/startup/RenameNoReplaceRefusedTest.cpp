// A file system that refuses a rename that must not replace (as NFS homes do, with EINVAL): the
// viewer renames as close to that as it can, so its notes are written there too.
#include <QSqlQuery>
#include <cstdio>

#include "atlasmove/DeliveryNotes.h"
#include "database/DatabaseMethods.h"
#include "startup/StartupFixture.h"
#include "support/SystemHooks.h"

namespace {
// Fills the pages of the table Universal with bytes no table holds: the schema still reads,
// SQLite's quick check finds the pages damaged.
void damageUniversal(const QString& path) {
  qint64 pageSize = 0;
  qint64 root = 0;
  {
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "damage_pages");
    db.setDatabaseName(path);
    ASSERT_TRUE(db.open());
    QSqlQuery q(db);
    ASSERT_TRUE(q.exec("PRAGMA page_size") && q.next());
    pageSize = q.value(0).toLongLong();
    ASSERT_TRUE(q.exec("SELECT rootpage FROM sqlite_master WHERE name = 'Universal'") && q.next());
    root = q.value(0).toLongLong();
    q.finish();
    db.close();
  }
  QSqlDatabase::removeDatabase("damage_pages");
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadWrite));
  ASSERT_TRUE(file.seek((root - 1) * pageSize));
  ASSERT_EQ(file.write(QByteArray(pageSize, '\x5a')), pageSize);
}

// Every rename that must not replace fails as on NFS, while it lives.
class NoReplaceRefused {
 public:
  NoReplaceRefused() {
    SystemHooks::setRenameat2([this](const char*, const char*, unsigned flags) {
      if (!(flags & RENAME_NOREPLACE)) return 0;
      ++refused;
      return EINVAL;
    });
  }
  ~NoReplaceRefused() { SystemHooks::setRenameat2(nullptr); }
  int refused = 0;
};
}  // namespace

using RenameNoReplaceRefused = StartupFixture;

// A delivery refused as damaged is read whole once: its note is written, and the next start tells
// the refusal again without reading the delivery.
TEST_F(RenameNoReplaceRefused, TheNoteOfARefusedDeliveryIsWritten) {
  makeAtlas(support);
  makeAtlas(appFolder, 3);
  damageUniversal(appFolder + "/ZorData.sqlite");
  ASSERT_EQ(DatabaseMethods::AtlasFault(appFolder + "/ZorData.sqlite"), "");
  const QMap<QString, QString> delivered = snapshot(appFolder);
  const QMap<QString, QString> inUse = atlasOf(snapshot(support));
  NoReplaceRefused nfs;
  EXPECT_TRUE(startUpQuitting().completed);
  ASSERT_EQ(ui.messages.size(), 1) << ui.messages.join("|").toStdString();
  EXPECT_TRUE(ui.messages[0].startsWith(
      "The atlas delivered beside the application was not taken in: " + appFolder +
      "/ZorData.sqlite"))
      << ui.messages[0].toStdString();
  EXPECT_GT(nfs.refused, 0);
  EXPECT_TRUE(BoundedInput::isRegularFile(support + "/" + DeliveryNotes::kRefused));
  EXPECT_FALSE(BoundedInput::entryExists(support + "/" + DeliveryNotes::kRefused + ".new"));
  EXPECT_TRUE(startUpQuitting().completed);
  ASSERT_EQ(ui.messages.size(), 1) << ui.messages.join("|").toStdString();
  EXPECT_TRUE(ui.messages[0].startsWith(
      "The atlas delivered beside the application was not taken in at an earlier start"))
      << ui.messages[0].toStdString();
  EXPECT_EQ(shown(snapshot(appFolder)), shown(delivered));
  EXPECT_EQ(shown(atlasOf(snapshot(support))), shown(inUse));
}
