// Locate, cut off or raced, after which the world changed before the next start: the home copied
// to another place, something put under the name Locate moves to, a source changed. The next
// start settles in the tree it runs in, keeps whatever it replaces, and says only what the
// folders show.
#include <signal.h>
#include <unistd.h>

#include <QDir>
#include <cerrno>
#include <cstdlib>

#include "atlasmove/MoveSteps.h"
#include "atlasmove/SupportMove.h"
#include "atlasmove/SupportMoveRecord.h"
#include "common/FolderLock.h"
#include "startup/StartupFixture.h"
#include "support/SystemHooks.h"

namespace {

// The path of an open file descriptor.
QString pathOfFd(int fd) { return QFileInfo(QString("/proc/self/fd/%1").arg(fd)).symLinkTarget(); }

class CutLocate : public StartupFixture {
 protected:
  void SetUp() override {
    StartupFixture::SetUp();
    savedHome = qgetenv("HOME");
    home = root + "/home";
    QDir().mkpath(home);
    qputenv("HOME", home.toUtf8());
    downloads = home + "/Downloads";
  }
  void TearDown() override {
    SystemHooks::setFlock(nullptr);
    qputenv("HOME", savedHome);
    StartupFixture::TearDown();
  }

  // The home, the support folder and the application folder copied to other places with cp -a,
  // and the viewer started from the copies.
  void copyTree() {
    for (const char* folder : {"home", "data", "app"})
      ASSERT_EQ(std::system(QString("cp -a '%1/%2' '%1/%2-copy'")
                                .arg(root, QString::fromLatin1(folder))
                                .toLocal8Bit()
                                .constData()),
                0);
    home = root + "/home-copy";
    downloads = home + "/Downloads";
    qputenv("HOME", home.toUtf8());
    qputenv("XDG_DATA_HOME", (root + "/data-copy").toUtf8());
    support = root + "/data-copy/" + SpecialFolders::kAppIdentifier;
    appFolder = root + "/app-copy";
    SupportPlaces::setAppFolder(appFolder);
  }

  // Everything below the original home, support folder and application folder.
  QMap<QString, QString> originalTree() const {
    const auto all = snapshot(root);
    QMap<QString, QString> tree;
    for (const char* folder : {"/home/", "/data/", "/app/"})
      tree.insert(below(all, QString::fromLatin1(folder)));
    return tree;
  }

  // Locate of a database and its journal in folder, cut off once the database is brought in;
  // what folder held before.
  QMap<QString, QString> locateCutBeforeItsJournal(const QString& folder) {
    makeDatabase(folder + "/ZorData.sqlite", seriesNames(32));
    writeFile(folder + "/ZorData.sqlite-journal", "");
    const auto before = snapshot(folder);
    EXPECT_TRUE(killedDuring(
        [&](const QString& step) {
          if (step.startsWith("rename " + folder + "/ZorData.sqlite-journal ")) killNow();
          return 0;
        },
        [&] { startUpLocating(folder + "/ZorData.sqlite"); }));
    return before;
  }

  // Names a move gives while it works, left in the support folder.
  QStringList workingNames() const {
    QStringList names;
    for (const QString& name : hiddenInSupport())
      if (SupportMove::isWorkingName(name)) names << name;
    return names;
  }

