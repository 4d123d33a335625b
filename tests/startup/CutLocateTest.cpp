// Locate, cut off or raced, after which the world changed before the next start: the home copied
// to another place, something put under the name Locate moves to, a source changed. The next
// start settles in the tree it runs in, keeps whatever it replaces, and says only what the
// folders show.
#include <signal.h>
#include <unistd.h>

#include <QDir>
#include <cerrno>
#include <cstdlib>
#include <functional>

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

  // Locate of an image folder in ~/Downloads as if on another disk, its picture Series00/p001.png
  // of bytes of its own, killed just before the source item whose private name discarded is
  // says is unlinked; the copy, in place.
  void locateKilledAtDiscard(const std::function<bool(const QString& discarded)>& at) {
    makeDatabase(support + "/ZorData.sqlite", seriesNames(32));
    makeImages(downloads + "/Rar_Azodav", 32);
    writeFile(downloads + "/Rar_Azodav/Series00/p001.png", "delivered p001");
    ASSERT_TRUE(killedDuring(
        [&](const QString& step) {
          if (step.startsWith("rename " + downloads + "/")) return EXDEV;
          if (step.startsWith("discard ") && at(step.mid(8))) killNow();
          return 0;
        },
        [&] { startUpLocating(downloads + "/Rar_Azodav"); }));
    ASSERT_TRUE(SupportMoveRecord::exists(support));
  }

  // The next start, the Downloads folder on another disk as before; what it said.
  std::string startUpFromAnotherDisk() {
    MoveSteps::setHook([&](const QString& step) {
      return step.startsWith("rename " + downloads + "/") ? EXDEV : 0;
    });
    startUpQuitting();
    MoveSteps::setHook(nullptr);
    return ui.messages.join("|").toStdString();
  }

  // The entries below folder under the private names a removal gives.
  static QStringList privateNamesUnder(const QString& folder) {
    QStringList found;
    for (const QString& path : snapshot(folder).keys())
      if (QFileInfo(path).fileName().contains(".divevazud-discard")) found << folder + path;
    return found;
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

// Located pictures cut off just before one of them is unlinked under the name of its own its
// removal gave it; before the next start the user puts a new picture of that name into the
// located folder, or edits the picture in the atlas in use, or both. The next start leaves
// nothing under a private name: the picture goes where its copy still holds its bytes, goes
// back under its name where it holds the only copy of them, or, when that name is taken too, is
// kept beside it under a visible name, and the user is told where.
TEST_F(CutLocate, AChangeAfterACutRemovalLeavesNothingUnderAPrivateName) {
  struct Case {
    const char* name;
    bool dropped;
    bool edited;
  };
  for (const Case c :
       {Case{"a new picture of its name put in its place", true, false},
        Case{"its copy in the atlas edited", false, true}, Case{"both", true, true}}) {
    SCOPED_TRACE(c.name);
    QDir(support).removeRecursively();
    QDir(downloads).removeRecursively();
    const QString folder = downloads + "/Rar_Azodav/Series00";
    const QString picture = folder + "/p001.png";
    locateKilledAtDiscard([&](const QString& discarded) {
      return discarded == folder + "/.p001.png.divevazud-discard";
    });
    ASSERT_EQ(privateNamesUnder(root), QStringList({folder + "/.p001.png.divevazud-discard"}));
    const QString copy = support + "/Rar_Azodav/Series00/p001.png";
    const QByteArray delivered = "delivered p001", users = "the user's p001",
                     edited = "edited in the atlas";
    if (c.dropped) writeFile(picture, users);
    if (c.edited) writeFile(copy, edited);

    const std::string said = startUpFromAnotherDisk();
    EXPECT_TRUE(privateNamesUnder(root).isEmpty())
        << privateNamesUnder(root).join("|").toStdString() << said;
    const QString kept = picture + " (not removed)";
    EXPECT_EQ(readFile(picture), c.dropped ? users : delivered) << said;
    EXPECT_EQ(readFile(copy), c.edited ? edited : delivered) << said;
    EXPECT_EQ(readFile(kept), c.dropped && c.edited ? delivered : QByteArray()) << said;
    const QString told = "The removal of " + picture +
                         " was cut off at an earlier start, and something else has its name now, "
                         "so what it held is kept as " +
                         kept + ".";
    EXPECT_EQ(ui.messages.join("|").contains(told), c.dropped && c.edited) << said;
  }
}

// A located picture whose name is too long to take a private name with all of it in it, beside
// one whose name begins with the same bytes, killed just before it is unlinked under the name its
// removal gave it: the next start still knows whose it is and finishes the move, or, its copy
// edited meanwhile, puts it back under its name. So it does where an earlier viewer gave it a
// name that says nothing of whose it is, by what it holds; where nothing in the atlas holds that,
// it is kept under a visible name and the user is told so.
TEST_F(CutLocate, APictureOfALongNameCutOffAsItIsRemovedIsFinished) {
  QString name = "p009 ";
  while (name.toUtf8().size() < 230) name += QString::fromUtf8("Längsschnitt des Halses ");
  const QString sibling = name + "rechts.png";
  name += "links.png";
  ASSERT_GT(name.toUtf8().size(), 236);
  ASSERT_LE(name.toUtf8().size(), NAME_MAX);
  struct Case {
    const char* name;
    bool nameless;
    bool edited;
  };
  for (const Case c : {Case{"its private name", false, false},
                       Case{"its private name, its copy edited", false, true},
                       Case{"a nameless one of an earlier viewer", true, false},
                       Case{"a nameless one, its copy edited", true, true}}) {
    SCOPED_TRACE(c.name);
    QDir(support).removeRecursively();
    QDir(downloads).removeRecursively();
    const QString folder = downloads + "/Rar_Azodav/Series01";
    const QByteArray bytes = "a picture of a long name";
    const QByteArray siblings = "another picture of a long name";
    writeFile(folder + "/" + name, bytes);
    writeFile(folder + "/" + sibling, siblings);
    locateKilledAtDiscard([&](const QString& discarded) {
      return discarded.startsWith(folder + "/.") && !discarded.startsWith(folder + "/.p001.png");
    });
    const QStringList hidden = privateNamesUnder(downloads);
    ASSERT_EQ(hidden.size(), 1);
    ASSERT_FALSE(QFileInfo::exists(folder + "/" + name));
    EXPECT_LE(QFileInfo(hidden[0]).fileName().toUtf8().size(), NAME_MAX);
    const QString nameless = folder + "/.divevazud-discard";
    if (c.nameless && hidden[0] != nameless) {
      ASSERT_TRUE(QFile::rename(hidden[0], nameless));
    }
    if (c.edited) writeFile(support + "/Rar_Azodav/Series01/" + name, "edited in the atlas");

    const std::string said = startUpFromAnotherDisk();
    EXPECT_TRUE(privateNamesUnder(root).isEmpty())
        << privateNamesUnder(root).join("|").toStdString() << said;
    if (!c.edited) {
      EXPECT_FALSE(QFileInfo::exists(downloads + "/Rar_Azodav")) << said;
      EXPECT_EQ(readFile(support + "/Rar_Azodav/Series01/" + name), bytes);
      EXPECT_EQ(readFile(support + "/Rar_Azodav/Series01/" + sibling), siblings);
      continue;
    }
    // The removal began, so it was finished where the copy holds what was copied.
    EXPECT_FALSE(QFileInfo::exists(folder + "/" + sibling)) << said;
    EXPECT_EQ(readFile(support + "/Rar_Azodav/Series01/" + sibling), siblings) << said;
    if (!c.nameless) {
      EXPECT_EQ(readFile(folder + "/" + name), bytes) << said;
      continue;
    }
    const QString kept = folder + "/unnamed item (not removed)";
    EXPECT_EQ(readFile(kept), bytes) << said;
    EXPECT_TRUE(ui.messages.join("|").contains(
        "The removal of an item that lay under " + nameless +
        " was cut off at an earlier start, and that name does not say whose it was, so it is "
        "kept as " +
        kept + "."))
        << said;
  }
}

}  // namespace

