// The demo atlas put in use by the generator: only where the support folder and the folder beside
// the viewer hold nothing of an atlas, by the viewer's own move, so that a run cut off anywhere is
// settled by the viewer's next start and leaves a whole atlas or none.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "DemoInstall.h"
#include "atlasmove/MoveSteps.h"
#include "atlasmove/ProvenRemoval.h"
#include "atlasmove/SupportMoveRecord.h"
#include "common/FolderLock.h"
#include "startup/StartupFixture.h"

namespace {
class DemoInstallFixture : public StartupFixture {
 protected:
  void SetUp() override {
    StartupFixture::SetUp();
    demo = root + "/demo";
    makeAtlas(demo, 3);
  }

  // Puts the demo atlas in use for the viewer in appFolder, the small atlas in demo standing for
  // the one the generator draws.
  DemoInstall::Outcome install() {
    return DemoInstall::run(appFolder, [this](const QString& folder, QString* error) {
      ++generations;
      if (duringGeneration) duringGeneration();
      const bool copied = QFile::copy(demo + "/ZorData.sqlite", folder + "/ZorData.sqlite") &&
                          copyTree(demo + "/Rar_Azodav", folder + "/Rar_Azodav");
      if (!copied) *error = "the test's atlas could not be copied";
      return copied;
    });
  }
  static bool copyTree(const QString& from, const QString& to) {
    if (!QDir().mkpath(to)) return false;
    for (const QString& name :
         QDir(from).entryList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot)) {
      const QFileInfo item(from + "/" + name);
      if (item.isDir() ? !copyTree(item.filePath(), to + "/" + name)
                       : !QFile::copy(item.filePath(), to + "/" + name))
        return false;
    }
    return true;
  }
  QStringList workFolders() const {
    return QDir(support)
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
        .filter(QRegularExpression("^" + QRegularExpression::escape(DemoInstall::kWorkPrefix)));
  }
  // Everything in the support folder but its lock file, which a holder killed leaves.
  QMap<QString, QString> supportNow() const {
    QMap<QString, QString> now = snapshot(support);
    now.remove("/" + QString::fromLatin1(FolderLock::kFileName));
    return now;
  }
  void expectDemoInUse() const {
    EXPECT_EQ(shown(atlasOf(snapshot(support))), shown(atlasOf(snapshot(demo))));
    EXPECT_TRUE(workFolders().isEmpty()) << workFolders().join(", ").toStdString();
    EXPECT_TRUE(hiddenInSupport().isEmpty()) << hiddenInSupport().join(", ").toStdString();
  }

  QString demo;
  int generations = 0;
  std::function<void()> duringGeneration;
};

struct HoldingCase {
  const char* name;
  // The entry made, by its path below the folder.
  const char* entry;
  void (*make)(const QString& path);
};
void PrintTo(const HoldingCase& c, std::ostream* os) { *os << c.name; }

void aFile(const QString& path) { StartupFixture::writeFile(path, "the user's"); }
void aDatabase(const QString& path) {
  StartupFixture::makeDatabase(path, StartupFixture::seriesNames(2));
}
void anImageFolder(const QString& path) { StartupFixture::makeImages(path, 2); }
void aLinkToNothing(const QString& path) { ASSERT_TRUE(QFile::link(path + "-gone", path)); }
void aLinkToAFile(const QString& path) {
  aFile(path + "-file");
  ASSERT_TRUE(QFile::link(path + "-file", path));
}
}  // namespace

// Anything of an atlas in the support folder, or a move's record: nothing is generated, nothing
// changes there, and the one line names what stood in the way.
class DemoInstallSupportHolds : public DemoInstallFixture,
                                public testing::WithParamInterface<HoldingCase> {};

TEST_P(DemoInstallSupportHolds, PutsNoDemoAtlasIn) {
  const HoldingCase& c = GetParam();
  ASSERT_TRUE(QDir().mkpath(support));
  c.make(support + "/" + c.entry);
  const auto before = snapshot(support);

  const DemoInstall::Outcome o = install();

  EXPECT_FALSE(o.inUse);
  EXPECT_FALSE(o.failed);
  EXPECT_TRUE(o.said.contains(QString(c.entry).section('/', 0, 0))) << o.said.toStdString();
  EXPECT_EQ(generations, 0);
  EXPECT_EQ(shown(supportNow()), shown(before));
}