  QByteArray savedHome;
  QString home;
  QString downloads;
};

// A database located in ~/Downloads, cut off while it was brought in; the home, the support
// folder and the application copied to another place, and the viewer started from the copy:
// the copy puts the database back into its own Downloads, and the original tree stays as it was.
TEST_F(CutLocate, ACopiedTreeSettlesInItselfAndLeavesTheOriginalAlone) {
  makeImages(support + "/Rar_Azodav", 32);
  const auto supportBefore = snapshot(support);
  const auto located = locateCutBeforeItsJournal(downloads);
  ASSERT_TRUE(SupportMoveRecord::exists(support));
  copyTree();
  const auto original = originalTree();

  EXPECT_FALSE(startUpQuitting().completed) << "no database is in place";
  EXPECT_EQ(shown(originalTree()), shown(original));
  EXPECT_EQ(shown(snapshot(downloads)), shown(located)) << ui.messages.join("|").toStdString();
  EXPECT_EQ(shown(atlasOf(snapshot(support))), shown(atlasOf(supportBefore)));
  EXPECT_TRUE(workingNames().isEmpty()) << workingNames().join("|").toStdString();
  expectMessagesTrue(supportBefore, located, downloads);
  ASSERT_EQ(ui.messages.size(), 1) << ui.messages.join("|").toStdString();
  EXPECT_TRUE(ui.messages[0].contains(downloads + "/ZorData.sqlite and " + downloads +
                                      "/ZorData.sqlite-journal are back where they were"))
      << ui.messages[0].toStdString();
}

// A database located in a folder outside the home and cut off while it was brought in; the tree
// copied to another place: that folder, outside the copied folders, is neither put back into nor
// removed from, and what the copy cannot put back is kept visibly and named.
TEST_F(CutLocate, ASourceOutsideTheCopiedTreeIsLeftAlone) {
  const QString elsewhere = root + "/elsewhere";
  makeImages(support + "/Rar_Azodav", 32);
  const auto supportBefore = snapshot(support);
  const auto located = locateCutBeforeItsJournal(elsewhere);
  const QByteArray database = located.value("/ZorData.sqlite").toUtf8();
  copyTree();
  const auto left = snapshot(elsewhere);
  ASSERT_FALSE(left.contains("/ZorData.sqlite"));

  startUpQuitting();
  EXPECT_EQ(shown(snapshot(elsewhere)), shown(left));
  EXPECT_TRUE(workingNames().isEmpty()) << workingNames().join("|").toStdString();
  EXPECT_EQ(shown(atlasOf(snapshot(support))), shown(atlasOf(supportBefore)));
  expectMessagesTrue(supportBefore, located, elsewhere);
  const QStringList kept = keptFolders("Unfinished move ");
  ASSERT_EQ(kept.size(), 1) << ui.messages.join("|").toStdString();
  EXPECT_EQ(snapshot(support + "/" + kept[0]).value("/ZorData.sqlite (brought in)").toUtf8(),
            database);
  const QString said = ui.messages.join("|");
  EXPECT_TRUE(said.contains(elsewhere + "/ZorData.sqlite lies outside the folders this viewer runs "
                                        "in now"))
      << said.toStdString();
  EXPECT_TRUE(said.contains("ZorData.sqlite (brought in)")) << said.toStdString();
}

// Something put under the name Locate moves to between Locate's look and its lock (another
// viewer's delivery, say) is what the move replaces: kept in a folder of the support folder and
// named, never removed.
TEST_F(CutLocate, AnItemThatLandsUnderTheNameIsKeptAside) {
  makeDatabase(support + "/ZorData.sqlite", seriesNames(32));
  makeImages(downloads + "/Rar_Azodav", 32);
  const auto located = snapshot(downloads + "/Rar_Azodav");
  bool planted = false;
  SystemHooks::setFlock([&](int fd, int) {
    const QString path = pathOfFd(fd);
    if (!planted && (path == support || path == support + "/" + FolderLock::kFileName)) {
      planted = true;
      writeFile(support + "/Rar_Azodav/Planted/p001.png", "planted");
    }
    return 0;
  });
  const App::OpenResult r = startUpLocating(downloads + "/Rar_Azodav");
  SystemHooks::setFlock(nullptr);
  ASSERT_TRUE(planted);
  EXPECT_TRUE(r.completed) << ui.messages.join("|").toStdString();
  // The located folder is in place, whole.
  QMap<QString, QString> placed{{"/Rar_Azodav", "40000"}};
  for (auto it = located.begin(); it != located.end(); ++it)
    placed.insert("/Rar_Azodav" + it.key(), it.value());
  EXPECT_EQ(shown(below(snapshot(support), "/Rar_Azodav")), shown(placed));
  const QStringList aside = keptFolders("Replaced atlas ");
  ASSERT_EQ(aside.size(), 1) << ui.messages.join("|").toStdString();
  const QString kept = support + "/" + aside[0];
  EXPECT_EQ(readFile(kept + "/Rar_Azodav/Planted/p001.png"), "planted");
  EXPECT_TRUE(ui.messages.contains("The replaced Rar_Azodav was kept in " + kept + "."))
      << ui.messages.join("|").toStdString();
}

// Locate of a database with its image folder from another disk, cut off once the first picture
// of a source is removed, then a file put into the image folder in the support folder: the next
// start says only what the folders show of the sources.
TEST_F(CutLocate, ASourcePartlyRemovedIsNeverSaidToBeBack) {
  const QString disk = root + "/disk";
  makeAtlas(disk);
  const auto onDisk = snapshot(disk);
  const auto supportBefore = snapshot(support);
  int removals = 0;
  ASSERT_TRUE(killedDuring(
      [&](const QString& step) {
        if (step.startsWith("rename " + disk + "/")) return EXDEV;
        if (step.startsWith("remove " + disk + "/") && ++removals == 2) killNow();
        return 0;
      },
      [&] { startUpLocating(disk + "/ZorData.sqlite"); }));
  writeFile(support + "/Rar_Azodav/Extra/p001.png", "extra");

  startUpQuitting();
  expectMessagesTrue(supportBefore, onDisk, disk);
  EXPECT_TRUE(workingNames().isEmpty()) << workingNames().join("|").toStdString();
  // Every picture is somewhere: in the support folder or on the disk.
  for (auto it = onDisk.begin(); it != onDisk.end(); ++it) {
    if (!it.key().endsWith(".png")) continue;
    bool found = BoundedInput::entryExists(disk + it.key());
    QDirIterator all(support, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (!found && all.hasNext()) found = all.next().endsWith(it.key());
    EXPECT_TRUE(found) << it.key().toStdString();
  }
}

// A located image folder that never moved (the move was cut off before it), with a file added
// since: it is not said to be lost.
TEST_F(CutLocate, ASourceThatNeverMovedIsNotSaidToBeLost) {
  makeDatabase(support + "/ZorData.sqlite", seriesNames(32));
  makeImages(downloads + "/Rar_Azodav", 32);
  const auto located = snapshot(downloads);
  const auto supportBefore = snapshot(support);
  ASSERT_TRUE(killedDuring(
      [&](const QString& step) {
        if (step.startsWith("rename " + downloads + "/Rar_Azodav ")) killNow();
        return 0;
      },
      [&] { startUpLocating(downloads + "/Rar_Azodav"); }));
  writeFile(downloads + "/Rar_Azodav/.notes", "added");

  startUpQuitting();
  expectMessagesTrue(supportBefore, located, downloads);
  EXPECT_FALSE(ui.messages.join("|").contains("not back")) << ui.messages.join("|").toStdString();
  EXPECT_EQ(readFile(downloads + "/Rar_Azodav/.notes"), "added");
  EXPECT_TRUE(workingNames().isEmpty()) << workingNames().join("|").toStdString();
}

}  // namespace