namespace {
// Pictures located on another disk, cut off just before one of them is unlinked under the name
// its removal gave it; then the home, the support folder and the application copied to another
// place and the originals removed. The disk lies outside the folders the viewer runs in now, so
// nothing is done there, and the message names what lies there under a private name, by its path,
// with the name it may be renamed back to.
TEST_F(CutLocate, APrivateNameWhereTheViewerDoesNotActIsNamed) {
  const QString disk = root + "/disk";
  makeDatabase(support + "/ZorData.sqlite", seriesNames(32));
  makeImages(disk + "/Rar_Azodav", 32);
  const QString hidden = disk + "/Rar_Azodav/Series03/.p001.png.divevazud-discard";
  ASSERT_TRUE(killedDuring(
      [&](const QString& step) {
        if (step.startsWith("rename " + disk + "/")) return EXDEV;
        if (step == "discard " + hidden) killNow();
        return 0;
      },
      [&] { startUpLocating(disk + "/Rar_Azodav"); }));
  ASSERT_TRUE(QFileInfo::exists(hidden));
  copyTree();
  for (const char* folder : {"/home", "/data", "/app"})
    ASSERT_TRUE(QDir(root + folder).removeRecursively());
  const auto onDisk = snapshot(disk);

  const std::string said = startUpFromAnotherDisk();
  EXPECT_EQ(shown(snapshot(disk)), shown(onDisk)) << said;
  // What stays of it is left as it is, though part of it went; the name it may take again is
  // told.
  EXPECT_TRUE(ui.messages.join("|").contains(
      "The copy of " + disk + "/Rar_Azodav is in the support folder, but " + disk +
      "/Rar_Azodav lies outside the folders this viewer runs in now, so what is left of it there "
      "was left as it is. A removal cut off at an earlier start left " +
      hidden +
      " there under the name it gives what it removes; as this viewer does not act there, it "
      "stays so, and may be renamed back to p001.png or removed by hand."))
      << said;
}
}  // namespace
