// What start-up does about a move cut off where its record alone cannot be trusted: an item of
// the move's name that is not the move's own keeps its place, a blocked way back leads forward or
// into a folder of visible names, and nothing is told done while its record stays.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "atlasmove/ItemIdentity.h"
#include "atlasmove/MoveSteps.h"
#include "atlasmove/SupportMoveRecord.h"
#include "common/FolderLock.h"
#include "startup/StartupFixture.h"
#include "support/SystemHooks.h"

namespace {

class Settle : public StartupFixture {
 protected:
  QStringList told() const { return ui.messages.filter("The last move into the support folder"); }
};

// Locate from another disk with a -journal; putting the -journal in place fails, the viewer puts
// everything back and is killed just before it removes the record. The user then copies a
// database into the support folder by hand: one of their own is left where it is, and the next
// start says so; one with the very bytes located cannot be told from the move's copy, so it goes
// as the copy would, and the start says where its bytes are. The located files are where they
// were.
TEST_F(Settle, AHandPlacedDatabaseSurvivesAStaleRecord) {
  QTemporaryDir other(QStringLiteral("/dev/shm/divevazud-test-XXXXXX"));
  if (!other.isValid()) GTEST_SKIP() << "no second file system";
  const QString downloads = other.path() + "/Downloads";
  for (const bool ownBytes : {true, false}) {
    SCOPED_TRACE(ownBytes ? "a database of the user's own" : "the very bytes located");
    QDir(support).removeRecursively();
    QDir(downloads).removeRecursively();
    makeImages(support + "/Rar_Azodav", 32);
    makeDatabase(downloads + "/ZorData.sqlite", seriesNames(32));
    writeFile(downloads + "/ZorData.sqlite-journal", "");
    const auto downloadsBefore = snapshot(downloads);
    const QString journalInPlace = "rename " + support + "/.ZorData.sqlite-journal.incoming to " +
                                   support + "/ZorData.sqlite-journal";
    const QString recordRemoved = "remove " + support + "/" + SupportMoveRecord::kName;
    ASSERT_TRUE(killedDuring(
        [&](const QString& step) {
          if (step == recordRemoved) killNow();
          return step == journalInPlace ? EACCES : 0;
        },
        [&] { startUpLocating(downloads + "/ZorData.sqlite"); }));
    ASSERT_TRUE(QFileInfo::exists(support + "/" + SupportMoveRecord::kName));
    ASSERT_FALSE(QFileInfo::exists(support + "/ZorData.sqlite"));

    const QString mine = root + "/mine/ZorData.sqlite";
    QFile::remove(mine);
    QDir().mkpath(root + "/mine");
    ASSERT_TRUE(QFile::copy(downloads + "/ZorData.sqlite", mine));
    if (ownBytes) alter(mine, {"INSERT INTO Universal (uID, u48) VALUES (2, 'Mine')"});
    ASSERT_TRUE(QFile::copy(mine, support + "/ZorData.sqlite"));
    const App::OpenResult r = startUpQuitting();
    EXPECT_EQ(r.completed, ownBytes);
    EXPECT_EQ(readFile(support + "/ZorData.sqlite"), ownBytes ? readFile(mine) : QByteArray());
    EXPECT_EQ(shown(snapshot(downloads)), shown(downloadsBefore));
    EXPECT_TRUE(hiddenInSupport().isEmpty()) << hiddenInSupport().join("|").toStdString();
    const QString d = downloads + "/ZorData.sqlite";
    const QString undone = "The last move into the support folder " + support +
                           " was cut off while it was being put back, so it was undone: ";
    const QString back = d + " and " + d + "-journal are back where they were.";
    EXPECT_EQ(told().join("|"),
              ownBytes ? undone + back +
                             " The ZorData.sqlite now in the support folder is not one the move "
                             "brought, so it was left as it is."
                       : undone + "the support folder holds what it held before, and " + back +
                             " The ZorData.sqlite that was in the support folder held just what "
                             "the move had copied from " +
                             d + ", so it was removed; " + d + " still holds it.");
  }
}

// The way back blocked: the application folder gone, or the database's place beside it taken.
// A move whose items had all arrived is finished instead; one whose had not keeps what it left,
// with its record, in a folder of visible names, and a later delivery goes on.
TEST_F(Settle, TheBlockedWayBack) {
  struct Blocked {
    const char* name;
    bool allArrived;
    bool folderGone;
  };
  for (const Blocked c : {Blocked{"all arrived, folder gone", true, true},
                          Blocked{"all arrived, place taken", true, false},
                          Blocked{"not all arrived, folder gone", false, true}}) {
    SCOPED_TRACE(c.name);
    QDir(support).removeRecursively();
    QDir(root + "/moved").removeRecursively();
    QDir(appFolder).removeRecursively();
    makeAtlas(support);
    makeAtlas(appFolder);
    writeFile(appFolder + "/Rar_Azodav/Series00/p002.png", "new picture");
    writeFile(appFolder + "/ZorData.sqlite-journal", "");
    const auto supportBefore = snapshot(support);
    const auto delivered = snapshot(appFolder);
    const QByteArray deliveredDatabase = readFile(appFolder + "/ZorData.sqlite");
    // Everything arrived, and setting the old image folder aside fails: killed while the move is
    // put back. Or killed before the image folder is brought in.
    const QString pinned = "rename " + support + "/Rar_Azodav ";
    const QString backToSource = "rename " + support + "/.ZorData.sqlite.incoming to ";
    const QString imagesIn = "rename " + appFolder + "/Rar_Azodav ";
    ASSERT_TRUE(killedDuring(
        [&](const QString& step) {
          if (c.allArrived ? step.startsWith(backToSource) : step.startsWith(imagesIn)) killNow();
          return c.allArrived && step.startsWith(pinned) ? EPERM : 0;
        },
        [&] { startUpQuitting(); }));
    if (c.folderGone)
      ASSERT_TRUE(QDir().rename(appFolder, root + "/moved"));
    else
      writeFile(appFolder + "/ZorData.sqlite", "unpacked since");

    startUpQuitting();
    EXPECT_TRUE(hiddenInSupport().isEmpty()) << hiddenInSupport().join("|").toStdString();
    const QStringList said = told();
    ASSERT_EQ(said.size(), 1) << ui.messages.join("|").toStdString();
    if (c.allArrived) {
      const QString blocked = c.folderGone ? "the folder " + appFolder + " is gone"
                                           : appFolder + "/ZorData.sqlite is taken by another item";
      EXPECT_TRUE(said[0].startsWith("The last move into the support folder " + support +
                                     " was cut off, and its way back was blocked (" + blocked +
                                     "), so it was finished instead, as all it brought had "
                                     "arrived: the new ZorData.sqlite, ZorData.sqlite-journal "
                                     "and Rar_Azodav are in place, and what was replaced was "
                                     "kept in "))
          << said[0].toStdString();
      EXPECT_EQ(shown(below(snapshot(support), "/Rar_Azodav")),
                shown(below(delivered, "/Rar_Azodav")));
      EXPECT_EQ(readFile(support + "/ZorData.sqlite"), deliveredDatabase);
      EXPECT_EQ(keptFolders("Replaced atlas ").size(), 1);
      EXPECT_TRUE(keptFolders("Unfinished move ").isEmpty());
      continue;
    }
    const QStringList kept = keptFolders("Unfinished move ");
    ASSERT_EQ(kept.size(), 1);
    const QString folder = support + "/" + kept[0];
    EXPECT_EQ(said[0],
              "The last move into the support folder " + support +
                  " was cut off, and it could be neither finished nor undone: the folder " +
                  appFolder +
                  " is gone. The support folder holds what it held before. What it left is kept "
                  "in " +
                  folder +
                  ": ZorData.sqlite (brought in) and ZorData.sqlite-journal (brought "
                  "in), with its record. Look through that folder and keep what you "
                  "need of it; later moves into the support folder go on.")
        << said[0].toStdString();
    EXPECT_EQ(readFile(folder + "/ZorData.sqlite (brought in)"), deliveredDatabase);
    EXPECT_TRUE(QFileInfo::exists(folder + "/record of the move"));
    // The atlas in use is as it was, and a later delivery is taken in.
    auto now = snapshot(support);
    for (const QString& key : now.keys())
      if (key.startsWith("/" + kept[0])) now.remove(key);
    EXPECT_EQ(shown(now), shown(supportBefore));
    makeAtlas(appFolder);
    writeFile(appFolder + "/Rar_Azodav/Series00/p003.png", "newer picture");
    const auto later = snapshot(appFolder);
    EXPECT_TRUE(startUpQuitting().completed);
    EXPECT_EQ(shown(below(snapshot(support), "/Rar_Azodav")), shown(below(later, "/Rar_Azodav")));
    EXPECT_TRUE(snapshot(appFolder).isEmpty());
  }
}

// Finishing a cut move sets aside only the items it set out to replace: a -shm that SQLite made
// beside the new database after it was placed keeps its place.
TEST_F(Settle, ACompanionMadeAfterTheNewDatabaseWasPlacedKeepsItsPlace) {
  makeAtlas(support);
  writeFile(support + "/ZorData.sqlite-shm", "old shm");
  makeAtlas(appFolder);
  writeFile(appFolder + "/Rar_Azodav/Series00/p002.png", "new picture");
  const QByteArray deliveredDatabase = readFile(appFolder + "/ZorData.sqlite");
  // Killed once everything is placed and kept aside, just before the record goes.
  const QString recordRemoved = "remove " + support + "/" + SupportMoveRecord::kName;
  ASSERT_TRUE(killedDuring(
      [&](const QString& step) {
        if (step == recordRemoved) killNow();
        return 0;
      },
      [&] { startUpQuitting(); }));
  ASSERT_EQ(keptFolders("Replaced atlas ").size(), 1);
  const QString aside = support + "/" + keptFolders("Replaced atlas ")[0];
  ASSERT_EQ(readFile(aside + "/ZorData.sqlite-shm"), "old shm");
  writeFile(support + "/ZorData.sqlite-shm", "new shm");

  EXPECT_TRUE(startUpQuitting().completed);
  EXPECT_EQ(told().size(), 1) << ui.messages.join("|").toStdString();
  EXPECT_EQ(readFile(support + "/ZorData.sqlite-shm"), "new shm");
  EXPECT_EQ(readFile(aside + "/ZorData.sqlite-shm"), "old shm");
  EXPECT_EQ(readFile(support + "/ZorData.sqlite"), deliveredDatabase);
  EXPECT_EQ(keptFolders("Replaced atlas ").size(), 1);
  EXPECT_TRUE(hiddenInSupport().isEmpty()) << hiddenInSupport().join("|").toStdString();
}

// A move whose record cannot be removed is never told done: neither the move itself nor the
// start-up that puts a cut one right. A later start-up that can, removes it.
TEST_F(Settle, NothingIsToldDoneWhileItsRecordStays) {
  makeAtlas(support);
  makeAtlas(appFolder);
  writeFile(appFolder + "/Rar_Azodav/Series00/p002.png", "new picture");
  const QString record = support + "/" + SupportMoveRecord::kName;
  const QString recordRemoved = "remove " + record;
  MoveSteps::setHook([&](const QString& step) { return step == recordRemoved ? EACCES : 0; });
  EXPECT_TRUE(startUpQuitting().completed);
  EXPECT_TRUE(ui.messages.contains("Its record " + record +
                                   " could not be removed: Permission denied; until it is gone no "
                                   "other move into the support folder starts, and the next start "
                                   "tries again."))
      << ui.messages.join("|").toStdString();
  ASSERT_TRUE(QFileInfo::exists(record));

  // The next start-up finds the move done, but cannot remove its record either.
  EXPECT_TRUE(startUpQuitting().completed);
  ASSERT_EQ(told().size(), 1) << ui.messages.join("|").toStdString();
  EXPECT_TRUE(told()[0].endsWith(" Its record " + record +
                                 " could not be removed: Permission denied; until it is gone no "
                                 "other move into the support folder starts, and the next start "
                                 "tries again."))
      << told()[0].toStdString();
  ASSERT_TRUE(QFileInfo::exists(record));

  MoveSteps::setHook(nullptr);
  EXPECT_TRUE(startUpQuitting().completed);
  EXPECT_EQ(told().size(), 1);
  EXPECT_TRUE(told().value(0).contains("so it was finished")) << told().value(0).toStdString();
  EXPECT_FALSE(QFileInfo::exists(record));
  EXPECT_TRUE(hiddenInSupport().isEmpty()) << hiddenInSupport().join("|").toStdString();
}

// A delivery of another atlas cut off at a step of its move.
class SettleCutDelivery : public Settle {
 protected:
  void cutAt(const QString& step) {
    makeAtlas(support);
    makeAtlas(appFolder, 3);
    writeFile(appFolder + "/Rar_Azodav/Series00/p002.png", "new picture");
    supportBefore = snapshot(support);
    delivered = snapshot(appFolder);
    ASSERT_TRUE(killedDuring(
        [&](const QString& now) {
          if (now == step) killNow();
          return 0;
        },
        [&] { startUpQuitting(); }));
  }
  // Cut off once the old items were set aside, before anything new was placed.
  void cutBeforePlacing() {
    cutAt("rename " + support + "/.ZorData.sqlite.incoming to " + support + "/ZorData.sqlite");
  }
  // The record with its own line for where replaced items go put in its place.
  void setAsideLine(const QByteArray& line) {
    const QString path = support + "/" + SupportMoveRecord::kName;
    QList<QByteArray> lines = readFile(path).split('\n');
    ASSERT_TRUE(lines.size() > 3 && lines[2].startsWith("aside "));
    lines[2] = line;
    QByteArray text = lines.mid(0, lines.size() - 2).join('\n') + '\n';
    text += "check " + QCryptographicHash::hash(text, QCryptographicHash::Sha256).toHex() + '\n';
    QFile::remove(path);
    writeFile(path, text);
  }
  // The one folder of replaced items, as a snapshot.
  QMap<QString, QString> keptAside() const {
    const QStringList kept = keptFolders("Replaced atlas ");
    return kept.size() == 1 ? snapshot(support + "/" + kept[0]) : QMap<QString, QString>();
  }
  QMap<QString, QString> supportBefore, delivered;
};

// A log SQLite would read with the database placed, put beside it meanwhile, is kept with the
// replaced atlas, never left beside the new database.
TEST_F(SettleCutDelivery, AStrayLogBesideTheDatabasePlacedIsKeptAside) {
  cutBeforePlacing();
  writeFile(support + "/ZorData.sqlite-wal", "a stray log");
  EXPECT_TRUE(startUpQuitting().completed);
  EXPECT_FALSE(QFileInfo::exists(support + "/ZorData.sqlite-wal"));
  EXPECT_EQ(shown(atlasOf(snapshot(support))), shown(atlasOf(delivered)));
  const QStringList kept = keptFolders("Replaced atlas ");
  ASSERT_EQ(kept.size(), 1);
  const QString folder = support + "/" + kept[0];
  EXPECT_EQ(readFile(folder + "/ZorData.sqlite-wal"), "a stray log");
  ASSERT_EQ(told().size(), 1);
  EXPECT_TRUE(
      told()[0].endsWith("What stood in the way of the items it placed, which it neither "
                         "brought nor replaced, was kept in " +
                         folder + ": ZorData.sqlite-wal."))
      << told()[0].toStdString();
}

// A record that names no folder for replaced items, as an earlier viewer's may, gets one before
// anything is set aside there: the replaced atlas is kept whole. Until the record can say so,
// nothing moves.
TEST_F(SettleCutDelivery, ARecordThatNamesNoFolderForReplacedItemsKeepsThem) {
  cutBeforePlacing();
  setAsideLine("aside -");
  // What a move left as it is, the lock it held aside.
  const auto withoutLock = [this] {
    auto now = snapshot(support);
    now.remove("/" + QString(FolderLock::kFileName));
    return now;
  };
  const auto cut = withoutLock();
  const QString record = support + "/" + SupportMoveRecord::kName;
  MoveSteps::setHook([&](const QString& step) { return step == "write " + record ? EACCES : 0; });
  EXPECT_FALSE(startUpQuitting().completed);
  MoveSteps::setHook(nullptr);
  EXPECT_EQ(told(), QStringList({"The last move into the support folder " + support +
                                 " was cut off, and it cannot be put right now, as the record "
                                 "cannot name a folder to keep what it replaces: Writing " +
                                 record +
                                 " failed: Permission denied. Nothing was changed; the next "
                                 "start tries again."}))
      << ui.messages.join("|").toStdString();
  EXPECT_EQ(shown(withoutLock()), shown(cut));

  EXPECT_TRUE(startUpQuitting().completed);
  EXPECT_EQ(shown(atlasOf(snapshot(support))), shown(atlasOf(delivered)));
  EXPECT_EQ(shown(atlasOf(keptAside())), shown(atlasOf(supportBefore)));
  ASSERT_EQ(told().size(), 1) << ui.messages.join("|").toStdString();
  EXPECT_TRUE(told()[0].contains("and what was replaced was kept in " + support + "/" +
                                 keptFolders("Replaced atlas ").value(0) + "."))
      << told()[0].toStdString();
}

// The image folder the move replaced, with a picture added since it was set aside to be, is
// still the one it replaced: kept with the replaced atlas and said to be so.
TEST_F(SettleCutDelivery, AReplacedFolderChangedSinceIsKeptAsWhatItReplaced) {
  cutAt("rename " + support + "/Rar_Azodav to " + support + "/.Rar_Azodav.old");
  writeFile(support + "/Rar_Azodav/Series00/added.png", "added");

  EXPECT_TRUE(startUpQuitting().completed);
  EXPECT_EQ(shown(atlasOf(snapshot(support))), shown(atlasOf(delivered)));
  const QStringList kept = keptFolders("Replaced atlas ");
  ASSERT_EQ(kept.size(), 1);
  const QString folder = support + "/" + kept[0];
  EXPECT_EQ(readFile(folder + "/Rar_Azodav/Series00/added.png"), "added");
  ASSERT_EQ(told().size(), 1);
  EXPECT_TRUE(told()[0].endsWith("What it replaced, changed since the move began, was kept in " +
                                 folder + ": Rar_Azodav."))
      << told()[0].toStdString();
  EXPECT_FALSE(told()[0].contains("neither brought nor replaced")) << told()[0].toStdString();
}

}  // namespace

