#include "RunScriptProject.h"

namespace {
const QString kNotAvailable =
    QStringLiteral("The user's Application Support folder is not available.");
const QString kInUseNow = QStringLiteral("demo atlas: the demo atlas is in use now");
}  // namespace

// ---------------------------------------------------------------------------------------------
// Something of an atlas beside the viewer: run.sh puts no demo atlas in, says why, and touches
// none of it.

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
  EXPECT_TRUE(inSupport("ZorData").isEmpty() && inSupport("Rar_Azodav").isEmpty());
  EXPECT_TRUE(workFolders().isEmpty()) << workFolders().join(", ").toStdString();
  EXPECT_EQ(generated(), 0);
  EXPECT_TRUE(noneBecause(done).contains(item)) << done.err.toStdString();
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
// Something of an atlas in the support folder: no demo atlas is put in, and nothing goes beside
// the viewer.

// A case that makes or changes something in a folder.
struct FolderCase {
  const char* name;
  void (*make)(const QString& folder);
};
inline void PrintTo(const FolderCase& c, std::ostream* os) { *os << c.name; }

class RunScriptSupportHolds : public RunScriptProject,
                              public testing::WithParamInterface<FolderCase> {};

TEST_P(RunScriptSupportHolds, NoDemoAtlasIsPutIn) {
  GetParam().make(support);
  const auto before = snapshot(support);

  const Finished done = run(noDisplay());

  EXPECT_TRUE(atlasBeside().isEmpty()) << atlasBeside().join(", ").toStdString();
  EXPECT_EQ(shown(snapshot(support)), shown(before));
  EXPECT_EQ(generated(), 0);
  EXPECT_FALSE(noneBecause(done).isEmpty()) << done.err.toStdString();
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
// A first run on another data folder (one the viewer refuses, one whose name is no text, the
// trial folder of the set-up notes), its viewer unable to start: nothing of the demo atlas waits
// beside the viewer, so neither a plain run nor the viewer started by hand over the user's atlas
// in use replaces it.

struct ElsewhereCase {
  const char* name;
  // XDG_DATA_HOME at the first run, as bytes; HOME too where given.
  QByteArray dataHome;
  const char* home;
  // The viewer refuses the folder (and so the demo atlas step puts none in).
  bool refused;
};
inline void PrintTo(const ElsewhereCase& c, std::ostream* os) { *os << c.name; }

class RunScriptElsewhereFirst : public RunScriptProject,
                                public testing::WithParamInterface<ElsewhereCase> {};

TEST_P(RunScriptElsewhereFirst, LeavesNothingToReplaceTheUsersAtlasLater) {
  const ElsewhereCase& c = GetParam();
  const QByteArray dataHomeBytes =
      c.dataHome.startsWith('+') ? QFile::encodeName(root) + c.dataHome.mid(1) : c.dataHome;
  nextStartSets("XDG_DATA_HOME", dataHomeBytes);
  Env env = c.refused ? Env{} : noDisplay();
  if (c.home) env.push_back({"HOME", QString(c.home)});

  const Finished first = run(env);

  if (c.refused) {
    EXPECT_TRUE(first.said("report", kNotAvailable)) << shownTold(first.told);
    EXPECT_FALSE(noneBecause(first).isEmpty()) << first.err.toStdString();
  } else {
    EXPECT_TRUE(first.err.contains(kInUseNow)) << first.err.toStdString();
  }
  EXPECT_TRUE(atlasBeside().isEmpty()) << atlasBeside().join(", ").toStdString();

  // The viewer started by hand first, then a plain run.
  makeUsersAtlasInUse();
  const auto inUse = atlasOf(snapshot(support));
  const Finished byHand = finish(startViewer());
  EXPECT_TRUE(byHand.told.contains("main window")) << shownTold(byHand.told);
  EXPECT_FALSE(byHand.said("message", "")) << shownTold(byHand.told);
  EXPECT_EQ(shown(atlasOf(snapshot(support))), shown(inUse));
  EXPECT_TRUE(inSupport("Replaced atlas").isEmpty());
  runLeavesTheUsersAtlasInUse();
}

INSTANTIATE_TEST_SUITE_P(
    DataFolders, RunScriptElsewhereFirst,
    testing::Values(ElsewhereCase{"a relative path", "rel/data", nullptr, true},
                    ElsewhereCase{"the root", "/", nullptr, true},
                    ElsewhereCase{"the root with two slashes", "//", nullptr, true},
                    ElsewhereCase{"the root by a way up", "/tmp/..", nullptr, true},
                    ElsewhereCase{"empty with a relative home", "", "relhome", true},
                    // "+" stands for the case's own folder.
                    ElsewhereCase{"a name ending in no text", "+/trial\xF4\x90\x80\x80", nullptr,
                                  false},
                    ElsewhereCase{"a name of five bytes a letter", "+/trial\xF8\x88\x80\x80\x80",
                                  nullptr, false},
                    ElsewhereCase{"a trial folder of the user's", "+/atlas-trial", nullptr, false}),
    caseName<ElsewhereCase>);

// A support folder the demo atlas step cannot use: it says so in one line, and the viewer still
// starts and says what it finds; once the user has an atlas there, a plain run leaves it.
TEST_F(RunScriptProject, AnUnusableSupportFolderIsToldAndTheViewerStarts) {
  StartupFixture::writeFile(support, "not a folder");

  const Finished first = run();

  EXPECT_TRUE(first.told.contains("started")) << shownTold(first.told);
  const QString line = noneBecause(first);
  EXPECT_TRUE(line.contains(support) && line.contains("not a folder")) << first.err.toStdString();
  EXPECT_EQ(first.err.count("demo atlas:"), 1) << first.err.toStdString();
  EXPECT_EQ(generated(), 0);

  ASSERT_TRUE(QFile::remove(support));
  runLeavesTheUsersAtlasInUse();
}

// ---------------------------------------------------------------------------------------------
// The demo atlas put in use.

// A first run on an empty support folder puts the demo atlas in use, nothing of it beside the
// viewer; the viewer starts on it without a word, and later runs leave it alone.
TEST_F(RunScriptProject, AFirstRunPutsTheDemoAtlasInUseAndLaterRunsLeaveIt) {
  const Finished first = run();

  EXPECT_TRUE(first.err.contains(kInUseNow)) << first.err.toStdString();
  EXPECT_TRUE(first.told.contains("main window")) << shownTold(first.told);
  EXPECT_FALSE(first.said("message", "")) << shownTold(first.told);
  EXPECT_EQ(shown(atlasOf(snapshot(support))), shown(atlasOf(snapshot(demo))));
  EXPECT_TRUE(atlasBeside().isEmpty()) << atlasBeside().join(", ").toStdString();
  EXPECT_TRUE(workFolders().isEmpty()) << workFolders().join(", ").toStdString();

  const auto settled = snapshot(support);
  const Finished second = run();

  EXPECT_TRUE(second.told.contains("main window")) << shownTold(second.told);
  EXPECT_FALSE(second.said("message", "")) << shownTold(second.told);
  EXPECT_TRUE(noneBecause(second).contains("ZorData.sqlite")) << second.err.toStdString();
  EXPECT_EQ(shown(snapshot(support)), shown(settled));
  EXPECT_EQ(generated(), 1);
}

// A first run whose viewer cannot start (no display) still leaves the demo atlas in use; the
// user's own atlas, then copied beside the viewer, is taken in by the next plain run, the demo
// atlas kept aside as any replaced atlas.
TEST_F(RunScriptProject, AnAtlasOfTheUsersBesideTheViewerIsTakenInAfterAHeadlessFirstRun) {
  const Finished headless = run(noDisplay());
  EXPECT_TRUE(headless.told.isEmpty()) << shownTold(headless.told);
  EXPECT_EQ(shown(atlasOf(snapshot(support))), shown(atlasOf(snapshot(demo))));
  EXPECT_TRUE(atlasBeside().isEmpty()) << atlasBeside().join(", ").toStdString();

  const QString users = root + "/users-atlas";
  StartupFixture::makeAtlas(users, 5);
  StartupFixture::alter(users + "/ZorData.sqlite",
                        {"INSERT INTO Universal (uID, u48) VALUES (2, 'Deltoid')"});
  const auto usersAtlas = atlasOf(snapshot(users));
  ASSERT_TRUE(QFile::copy(users + "/ZorData.sqlite", beside + "/ZorData.sqlite"));
  ASSERT_TRUE(QDir().rename(users + "/Rar_Azodav", beside + "/Rar_Azodav"));

  const Finished plain = run();

  EXPECT_TRUE(plain.told.contains("main window")) << shownTold(plain.told);
  EXPECT_EQ(shown(atlasOf(snapshot(support))), shown(usersAtlas));
  const QStringList replaced = inSupport("Replaced atlas");
  ASSERT_EQ(replaced.size(), 1);
  EXPECT_EQ(shown(atlasOf(snapshot(support + "/" + replaced[0]))), shown(atlasOf(snapshot(demo))));
  EXPECT_TRUE(atlasBeside().isEmpty()) << atlasBeside().join(", ").toStdString();
  EXPECT_EQ(generated(), 1);
}

// Two runs at once for one support folder: the second waits for the first to generate, the demo
// atlas is generated once, and both viewers start on it, with nothing left beside the viewer or
// of the generation.
TEST_F(RunScriptProject, TwoRunsAtOnceGenerateTheDemoAtlasOnce) {
  const Env hold{{"RUNSCRIPT_HOLD", root + "/hold"}};
  const pid_t first = start(hold);
  ASSERT_TRUE(appears(root + "/hold.started"));
  const pid_t second = start(hold);
  const bool secondWaited = waitsForAnotherRun(second);
  StartupFixture::writeFile(root + "/hold.release", "");
  const Finished one = finish(first);
  const Finished two = finish(second);

  EXPECT_TRUE(secondWaited) << two.err.toStdString();
  EXPECT_EQ(generated(), 1);
  EXPECT_TRUE(one.told.contains("main window")) << shownTold(one.told);
  EXPECT_TRUE(two.told.contains("main window")) << shownTold(two.told);
  EXPECT_EQ(shown(atlasOf(snapshot(support))), shown(atlasOf(snapshot(demo))));
  EXPECT_TRUE(inSupport("Replaced atlas").isEmpty());
  EXPECT_TRUE(atlasBeside().isEmpty()) << atlasBeside().join(", ").toStdString();
  EXPECT_TRUE(workFolders().isEmpty()) << workFolders().join(", ").toStdString();
}

// A run that waits for another's generation goes on when that one is killed: it removes what
// the killed one left and puts the demo atlas in use itself.
TEST_F(RunScriptProject, ARunWaitingForAnotherGoesOnWhenThatOneIsKilled) {
  const Env hold{{"RUNSCRIPT_HOLD", root + "/hold"}};
  const pid_t killed = start(hold);
  ASSERT_TRUE(appears(root + "/hold.started"));
  const pid_t waiting = start(hold);
  ASSERT_TRUE(waitsForAnotherRun(waiting)) << errorSoFar(waiting).toStdString();
  ASSERT_EQ(::kill(-killed, SIGKILL), 0);
  finish(killed);
  const Finished done = finish(waiting);

  EXPECT_TRUE(done.told.contains("main window")) << shownTold(done.told);
  EXPECT_EQ(shown(atlasOf(snapshot(support))), shown(atlasOf(snapshot(demo))));
  EXPECT_TRUE(workFolders().isEmpty()) << workFolders().join(", ").toStdString();
  EXPECT_EQ(generated(), 2);
}

// Two users of one build at once: each gets the demo atlas in a support folder of their own.
TEST_F(RunScriptProject, TwoUsersOfOneBuildAtOnceEachGetTheDemoAtlas) {
  const QString otherData = root + "/other-user/data";
  ASSERT_TRUE(QDir().mkpath(otherData));
  const Env hold{{"RUNSCRIPT_HOLD", root + "/hold"}};
  const pid_t first = start(hold);
  ASSERT_TRUE(appears(root + "/hold.started"));
  const Finished other = run({{"XDG_DATA_HOME", otherData}, {"HOME", root + "/other-user"}});
  StartupFixture::writeFile(root + "/hold.release", "");
  const Finished one = finish(first);

  EXPECT_TRUE(one.told.contains("main window")) << shownTold(one.told);
  EXPECT_TRUE(other.told.contains("main window")) << shownTold(other.told);
  EXPECT_EQ(shown(atlasOf(snapshot(support))), shown(atlasOf(snapshot(demo))));
  EXPECT_EQ(shown(atlasOf(snapshot(otherData + "/" + SpecialFolders::kAppIdentifier))),
            shown(atlasOf(snapshot(demo))));
  EXPECT_TRUE(atlasBeside().isEmpty()) << atlasBeside().join(", ").toStdString();
  EXPECT_EQ(generated(), 2);
}

// A viewer started by hand while run.sh generates is not kept waiting and finds no half atlas;
// the run then puts the demo atlas in use whole.
TEST_F(RunScriptProject, AViewerStartedWhileTheDemoAtlasIsGeneratedFindsNoHalfOfIt) {
  const pid_t running = start({{"RUNSCRIPT_HOLD", root + "/hold"}});
  ASSERT_TRUE(appears(root + "/hold.started"));

  const Finished meanwhile = finish(startViewer());
  const bool stillGenerating = goesOn(running);
  StartupFixture::writeFile(root + "/hold.release", "");
  const Finished done = finish(running);

  EXPECT_TRUE(stillGenerating);
  EXPECT_TRUE(meanwhile.told.contains("started")) << shownTold(meanwhile.told);
  EXPECT_FALSE(meanwhile.told.contains("main window")) << shownTold(meanwhile.told);
  for (const QString& told : meanwhile.told)
    EXPECT_FALSE(told.contains("ZorData.sqlite") || told.contains("Rar_Azodav"))
        << told.toStdString();
  EXPECT_TRUE(done.told.contains("main window")) << shownTold(done.told);
  EXPECT_EQ(shown(atlasOf(snapshot(support))), shown(atlasOf(snapshot(demo))));
  EXPECT_TRUE(workFolders().isEmpty()) << workFolders().join(", ").toStdString();
}

// A generation interrupted as Ctrl-C does: the viewer does not start, nothing of an atlas is in
// the support folder or beside the viewer, and the next run tidies what the generation left and
// puts the demo atlas in use whole.
TEST_F(RunScriptProject, AnInterruptedGenerationIsTidiedByTheNextRun) {
  StartupFixture::writeFile(beside + "/notes of the user's.txt", "mine");
  const auto besideBefore = snapshot(beside);

  const pid_t interrupted = start({{"RUNSCRIPT_HOLD", root + "/hold"}});
  ASSERT_TRUE(appears(root + "/hold.started"));
  ASSERT_EQ(::kill(-interrupted, SIGINT), 0);
  const Finished done = finish(interrupted);

  EXPECT_TRUE(done.told.isEmpty()) << shownTold(done.told);
  EXPECT_EQ(shown(snapshot(beside)), shown(besideBefore));
  EXPECT_TRUE(atlasOf(snapshot(support)).isEmpty());
  EXPECT_EQ(workFolders().size(), 1);

  const Finished next = run();
  EXPECT_TRUE(next.told.contains("main window")) << shownTold(next.told);
  EXPECT_FALSE(next.said("message", "")) << shownTold(next.told);
  EXPECT_EQ(shown(atlasOf(snapshot(support))), shown(atlasOf(snapshot(demo))));
  EXPECT_TRUE(workFolders().isEmpty()) << workFolders().join(", ").toStdString();
  EXPECT_TRUE(atlasBeside().isEmpty()) << atlasBeside().join(", ").toStdString();
  EXPECT_EQ(generated(), 2);
}

// The support folder is the one the viewer uses however the data folder is named: a way up past
// a folder that is not there is taken away by name, as the viewer takes it.
TEST_F(RunScriptProject, ADataFolderNamedWithAWayUpIsTheOneTheViewerUses) {
  runLeavesTheUsersAtlasInUse({{"XDG_DATA_HOME", dataHome + "//not there/../."}});
}