INSTANTIATE_TEST_SUITE_P(
    Entries, DemoInstallSupportHolds,
    testing::Values(
        HoldingCase{"the database", "ZorData.sqlite", aDatabase},
        HoldingCase{"its log", "ZorData.sqlite-wal", aFile},
        HoldingCase{"its journal", "ZorData.sqlite-journal", aFile},
        HoldingCase{"its shared memory", "ZorData.sqlite-shm", aFile},
        HoldingCase{"the image folder", "Rar_Azodav", anImageFolder},
        HoldingCase{"a link to nothing as the database", "ZorData.sqlite", aLinkToNothing},
        HoldingCase{"a move's record", ".divevazud-move", aFile},
        HoldingCase{"a record cut off as it was written", ".divevazud-move.new", aFile},
        HoldingCase{"a database a move brings in", ".ZorData.sqlite.incoming", aDatabase},
        HoldingCase{"an image folder a move set aside", ".Rar_Azodav.old", anImageFolder},
        HoldingCase{"a replaced atlas kept", "Replaced atlas 2026-01-02 10.00.00/ZorData.sqlite",
                    aDatabase},
        HoldingCase{"what a move left kept", "Unfinished move 2026-01-02 10.00.00/Rar_Azodav",
                    anImageFolder}),
    caseName<HoldingCase>);

TEST_F(DemoInstallFixture, ADatabaseUnderARemovalsPrivateNameInTheSupportFolderKeepsItOut) {
  const QString hidden = ProvenRemoval::privatePath(support + "/ZorData.sqlite");
  aDatabase(hidden);
  const auto before = snapshot(support);

  const DemoInstall::Outcome o = install();

  EXPECT_FALSE(o.inUse || o.failed);
  EXPECT_TRUE(o.said.contains(QFileInfo(hidden).fileName())) << o.said.toStdString();
  EXPECT_EQ(generations, 0);
  EXPECT_EQ(shown(supportNow()), shown(before));
}

// Anything of an atlas beside the viewer is the viewer's to look at as it starts: nothing is
// generated, and the support folder is not even made.
class DemoInstallBesideHolds : public DemoInstallFixture,
                               public testing::WithParamInterface<HoldingCase> {};

TEST_P(DemoInstallBesideHolds, PutsNoDemoAtlasIn) {
  const HoldingCase& c = GetParam();
  c.make(appFolder + "/" + c.entry);
  const auto before = snapshot(appFolder);

  const DemoInstall::Outcome o = install();

  EXPECT_FALSE(o.inUse || o.failed);
  EXPECT_TRUE(o.said.contains(c.entry)) << o.said.toStdString();
  EXPECT_EQ(generations, 0);
  EXPECT_FALSE(BoundedInput::entryExists(support));
  EXPECT_EQ(shown(snapshot(appFolder)), shown(before));
}

INSTANTIATE_TEST_SUITE_P(
    Entries, DemoInstallBesideHolds,
    testing::Values(HoldingCase{"a lone database", "ZorData.sqlite", aDatabase},
                    HoldingCase{"a lone log", "ZorData.sqlite-wal", aFile},
                    HoldingCase{"a lone image folder", "Rar_Azodav", anImageFolder},
                    HoldingCase{"a link to nothing as the image folder", "Rar_Azodav",
                                aLinkToNothing},
                    HoldingCase{"the database under the viewer's private name",
                                ".ZorData.sqlite.divevazud-discard", aDatabase}),
    caseName<HoldingCase>);

// A support folder that cannot be used: the step fails in one line naming it, and nothing is
// generated or changed.
class DemoInstallUnusable : public DemoInstallFixture,
                            public testing::WithParamInterface<HoldingCase> {};

TEST_P(DemoInstallUnusable, FailsNamingTheFolder) {
  const HoldingCase& c = GetParam();
  c.make(root + "/" + c.entry);
  const auto before = snapshot(root + "/data");

  const DemoInstall::Outcome o = install();

  EXPECT_TRUE(o.failed);
  EXPECT_FALSE(o.inUse);
  EXPECT_TRUE(o.said.contains(c.entry)) << o.said.toStdString();
  EXPECT_EQ(generations, 0);
  EXPECT_EQ(shown(snapshot(root + "/data")), shown(before));
}

