// A move into the support folder that fails because the atlas in use cannot be set aside moves
// nothing and ends no start-up; and what Locate keeps aside is named as what it is.
#include <cerrno>
#include <memory>

#include "atlasmove/DeliveryNotes.h"
#include "atlasmove/MoveSteps.h"
#include "atlasmove/SupportMoveRecord.h"
#include "common/FolderLock.h"
#include "startup/StartupFixture.h"

namespace {

class FailedMove : public StartupFixture {
 protected:
  // Renaming the item of that name in the support folder is not permitted, as for a file made
  // immutable; everything else moves.
  void pinned(const QString& name) {
    const QString path = support + "/" + name;
    MoveSteps::setHook([path](const QString& step) {
      return step.startsWith("rename " + path + " ") ? EPERM : 0;
    });
  }
};

// The old items of the atlas in use that may be the one that cannot be set aside.
const QStringList kPinned = {"ZorData.sqlite", "ZorData.sqlite-shm", "Rar_Azodav"};

// A delivery that cannot be moved in stays beside the application, with a message saying why,
// and start-up goes on with the atlas in use.
TEST_F(FailedMove, ADeliveryWhoseMoveFailsStaysBesideAndStartUpGoesOn) {
  for (const QString& name : kPinned) {
    SCOPED_TRACE(name.toStdString());
    QDir(support).removeRecursively();
    QDir(appFolder).removeRecursively();
    makeAtlas(support);
    writeFile(support + "/ZorData.sqlite-shm", "old shm");
    makeAtlas(appFolder);
    writeFile(appFolder + "/Rar_Azodav/Series00/p002.png", "new picture");
    writeFile(appFolder + "/ZorData.sqlite-journal", "");
    const auto supportBefore = snapshot(support);
    const auto appBefore = snapshot(appFolder);
    ui.clear();
    pinned(name);
    const App::OpenResult r = App::instance()->Event_Open();
    MoveSteps::setHook(nullptr);
    EXPECT_TRUE(r.completed);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(ui.reports.isEmpty()) << ui.reports.join("|").toStdString();
    EXPECT_TRUE(App::instance()->sqlDB.isOpen());
    EXPECT_EQ(ui.messages,
              QStringList({"The atlas delivered beside the application was not taken in, as "
                           "moving it failed: Setting aside the old " +
                           name +
                           " failed: Operation not permitted. It stays beside the application. "
                           "The atlas in use stays as it is."}));
    EXPECT_EQ(shown(snapshot(support)), shown(supportBefore));
    EXPECT_EQ(shown(snapshot(appFolder)), shown(appBefore));
    App::instance()->sqlDB.close();
  }
}

// Locate under the same failure says so, moves nothing and goes on.
TEST_F(FailedMove, LocateWhoseMoveFailsSaysSoAndMovesNothing) {
  for (const QString& name : kPinned.mid(0, 2)) {
    SCOPED_TRACE(name.toStdString());
    QDir(support).removeRecursively();
    QDir(root + "/Downloads").removeRecursively();
    makeAtlas(support);
    stripUniversal(support + "/ZorData.sqlite");
    writeFile(support + "/ZorData.sqlite-shm", "old shm");
    makeDatabase(root + "/Downloads/ZorData.sqlite", seriesNames(32));
    const auto supportBefore = snapshot(support);
    const auto downloadsBefore = snapshot(root + "/Downloads");
    ui.clear();
    pinned(name);
    const App::OpenResult r = startUpLocating(root + "/Downloads/ZorData.sqlite");
    EXPECT_FALSE(r.completed);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(ui.reports.isEmpty()) << ui.reports.join("|").toStdString();
    EXPECT_EQ(ui.messages,
              QStringList({"Setting aside the old " + name + " failed: Operation not permitted."}));
    EXPECT_EQ(shown(snapshot(support)), shown(supportBefore));
    EXPECT_EQ(shown(snapshot(root + "/Downloads")), shown(downloadsBefore));
  }
}

struct Kept {
  const char* name;
  QStringList inSupport;  // besides the picture folder
  QString said;           // %1: the folder they were kept in
};

// What Locate keeps aside when it brings a database in is named as what it is: the replaced
// database, or stray companions that had none.
TEST_F(FailedMove, LocateNamesWhatItKeptAside) {
  const std::vector<Kept> cases = {
      {"a stray journal",
       {"ZorData.sqlite-journal"},
       "The stray ZorData.sqlite-journal was kept in %1."},
      {"a stray log and its index",
       {"ZorData.sqlite-wal", "ZorData.sqlite-shm"},
       "The stray ZorData.sqlite-shm and ZorData.sqlite-wal were kept in %1."},
      {"a database that cannot be read, with its index",
       {"ZorData.sqlite", "ZorData.sqlite-shm"},
       "The replaced ZorData.sqlite was kept in %1."},
  };
  for (const Kept& c : cases) {
    SCOPED_TRACE(c.name);
    QDir(support).removeRecursively();
    QDir(root + "/Downloads").removeRecursively();
    makeImages(support + "/Rar_Azodav", 32);
    for (const QString& item : c.inSupport) writeFile(support + "/" + item, item.toUtf8());
    makeDatabase(root + "/Downloads/ZorData.sqlite", seriesNames(32));
    const auto supportBefore = snapshot(support);
    const auto downloadsBefore = snapshot(root + "/Downloads");
    ui.clear();
    const App::OpenResult r = startUpLocating(root + "/Downloads/ZorData.sqlite");
    EXPECT_TRUE(r.completed) << ui.messages.join("|").toStdString();
    const QStringList aside =
        QDir(support).entryList({"Replaced atlas *"}, QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_EQ(aside.size(), 1);
    const QString kept = support + "/" + aside[0];
    EXPECT_EQ(ui.messages, QStringList({QString(c.said).arg(kept)}));
    // The strays are kept whole, the located database is in place, and nothing else moved.
    auto expected = supportBefore;
    for (const QString& item : c.inSupport)
      expected.insert("/" + aside[0] + "/" + item, expected.take("/" + item));
    expected.insert("/" + aside[0], "40000");
    expected.insert("/ZorData.sqlite", downloadsBefore.value("/ZorData.sqlite"));
    EXPECT_EQ(shown(snapshot(support)), shown(expected));
    EXPECT_TRUE(snapshot(root + "/Downloads").isEmpty());
    App::instance()->sqlDB.close();
  }
}

// Locate moves the database and the image folder beside it as one group: when the database
// cannot be moved, neither is the image folder.
TEST_F(FailedMove, LocateMovesTheDatabaseAndItsImageFolderAsOne) {
  makeDatabase(support + "/ZorData.sqlite", seriesNames(32));
  stripUniversal(support + "/ZorData.sqlite");
  makeAtlas(root + "/Downloads");
  const auto supportBefore = snapshot(support);
  const auto downloadsBefore = snapshot(root + "/Downloads");
  pinned("ZorData.sqlite");
  const App::OpenResult r = startUpLocating(root + "/Downloads/ZorData.sqlite");
  EXPECT_FALSE(r.completed);
  EXPECT_TRUE(ui.reports.isEmpty()) << ui.reports.join("|").toStdString();
  EXPECT_EQ(ui.messages,
            QStringList({"Setting aside the old ZorData.sqlite failed: Operation not permitted."}))
      << ui.messages.join("|").toStdString();
  EXPECT_EQ(shown(snapshot(support)), shown(supportBefore));
  EXPECT_EQ(shown(snapshot(root + "/Downloads")), shown(downloadsBefore));
}

// Locate of the image folder while another viewer's move into the support folder is under way
// is refused with a message in words, and nothing moves.
TEST_F(FailedMove, ARefusedImageFolderLocateIsToldInWords) {
  makeDatabase(support + "/ZorData.sqlite", seriesNames(32));
  makeImages(root + "/Pictures/Rar_Azodav", 32);
  const auto picturesBefore = snapshot(root + "/Pictures");
  auto held = std::make_unique<FolderLock>(support);
  ASSERT_TRUE(held->held());
  const App::OpenResult r = startUpLocating(root + "/Pictures/Rar_Azodav");
  held.reset();
  EXPECT_FALSE(r.completed);
  EXPECT_TRUE(ui.reports.isEmpty()) << ui.reports.join("|").toStdString();
  EXPECT_EQ(ui.messages,
            QStringList({"Another move into " + support + " is under way, so nothing was moved."}))
      << ui.messages.join("|").toStdString();
  EXPECT_EQ(shown(snapshot(root + "/Pictures")), shown(picturesBefore));
  EXPECT_FALSE(QFileInfo::exists(support + "/Rar_Azodav"));
}

// A delivery whose original on another disk changed while it was copied is refused, and told so
// in sentences that each end once, whether what it moved went back at once or waits for
// the next start.
TEST_F(FailedMove, ADeliveryThatChangesWhileItIsCopiedIsToldInWholeSentences) {
  for (const bool stepsFail : {false, true}) {
    SCOPED_TRACE(stepsFail ? "waits for the next start" : "put back");
    QDir(support).removeRecursively();
    QDir(appFolder).removeRecursively();
    makeAtlas(support);
    makeAtlas(appFolder);
    writeFile(appFolder + "/Rar_Azodav/Series00/p002.png", "new picture");
    const auto supportBefore = snapshot(support);
    // As between two file systems; the database grows once its copy has begun. Removing the
    // copy may fail then.
    int writes = 0;
    bool grown = false;
    const QString database = appFolder + "/ZorData.sqlite";
    MoveSteps::setHook([&](const QString& step) {
      if (step.startsWith("rename " + appFolder + "/")) return EXDEV;
      if (step.startsWith("write ") && ++writes == 2) {
        QFile f(database);
        if (f.open(QIODevice::Append)) f.write("grown");
        grown = true;
      }
      return stepsFail && grown && step.startsWith("remove ") ? EACCES : 0;
    });
    ui.clear();
    EXPECT_TRUE(App::instance()->Event_Open().completed);
    MoveSteps::setHook(nullptr);
    App::instance()->sqlDB.close();
    ASSERT_EQ(ui.messages.size(), 1) << ui.messages.join("|").toStdString();
    const QString said = ui.messages[0];
    const QString opening =
        "The atlas delivered beside the application was not taken in, as moving it failed: " +
        database + " changed while it was copied";
    EXPECT_TRUE(said.startsWith(opening)) << said.toStdString();
    EXPECT_FALSE(said.contains("..") || said.contains("., ")) << said.toStdString();
    EXPECT_TRUE(
        said.endsWith(". It stays beside the application. The atlas in use stays as it is."))
        << said.toStdString();
    if (!stepsFail) {
      EXPECT_EQ(said.toStdString(),
                (opening + ". It stays beside the application. The atlas in use stays as it is.")
                    .toStdString());
      // As before, but for the viewer's note of what it refused, which keeps it from copying the
      // same delivery again.
      auto now = snapshot(support);
      EXPECT_TRUE(now.remove("/" + DeliveryNotes::kRefused));
      EXPECT_EQ(shown(now), shown(supportBefore));
    }
  }
}

// A replaced database that cannot go into the folder it is to be kept in turns the delivery
// back whole: the message says so, and no folder is left that holds part of the old atlas.
TEST_F(FailedMove, AReplacedDatabaseThatCannotBeKeptAsideTurnsTheDeliveryBack) {
  makeAtlas(support);
  makeAtlas(appFolder);
  writeFile(appFolder + "/Rar_Azodav/Series00/p002.png", "new picture");
  const auto supportBefore = snapshot(support);
  const auto appBefore = snapshot(appFolder);
  const QString old = support + "/.ZorData.sqlite.old";
  MoveSteps::setHook([&](const QString& step) {
    return step.startsWith("rename " + old + " to " + support + "/Replaced atlas ") ? EACCES : 0;
  });
  EXPECT_TRUE(App::instance()->Event_Open().completed);
  MoveSteps::setHook(nullptr);
  App::instance()->sqlDB.close();
  ASSERT_EQ(ui.messages.size(), 1) << ui.messages.join("|").toStdString();
  EXPECT_TRUE(ui.messages[0].startsWith(
      "The atlas delivered beside the application was not taken in, as moving it failed: Moving " +
      old + " to " + support + "/Replaced atlas "))
      << ui.messages[0].toStdString();
  EXPECT_TRUE(ui.messages[0].endsWith(
      "/ZorData.sqlite failed: Permission denied. It stays beside the application. The atlas in "
      "use stays as it is."))
      << ui.messages[0].toStdString();
  EXPECT_TRUE(keptFolders("Replaced atlas ").isEmpty());
  EXPECT_EQ(shown(snapshot(support)), shown(supportBefore));
  EXPECT_EQ(shown(snapshot(appFolder)), shown(appBefore));
}

// A move that can go neither forward nor back now (the replaced database cannot be kept aside,
// and the new one cannot be set back) tells both causes, leaves no empty folder, and is settled
// by the next start.
TEST_F(FailedMove, AMoveThatCanGoNeitherWayTellsBothCausesAndLeavesNoEmptyFolder) {
  makeAtlas(support);
  makeAtlas(appFolder, 3);
  writeFile(appFolder + "/Rar_Azodav/Series00/p002.png", "new picture");
  const auto supportBefore = snapshot(support);
  const auto delivered = snapshot(appFolder);
  const QString old = support + "/.ZorData.sqlite.old";
  const QString placed = support + "/ZorData.sqlite";
  MoveSteps::setHook([&](const QString& step) {
    return step.startsWith("rename " + old + " to " + support + "/Replaced atlas ") ||
                   step == "rename " + placed + " to " + support + "/.ZorData.sqlite.incoming"
               ? EACCES
               : 0;
  });
  EXPECT_TRUE(App::instance()->Event_Open().completed);
  MoveSteps::setHook(nullptr);
  App::instance()->sqlDB.close();
  ASSERT_EQ(ui.messages.size(), 1) << ui.messages.join("|").toStdString();
  const QString& said = ui.messages[0];
  EXPECT_TRUE(said.contains("Moving " + old + " to " + support + "/Replaced atlas "))
      << said.toStdString();
  EXPECT_TRUE(said.contains("moving " + placed + " to " + support +
                            "/.ZorData.sqlite.incoming failed: Permission denied"))
      << said.toStdString();
  EXPECT_TRUE(keptFolders("Replaced atlas ").isEmpty());
  EXPECT_TRUE(SupportMoveRecord::exists(support)) << said.toStdString();

  // The next start settles it: a whole atlas, and nothing under hidden names.
  EXPECT_TRUE(startUpQuitting().completed) << ui.messages.join("|").toStdString();
  expectMessagesTrue(supportBefore, delivered);
  EXPECT_FALSE(SupportMoveRecord::exists(support));
  EXPECT_TRUE(hiddenInSupport().filter(QRegularExpression("\\.(incoming|old|discard)")).isEmpty())
      << hiddenInSupport().join("|").toStdString();
}

}  // namespace