namespace {

class SettleAtTheAct : public StartupFixture {
 protected:
  // The record of a delivered database all arrived, as brought, replacing the one in use.
  void writePlacingRecord(const ItemIdentity::Identity& brought) {
    SupportMoveRecord::Record record;
    record.phase = SupportMoveRecord::Phase::Placing;
    SupportMoveRecord::Entry e;
    e.name = "ZorData.sqlite";
    e.source = appFolder + "/ZorData.sqlite";
    e.staging = ".ZorData.sqlite.incoming";
    e.old = ".ZorData.sqlite.old";
    e.brought = brought;
    e.replaced = ItemIdentity::withContent(support + "/ZorData.sqlite");
    record.entries.append(e);
    SupportMoveRecord::write(support, record);
  }
};

// A copy from another disk is discarded when its move fails; whatever takes its hidden name
// between the look and the removal is found out at the act and keeps everything it holds.
TEST_F(SettleAtTheAct, AFolderSwappedInBeforeARemovalKeepsItsFiles) {
  makeAtlas(support);
  makeAtlas(appFolder, 3);
  writeFile(appFolder + "/Rar_Azodav/Series00/p002.png", "new picture");
  const auto delivered = snapshot(appFolder);
  const auto supportBefore = snapshot(support);
  const QString staging = support + "/.Rar_Azodav.incoming";
  const QString usersFolder = root + "/users-folder";
  writeFile(usersFolder + "/notes.txt", "the user's notes");
  int writes = 0;
  bool swapped = false;
  MoveSteps::setHook([&](const QString& step) {
    if (step.startsWith("rename " + appFolder + "/")) return EXDEV;
    // Everything arrived, and the record of it cannot be written: the move goes back.
    if (step.startsWith("write ") && ++writes == 4) return EACCES;
    if (!swapped && step.startsWith("rename " + staging + " to ")) {
      swapped = true;
      EXPECT_TRUE(QDir().rename(staging, root + "/the-copy"));
      EXPECT_TRUE(QDir().rename(usersFolder, staging));
    }
    return 0;
  });
  EXPECT_TRUE(App::instance()->Event_Open().completed);
  MoveSteps::setHook(nullptr);
  App::instance()->sqlDB.close();
  ASSERT_TRUE(swapped);
  // The user's folder is whole, under whatever name it has now.
  const QStringList found =
      QDir(support).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
  QString holder;
  for (const QString& name : found)
    if (readFile(support + "/" + name + "/notes.txt") == "the user's notes") holder = name;
  EXPECT_FALSE(holder.isEmpty()) << found.join("|").toStdString();
  EXPECT_EQ(shown(atlasOf(snapshot(support))), shown(atlasOf(supportBefore)));
  EXPECT_EQ(shown(snapshot(appFolder)), shown(delivered));
  ASSERT_EQ(ui.messages.size(), 1) << ui.messages.join("|").toStdString();
  EXPECT_TRUE(ui.messages[0].contains("something else took its name meanwhile"))
      << ui.messages[0].toStdString();
}

// An item whose record carries its own device and inode but another time of last change is
// not the move's: an inode number given again to a file made since. Nothing is placed by it.
TEST_F(SettleAtTheAct, TheSameInodeWithAnotherTimeIsNotTheMoves) {
  makeAtlas(support);
  const auto supportBefore = snapshot(support);
  const QString hidden = support + "/.ZorData.sqlite.incoming";
  writeFile(hidden, "a file made since");
  ItemIdentity::Identity brought = ItemIdentity::of(hidden);
  brought.modified += 1000;
  writePlacingRecord(brought);

  EXPECT_TRUE(startUpQuitting().completed);
  EXPECT_EQ(shown(atlasOf(snapshot(support))), shown(atlasOf(supportBefore)));
  const QStringList kept = keptFolders("Unfinished move ");
  ASSERT_EQ(kept.size(), 1) << ui.messages.join("|").toStdString();
  EXPECT_EQ(readFile(support + "/" + kept[0] + "/ZorData.sqlite (brought in)"),
            "a file made since");
  EXPECT_TRUE(hiddenInSupport().filter("incoming").isEmpty());
}

// Where the file system cannot say where the data of a file lies (SEEK_DATA failing otherwise
// than with ENXIO), every byte is read: a file of the recorded size with other bytes is not the
// move's, and nothing is placed by it.
TEST_F(SettleAtTheAct, AFileSystemThatCannotTellHolesHasEveryByteRead) {
  makeAtlas(support);
  const auto supportBefore = snapshot(support);
  SystemHooks::setSeek([](int, off_t, int whence) { return whence == SEEK_DATA ? EINVAL : 0; });
  writeFile(root + "/delivered", QByteArray(3 << 20, 'a'));
  const QString hidden = support + "/.ZorData.sqlite.incoming";
  writeFile(hidden, QByteArray(3 << 20, 'b'));
  // With the times of the delivered file, as a copy keeps them.
  struct stat delivered {};
  ASSERT_EQ(::stat(QFile::encodeName(root + "/delivered").constData(), &delivered), 0);
  const struct timespec times[2] = {delivered.st_atim, delivered.st_mtim};
  ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(hidden).constData(), times, 0), 0);
  writePlacingRecord(ItemIdentity::withContent(root + "/delivered"));

  const App::OpenResult r = startUpQuitting();
  SystemHooks::setSeek(nullptr);
  EXPECT_TRUE(r.completed);
  EXPECT_EQ(shown(atlasOf(snapshot(support))), shown(atlasOf(supportBefore)));
  const QStringList kept = keptFolders("Unfinished move ");
  ASSERT_EQ(kept.size(), 1) << ui.messages.join("|").toStdString();
  EXPECT_EQ(readFile(support + "/" + kept[0] + "/ZorData.sqlite (brought in)"),
            QByteArray(3 << 20, 'b'));
}

// What a file holds is told as records of earlier moves tell it, whatever the viewer reads it with:
// a digest of the digests of its chunks of 1 MiB, a chunk in a hole of a sparse file as zeros.
TEST(ItemContent, IsTheDigestRecordsOfEarlierMovesHold) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QByteArray bytes(5 << 19, '\0');
  for (qsizetype i = 0; i < bytes.size(); ++i) bytes[i] = char((i * 7 + 3) % 251);
  StartupFixture::writeFile(dir.filePath("file"), bytes);
  EXPECT_EQ(ItemIdentity::contentOf(dir.filePath("file")),
            "f4e77d645bdb0e46f978bd290b1147f7a2c2f1698fdb70288520c006ad9537f99");
  QFile sparse(dir.filePath("sparse"));
  ASSERT_TRUE(sparse.open(QIODevice::WriteOnly));
  ASSERT_TRUE(sparse.seek(3 << 20));
  ASSERT_EQ(sparse.write("end"), 3);
  sparse.close();
  EXPECT_EQ(ItemIdentity::contentOf(dir.filePath("sparse")),
            "f4bf0bd09fb2792af4ba688b74dac107f1aeceda0f16ad27fac8ed7686b982733");
}

}  // namespace