INSTANTIATE_TEST_SUITE_P(
    Folders, DemoInstallUnusable,
    testing::Values(HoldingCase{"a file as the support folder", "data/org.divevazud.DivEvazud",
                                aFile},
                    HoldingCase{"a link to nothing as the support folder",
                                "data/org.divevazud.DivEvazud", aLinkToNothing},
                    HoldingCase{"a link to a file as the support folder",
                                "data/org.divevazud.DivEvazud", aLinkToAFile}),
    [](const testing::TestParamInfo<HoldingCase>& info) { return caseName(info); });

// A link to a folder serves as the support folder, as it does for the viewer: the demo atlas goes
// into the folder it leads to.
TEST_F(DemoInstallFixture, ALinkToAFolderServesAsTheSupportFolder) {
  const QString elsewhere = root + "/elsewhere";
  ASSERT_TRUE(QDir().mkpath(elsewhere));
  ASSERT_TRUE(QFile::link(elsewhere, support));

  const DemoInstall::Outcome o = install();

  EXPECT_TRUE(o.inUse) << o.said.toStdString();
  EXPECT_EQ(shown(atlasOf(snapshot(elsewhere))), shown(atlasOf(snapshot(demo))));
  EXPECT_TRUE(QFileInfo(support).isSymLink());
}

TEST_F(DemoInstallFixture, NoSupportFolderAtAllPutsNoneIn) {
  qputenv("XDG_DATA_HOME", "relative/data");
  const DemoInstall::Outcome o = install();
  qputenv("XDG_DATA_HOME", (root + "/data").toUtf8());

  EXPECT_FALSE(o.inUse || o.failed);
  EXPECT_TRUE(o.said.contains("no support folder")) << o.said.toStdString();
  EXPECT_EQ(generations, 0);
}

// On an empty support folder the demo atlas is put in use whole, and nothing is left of its
// generation; a lock file a viewer killed left there is no atlas.
TEST_F(DemoInstallFixture, AnEmptySupportFolderGetsTheDemoAtlas) {
  writeFile(support + "/" + FolderLock::kFileName, "");

  const DemoInstall::Outcome o = install();

  EXPECT_TRUE(o.inUse) << o.said.toStdString();
  EXPECT_FALSE(o.failed);
  EXPECT_EQ(generations, 1);
  expectDemoInUse();
  EXPECT_TRUE(keptFolders("Replaced atlas").isEmpty());

  const DemoInstall::Outcome again = install();
  EXPECT_FALSE(again.inUse || again.failed);
  EXPECT_EQ(generations, 1);
}

// The support folder is looked through up to 10,000 entries besides the lock and the run's own
// folder: one of 10,000 that hold nothing of an atlas gets the demo atlas, one of 10,001 is not
// looked through and gets none.
TEST_F(DemoInstallFixture, ASupportFolderOfTooManyEntriesIsNotLookedThrough) {
  for (int n = 0; n < 10000; ++n) writeFile(support + "/entry " + QString::number(n), "");
  const DemoInstall::Outcome admitted = install();
  EXPECT_TRUE(admitted.inUse) << admitted.said.toStdString();

  QDir(support).removeRecursively();
  for (int n = 0; n < 10001; ++n) writeFile(support + "/entry " + QString::number(n), "");
  const DemoInstall::Outcome refused = install();
  EXPECT_FALSE(refused.inUse || refused.failed);
  EXPECT_TRUE(refused.said.contains("too many entries")) << refused.said.toStdString();
  EXPECT_EQ(generations, 1);
}

// An atlas that arrives while the demo atlas is generated (the user placing one with the
// support-files window) stays, and the demo atlas goes with the rest of its generation.
TEST_F(DemoInstallFixture, AnAtlasArrivingWhileItIsGeneratedStays) {
  const QString users = root + "/users";
  makeAtlas(users, 5);
  alter(users + "/ZorData.sqlite", {"INSERT INTO Universal (uID, u48) VALUES (2, 'Deltoid')"});
  duringGeneration = [&] {
    ASSERT_TRUE(QFile::copy(users + "/ZorData.sqlite", support + "/ZorData.sqlite"));
    ASSERT_TRUE(copyTree(users + "/Rar_Azodav", support + "/Rar_Azodav"));
  };

  const DemoInstall::Outcome o = install();

  EXPECT_FALSE(o.inUse || o.failed);
  EXPECT_TRUE(o.said.contains("ZorData.sqlite")) << o.said.toStdString();
  EXPECT_EQ(shown(atlasOf(snapshot(support))), shown(atlasOf(snapshot(users))));
  EXPECT_TRUE(workFolders().isEmpty()) << workFolders().join(", ").toStdString();
  EXPECT_TRUE(keptFolders("Replaced atlas").isEmpty());
}

