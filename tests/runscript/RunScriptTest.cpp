#include "RunScriptProject.h"

namespace {
const QString kNotAvailable =
    QStringLiteral("The user's Application Support folder is not available.");

}  // namespace

// ---------------------------------------------------------------------------------------------
// Something of an atlas beside the viewer: run.sh delivers nothing and touches none of it.

struct BesideCase {
  const char* name;
  // The item put beside the viewer, by its name there.
  const char* item;
  // Makes it at that path.
  void (*make)(const QString& path);
  // The viewer starts and tells this; where empty, the viewer cannot start, so that what the
  // folders show is run.sh's doing alone.
  const char* told;
};
inline void PrintTo(const BesideCase& c, std::ostream* os) { *os << c.name; }

class RunScriptBeside : public RunScriptProject, public testing::WithParamInterface<BesideCase> {};

TEST_P(RunScriptBeside, StaysUntouchedAndNoDemoAtlasArrives) {
  const BesideCase& c = GetParam();
  const QString item = beside + "/" + c.item;
  c.make(item);
  const auto before = below(snapshot(beside), QString("/") + c.item);
  ASSERT_FALSE(before.isEmpty());

  const Finished done = run(QString(c.told).isEmpty() ? noDisplay() : Env{});

  EXPECT_EQ(shown(below(snapshot(beside), QString("/") + c.item)), shown(before));
  EXPECT_EQ(atlasBeside(), QStringList{c.item});
  EXPECT_TRUE(runScriptFolders().isEmpty()) << runScriptFolders().join(", ").toStdString();
  EXPECT_TRUE(inSupport("ZorData").isEmpty() && inSupport("Rar_Azodav").isEmpty());
  if (!QString(c.told).isEmpty()) {
    EXPECT_TRUE(done.told.contains("message " + QString(c.told))) << shownTold(done.told);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Items, RunScriptBeside,
    testing::Values(
        BesideCase{"a lone image folder", "Rar_Azodav",
                   [](const QString& p) { StartupFixture::makeImages(p, 2); },
                   "Rar_Azodav is found in the folder with the application, but ZorData.sqlite is "
                   "not. This is unexpected and needs to be rectified. The application will quit."},
        BesideCase{"a lone database", "ZorData.sqlite",
                   [](const QString& p) {
                     StartupFixture::makeDatabase(p, StartupFixture::seriesNames(2));
                   },
                   "ZorData.sqlite is found in the folder with the application, but Rar_Azodav is "
                   "not. This is unexpected and needs to be rectified. The application will quit."},
        BesideCase{"a lone log of the database", "ZorData.sqlite-wal",
                   [](const QString& p) { StartupFixture::writeFile(p, "changes of the user's"); },
                   ""},
        BesideCase{"a link to nothing as the image folder", "Rar_Azodav",
                   [](const QString& p) { ASSERT_TRUE(QFile::link(p + "-gone", p)); }, ""},
        BesideCase{"the database under the viewer's private name",
                   ".ZorData.sqlite.divevazud-discard",
                   [](const QString& p) {
                     StartupFixture::makeDatabase(p, StartupFixture::seriesNames(2));
                   },
                   ""}),
    caseName<BesideCase>);

// ---------------------------------------------------------------------------------------------
// Something of an atlas in the support folder: no demo atlas goes beside the viewer.

// A case that makes or changes something in a folder (the support folder, or beside the viewer).
struct FolderCase {
  const char* name;
  void (*make)(const QString& folder);
};
inline void PrintTo(const FolderCase& c, std::ostream* os) { *os << c.name; }

class RunScriptSupportHolds : public RunScriptProject,
                              public testing::WithParamInterface<FolderCase> {};

TEST_P(RunScriptSupportHolds, NoDemoAtlasGoesBesideTheViewer) {
  GetParam().make(support);
  const auto before = snapshot(support);

  run(noDisplay());

  EXPECT_TRUE(atlasBeside().isEmpty()) << atlasBeside().join(", ").toStdString();
  EXPECT_EQ(shown(snapshot(support)), shown(before));
}

INSTANTIATE_TEST_SUITE_P(
    Holdings, RunScriptSupportHolds,
    testing::Values(FolderCase{"an image folder alone",
                               [](const QString& s) {
                                 StartupFixture::makeImages(s + "/Rar_Azodav", 2);
                               }},
                    FolderCase{"a log of the database alone",
                               [](const QString& s) {
                                 StartupFixture::writeFile(s + "/ZorData.sqlite-wal",
                                                           "changes of the user's");
                               }},
                    FolderCase{"the record of a move cut off",
                               [](const QString& s) {
                                 StartupFixture::writeFile(s + "/.divevazud-move", "a record");
                               }}),
    caseName<FolderCase>);

// ---------------------------------------------------------------------------------------------
// A data folder the viewer refuses: nothing is delivered, and so nothing waits beside the viewer
// to replace the user's atlas at the next plain run.

struct RefusedCase {
  const char* name;
  const char* dataHome;
  const char* home;
};
inline void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

class RunScriptRefusedDataHome : public RunScriptProject,
                                 public testing::WithParamInterface<RefusedCase> {};

TEST_P(RunScriptRefusedDataHome, DeliversNothingAndALaterRunLeavesTheAtlasInUse) {
  const RefusedCase& c = GetParam();
  Env env{{"XDG_DATA_HOME", QString(c.dataHome)}};
  if (c.home) env.push_back({"HOME", QString(c.home)});

  const Finished refused = run(env);

  EXPECT_TRUE(refused.said("report", kNotAvailable)) << shownTold(refused.told);
  EXPECT_TRUE(atlasBeside().isEmpty()) << atlasBeside().join(", ").toStdString();
  EXPECT_TRUE(runScriptFolders().isEmpty()) << runScriptFolders().join(", ").toStdString();

  runLeavesTheUsersAtlasInUse();
}

INSTANTIATE_TEST_SUITE_P(Values, RunScriptRefusedDataHome,
                         testing::Values(RefusedCase{"a relative path", "rel/data", nullptr},
                                         RefusedCase{"the root", "/", nullptr},
                                         RefusedCase{"the root with two slashes", "//", nullptr},
                                         RefusedCase{"the root by a way up", "/tmp/..", nullptr},
                                         RefusedCase{"empty with a relative home", "", "relhome"}),
                         caseName<RefusedCase>);

// ---------------------------------------------------------------------------------------------
// A first run whose viewer did not take a demo atlas in; the user's atlas is then in use, and a
// plain run leaves it so.

struct NotTakenInCase {
  const char* name;
  // The support path is a file at the first run (which the user then takes away).
  bool supportAFile;
  // The viewer can start at the first run.
  bool viewerStarts;
};
inline void PrintTo(const NotTakenInCase& c, std::ostream* os) { *os << c.name; }

class RunScriptNotTakenIn : public RunScriptProject,
                            public testing::WithParamInterface<NotTakenInCase> {};

TEST_P(RunScriptNotTakenIn, NoDemoAtlasReplacesTheAtlasInUseLater) {
  const NotTakenInCase& c = GetParam();
  if (c.supportAFile) StartupFixture::writeFile(support, "not a folder");
  run(c.viewerStarts ? Env{} : noDisplay());
  if (c.supportAFile) {
    ASSERT_TRUE(QFile::remove(support));
  }
  const Finished plain = runLeavesTheUsersAtlasInUse();

  EXPECT_FALSE(plain.said("message", "")) << shownTold(plain.told);
  EXPECT_TRUE(runScriptFolders().isEmpty()) << runScriptFolders().join(", ").toStdString();
}

INSTANTIATE_TEST_SUITE_P(Firsts, RunScriptNotTakenIn,
                         testing::Values(NotTakenInCase{"the viewer could not start", false, false},
                                         NotTakenInCase{"the support path was a file", true, true}),
                         caseName<NotTakenInCase>);

// A demo atlas delivered at the first run on an empty support folder is the atlas in use once
// the viewer has started, and later runs leave it so.
TEST_F(RunScriptProject, ADemoAtlasDeliveredIsTakenInAndLaterRunsLeaveItAlone) {
  const Finished first = run();

  EXPECT_TRUE(first.told.contains("main window")) << shownTold(first.told);
  EXPECT_EQ(shown(atlasOf(snapshot(support))), shown(atlasOf(snapshot(demo))));
  EXPECT_TRUE(atlasBeside().isEmpty()) << atlasBeside().join(", ").toStdString();
  EXPECT_TRUE(runScriptFolders().isEmpty()) << runScriptFolders().join(", ").toStdString();

  const auto settled = snapshot(support);
  const Finished second = run();

  EXPECT_TRUE(second.told.contains("main window")) << shownTold(second.told);
  EXPECT_FALSE(second.said("message", "")) << shownTold(second.told);
  EXPECT_EQ(shown(snapshot(support)), shown(settled));
  EXPECT_TRUE(atlasBeside().isEmpty()) << atlasBeside().join(", ").toStdString();
  EXPECT_EQ(generated(), 1);
}

// A demo atlas the viewer did not take in, changed beside it since: nothing of it is deleted,
// and it replaces no atlas in use.
class RunScriptChangedDemo : public RunScriptProject,
                             public testing::WithParamInterface<FolderCase> {};

TEST_P(RunScriptChangedDemo, IsKeptAndReplacesNoAtlasInUse) {
  run(noDisplay());
  ASSERT_EQ(atlasBeside(), (QStringList{"Rar_Azodav", "ZorData.sqlite"}));
  GetParam().make(beside);
  const auto changed = atlasOf(snapshot(beside));
  const Finished plain = runLeavesTheUsersAtlasInUse();
  // All of it, the change included, is kept in one folder beside the viewer.
  const QStringList kept = runScriptFolders();
  ASSERT_EQ(kept.size(), 1) << kept.join(", ").toStdString();
  EXPECT_EQ(shown(atlasOf(snapshot(beside + "/" + kept[0]))), shown(changed));
  EXPECT_TRUE(plain.err.contains(kept[0])) << plain.err.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Changes, RunScriptChangedDemo,
    testing::Values(FolderCase{"a picture added",
                               [](const QString& b) {
                                 StartupFixture::writeFile(b + "/Rar_Azodav/Series00/p002.png",
                                                           "the user's picture");
                               }},
                    FolderCase{"the database edited",
                               [](const QString& b) {
                                 StartupFixture::alter(
                                     b + "/ZorData.sqlite",
                                     {"INSERT INTO Universal (uID, u48) VALUES (7, 'Trapezius')"});
                               }}),
    caseName<FolderCase>);

// Two runs at once: the second waits for the first to deliver, the demo atlas is generated once,
// and it ends in use, whole, with nothing left beside the viewer.
TEST_F(RunScriptProject, TwoRunsAtOnceTakeTurnsOverTheDemoAtlas) {
  const Env hold{{"RUNSCRIPT_HOLD", root + "/hold"}};
  const pid_t first = start(hold);
  ASSERT_TRUE(appears(root + "/hold.started"));
  const pid_t second = start(hold);
  QDeadlineTimer deadline(180000);
  while (goesOn(second) && !errorSoFar(second).contains("waiting for another") &&
         !deadline.hasExpired())
    QThread::msleep(20);
  const bool secondWaited = goesOn(second);
  StartupFixture::writeFile(root + "/hold.release", "");
  const Finished one = finish(first);
  const Finished two = finish(second);

  EXPECT_TRUE(secondWaited) << two.err.toStdString();
  EXPECT_EQ(generated(), 1);
  // Either viewer may be the one that takes the demo atlas in.
  EXPECT_TRUE(one.told.contains("started")) << shownTold(one.told);
  EXPECT_TRUE(two.told.contains("started")) << shownTold(two.told);
  EXPECT_EQ(shown(atlasOf(snapshot(support))), shown(atlasOf(snapshot(demo))));
  EXPECT_TRUE(inSupport("Replaced atlas").isEmpty());
  EXPECT_TRUE(atlasBeside().isEmpty()) << atlasBeside().join(", ").toStdString();
  EXPECT_TRUE(runScriptFolders().isEmpty()) << runScriptFolders().join(", ").toStdString();
}

// A generation interrupted as Ctrl-C does leaves the folders as they were; the next run
// delivers the demo atlas whole.
TEST_F(RunScriptProject, AnInterruptedGenerationLeavesAllAsItWas) {
  StartupFixture::writeFile(beside + "/notes of the user's.txt", "mine");
  auto besideBefore = snapshot(beside);
  const auto dataBefore = snapshot(dataHome);

  const pid_t interrupted = start({{"RUNSCRIPT_HOLD", root + "/hold"}});
  ASSERT_TRUE(appears(root + "/hold.started"));
  ASSERT_EQ(::kill(-interrupted, SIGINT), 0);
  const Finished done = finish(interrupted);

  EXPECT_TRUE(done.told.isEmpty()) << shownTold(done.told);
  auto besideAfter = snapshot(beside);
  // run.sh's own lock stays, for the next run.
  besideAfter.remove("/.run-sh.lock");
  EXPECT_EQ(shown(besideAfter), shown(besideBefore));
  EXPECT_EQ(shown(snapshot(dataHome)), shown(dataBefore));

  const Finished next = run();
  EXPECT_TRUE(next.told.contains("main window")) << shownTold(next.told);
  EXPECT_EQ(shown(atlasOf(snapshot(support))), shown(atlasOf(snapshot(demo))));
  EXPECT_TRUE(atlasBeside().isEmpty()) << atlasBeside().join(", ").toStdString();
}

// A demo atlas the viewer could not take in stays for the next start while no atlas is in use:
// what run.sh noted of it still stands for it beside the viewer, so it is neither generated
// again nor set aside.
TEST_F(RunScriptProject, ADemoAtlasNotTakenInWaitsForTheNextStartWhileNoAtlasIsInUse) {
  run(noDisplay());
  const Finished next = run();

  EXPECT_TRUE(next.told.contains("main window")) << shownTold(next.told);
  EXPECT_EQ(shown(atlasOf(snapshot(support))), shown(atlasOf(snapshot(demo))));
  EXPECT_TRUE(atlasBeside().isEmpty()) << atlasBeside().join(", ").toStdString();
  EXPECT_TRUE(runScriptFolders().isEmpty()) << runScriptFolders().join(", ").toStdString();
  EXPECT_EQ(generated(), 1);
}

// The support folder is the one the viewer uses however the data folder is named: a way up past
// a folder that is not there is taken away by name, as the viewer takes it.
TEST_F(RunScriptProject, ADataFolderNamedWithAWayUpIsTheOneTheViewerUses) {
  runLeavesTheUsersAtlasInUse({{"XDG_DATA_HOME", dataHome + "//not there/../."}});
}