// A generation that fails leaves nothing of itself, and says why.
TEST_F(DemoInstallFixture, AFailedGenerationLeavesNothing) {
  const DemoInstall::Outcome o =
      DemoInstall::run(appFolder, [](const QString& folder, QString* error) {
        writeFile(folder + "/ZorData.sqlite", "half");
        *error = "No space left on device";
        return false;
      });

  EXPECT_TRUE(o.failed);
  EXPECT_TRUE(o.said.contains("No space left on device")) << o.said.toStdString();
  EXPECT_TRUE(supportNow().isEmpty()) << shown(supportNow());
}

// What a run cut off while it generated left is removed by the next run, which then puts the
// demo atlas in use; a folder of that name holding anything a generation never writes, or whose
// lock cannot be had, stays.
TEST_F(DemoInstallFixture, WhatACutOffGenerationLeftIsTidied) {
  const QString left = support + "/" + DemoInstall::kWorkPrefix + "cutoff";
  const QString strange = support + "/" + DemoInstall::kWorkPrefix + "strange";
  writeFile(left + "/ZorData.sqlite", "half a database");
  makeImages(left + "/Rar_Azodav", 1);
  writeFile(left + "/" + FolderLock::kFileName, "");
  writeFile(strange + "/notes.txt", "the user's");
  // One whose lock cannot be taken (as one another user left) is not proven free.
  const QString unlockable = support + "/" + DemoInstall::kWorkPrefix + "unlockable";
  writeFile(unlockable + "/ZorData.sqlite", "half a database");
  ASSERT_TRUE(QDir().mkpath(unlockable + "/" + FolderLock::kFileName));

  const DemoInstall::Outcome o = install();

  EXPECT_TRUE(o.inUse) << o.said.toStdString();
  EXPECT_FALSE(QFileInfo::exists(left));
  EXPECT_EQ(readFile(strange + "/notes.txt"), "the user's");
  EXPECT_EQ(readFile(unlockable + "/ZorData.sqlite"), "half a database");
  EXPECT_TRUE(o.said.contains(strange) && o.said.contains(unlockable)) << o.said.toStdString();
  EXPECT_EQ(shown(atlasOf(snapshot(support))), shown(atlasOf(snapshot(demo))));
}

// The demo atlas's move cut off at each of its steps (the run killed there): the viewer's next
// start settles it to a whole atlas or none, with nothing hidden left, and the run after that
// puts the demo atlas in use whole.
TEST_F(DemoInstallFixture, AMoveCutOffAnywhereIsSettledByTheNextStart) {
  int cuts = 0;
  for (int step = 1; step < 200; ++step) {
    QDir(support).removeRecursively();
    generations = 0;
    int steps = 0;
    const bool killed = killedDuring(
        [&](const QString&) {
          if (++steps >= step) killNow();
          return 0;
        },
        [&] { install(); });
    if (!killed) break;
    ++cuts;
    SCOPED_TRACE("killed at step " + std::to_string(step));

    startUpQuitting();

    const auto atlas = atlasOf(snapshot(support));
    EXPECT_TRUE(atlas.isEmpty() || shown(atlas) == shown(atlasOf(snapshot(demo)))) << shown(atlas);
    EXPECT_FALSE(SupportMoveRecord::exists(support));
    EXPECT_TRUE(hiddenInSupport().filter(QRegularExpression("\\.(incoming|old|discard)")).isEmpty())
        << hiddenInSupport().join(", ").toStdString();
    EXPECT_TRUE(keptFolders("Unfinished move").isEmpty());

    const DemoInstall::Outcome next = install();
    EXPECT_EQ(next.inUse, atlas.isEmpty()) << next.said.toStdString();
    expectDemoInUse();
  }
  EXPECT_GT(cuts, 2);
}
