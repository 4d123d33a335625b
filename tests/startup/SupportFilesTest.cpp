/*
 * Builds real folders and files in temporary places, runs the startup checks or a move into the
 * support folder on them, then compares flags, user messages and the disk with what is expected.
 * The flag table drives FilesAllCorrectLocation; the Locate tests hand paths straight to the
 * FilesCorrectLocation functions and read what reached ui; the remaining move tests call
 * SupportMove::moveInto and inspect its result. The flags and the MoveSteps hook are static state
 * that outlives a single call, so a test that sets a hook has to clear it before the next move.
 */
#include "StartupFixture.h"
#include "atlasmove/MoveSteps.h"
#include "atlasmove/SupportMove.h"
#include "common/RuntimeException.h"

using Checks = StartupFixture;

// One row of the flag table: a way to lay out the support folder and the flags that layout must
// give. The rows fill it by position, so two swapped bools still compile; the order is support,
// sql, sound, images, full, all.
struct FlagCase {
  const char* name;
  // Gets the path of the support folder, which need not exist yet: NoSupportFolder makes nothing
  // and expects the support flag to be false.
  std::function<void(const QString& support)> make;
  bool support, sql, sound, images, full, all;
};

// GoogleTest finds this through argument-dependent lookup and prints the row's name in failures
// instead of a dump of its bytes.
void PrintTo(const FlagCase& c, std::ostream* os) { *os << c.name; }

// Joins the fixture, which supplies the support path, to the parameter interface, which supplies
// GetParam().
class CheckFlags : public StartupFixture, public testing::WithParamInterface<FlagCase> {};

TEST_P(CheckFlags, FollowTheTree) {
  GetParam().make(support);
  // Starts out true so that the last expectation can notice a check that clears it; starting from
  // false, such a change would go unseen.
  FilesCorrectLocation::quitApplication = true;
  FilesCorrectLocation::FilesAllCorrectLocation();
  // The same for each row, which is why FlagCase has no column for it.
  EXPECT_TRUE(FilesCorrectLocation::isAppCorrectLoc);
  EXPECT_EQ(FilesCorrectLocation::isSupportCorrectLoc, GetParam().support);
  EXPECT_EQ(FilesCorrectLocation::isSQL_CorrectLoc, GetParam().sql);
  EXPECT_EQ(FilesCorrectLocation::isSQL_Sound, GetParam().sound);
  EXPECT_EQ(FilesCorrectLocation::isImagesCorrectLoc, GetParam().images);
  EXPECT_EQ(FilesCorrectLocation::isImagesFolderFull, GetParam().full);
  EXPECT_EQ(FilesCorrectLocation::isAllTrue, GetParam().all);
  EXPECT_TRUE(FilesCorrectLocation::quitApplication);  // never the checks' to change
}

// In each row the last flag is true exactly when the five before it are. Rows therefore tend to
// spoil one thing and leave the rest good, so that a failure points at one check. The row with two
// series expects a full image folder with far fewer than thirty entries, so a count of thirty is
// not the only way to pass.
INSTANTIATE_TEST_SUITE_P(
    Startup, CheckFlags,
    testing::Values(FlagCase{"NoSupportFolder", [](const QString&) {}, false, false, false, false,
                             false, false},
                    FlagCase{"EmptySupportFolder", [](const QString& s) { QDir().mkpath(s); }, true,
                             false, false, false, false, false},
                    FlagCase{"DatabaseOnly",
                             [](const QString& s) {
                               // With no Rar_Azodav beside it, the database passes both of its own
                               // flags while both image flags stay false.
                               StartupFixture::makeDatabase(s + "/ZorData.sqlite");
                             },
                             true, true, true, false, false, false},
                    FlagCase{"DatabaseThatIsNoDatabase",
                             [](const QString& s) {
                               // One byte under the right name: the file is found, so sql is true,
                               // but it fails as a database, so sound is false. The 30 image
                               // entries leave that as the sole reason for the last flag to be
                               // false.
                               StartupFixture::writeFile(s + "/ZorData.sqlite", "x");
                               StartupFixture::makeImages(s + "/Rar_Azodav", 30);
                             },
                             true, true, false, true, true, false},
                    FlagCase{"UniversalWithoutItsColumns",
                             [](const QString& s) {
                               StartupFixture::makeAtlas(s);
                               // The image folder still counts as full, so the altered database
                               // alone holds back the last flag. Being sound asks for more than a
                               // file made by makeDatabase or makeAtlas that is present.
                               StartupFixture::stripUniversal(s + "/ZorData.sqlite");
                             },
                             true, true, false, true, true, false},
                    FlagCase{"TwentyNineEntries",
                             [](const QString& s) {
                               StartupFixture::makeDatabase(s + "/ZorData.sqlite");
                               // One entry below the limit: the folder is found, so images is
                               // true, but full is false. The next row adds the thirtieth entry
                               // and turns both full and all to true.
                               StartupFixture::makeImages(s + "/Rar_Azodav", 29);
                             },
                             true, true, true, true, false, false},
                    FlagCase{"ThirtyEntries",
                             [](const QString& s) {
                               StartupFixture::makeDatabase(s + "/ZorData.sqlite");
                               StartupFixture::makeImages(s + "/Rar_Azodav", 30);
                             },
                             true, true, true, true, true, true},
                    FlagCase{"TwoSeriesTheDatabaseLists",
                             [](const QString& s) { StartupFixture::makeAtlas(s, 2); }, true, true,
                             true, true, true, true},
                    FlagCase{"DatabaseFolderAndImageFile",
                             [](const QString& s) {
                               // Each name is taken by the wrong kind of item, a folder for the
                               // database and a file for the images. The sql and images flags are
                               // still true because they tell only that the name is there; sound
                               // and full are what catch the wrong kind.
                               QDir().mkpath(s + "/ZorData.sqlite");
                               StartupFixture::writeFile(s + "/Rar_Azodav", "a file");
                             },
                             true, true, false, true, false, false},
                    FlagCase{"SupportNameTakenByAFile",
                             [](const QString& s) { StartupFixture::writeFile(s, "a file"); },
                             false, false, false, false, false, false},
                    // Whatever is placed through a link lands in the folder it leads to.
                    FlagCase{"SupportFolderALinkToAFolder",
                             [](const QString& s) {
                               StartupFixture::makeAtlas(s + ".elsewhere", 2);
                               // The link's own path is the second argument. A failed ASSERT here
                               // returns from the lambda only, so the test body still goes on to
                               // its flag checks, with the failure recorded.
                               ASSERT_TRUE(QFile::link(s + ".elsewhere", s));
                             },
                             true, true, true, true, true, true}),
    [](const testing::TestParamInfo<FlagCase>& info) { return std::string(info.param.name); });

TEST_F(Checks, LocatedDatabaseOfAnotherNameIsRefused) {
  QDir().mkpath(support);
  // The content is no database either, yet the one message expected is about the name, so the name
  // is judged first.
  writeFile(root + "/elsewhere/data.db", "db");
  FilesCorrectLocation::MoveDataSQL_File(root + "/elsewhere/data.db");
  EXPECT_EQ(ui.messages,
            QStringList({"This file is named data.db. It was supposed to be ZorData.sqlite."}));
  EXPECT_TRUE(QFileInfo::exists(root + "/elsewhere/data.db"));
}

TEST_F(Checks, LocatedDatabaseInOtherLettersTakesTheExactName) {
  QDir().mkpath(support);
  makeDatabase(root + "/elsewhere/zordata.SQLITE");
  // Read before the move, because afterwards the source path may hold nothing to compare with.
  const QByteArray db = readFile(root + "/elsewhere/zordata.SQLITE");
  FilesCorrectLocation::MoveDataSQL_File(root + "/elsewhere/zordata.SQLITE");
  EXPECT_TRUE(ui.messages.isEmpty());
  // The name is matched without regard to case, but the file lands under the exact spelling,
  // whatever the located file was called.
  EXPECT_EQ(readFile(support + "/ZorData.sqlite"), db);
}

TEST_F(Checks, LocatedDatabaseReplacesTheOldButLeavesAnImageFolderInPlace) {
  writeFile(support + "/ZorData.sqlite", "old");
  makeImages(support + "/Rar_Azodav", 30);
  makeDatabase(root + "/elsewhere/ZorData.sqlite");
  const QByteArray db = readFile(root + "/elsewhere/ZorData.sqlite");
  // A neighbour of the located database with 3 entries against the 30 already in place, so the
  // count below shows which image folder the support folder ended up with.
  makeImages(root + "/elsewhere/Rar_Azodav", 3);
  FilesCorrectLocation::MoveDataSQL_File(root + "/elsewhere/ZorData.sqlite");
  EXPECT_EQ(readFile(support + "/ZorData.sqlite"), db);
  EXPECT_EQ(FilesCorrectLocation::entryCount(support + "/Rar_Azodav"), 30);
  EXPECT_TRUE(QFileInfo(root + "/elsewhere/Rar_Azodav").isDir());
}

// Locate takes in only a database that passes the probe and an image folder holding series.
TEST_F(Checks, LocateMovesNothingThatIsNoAtlas) {
  // This is no readable database, so the image folders tried further down have no list of series
  // to be matched against.
  writeFile(support + "/ZorData.sqlite", "old");
  // The name is right and the size is plausible, which leaves the content as the only ground for
  // refusal.
  writeFile(root + "/elsewhere/ZorData.sqlite", QByteArray(4096, 'x'));
  FilesCorrectLocation::MoveDataSQL_File(root + "/elsewhere/ZorData.sqlite");
  // Stops the test here if the list is empty, since the next line reads its first element.
  ASSERT_EQ(ui.messages.size(), 1);
  EXPECT_TRUE(ui.messages[0].endsWith("Nothing was moved."));
  EXPECT_EQ(readFile(support + "/ZorData.sqlite"), "old");
  EXPECT_EQ(readFile(root + "/elsewhere/ZorData.sqlite"), QByteArray(4096, 'x'));

  // Folders of documents, an empty folder, a plain file: none is an image folder. Without a
  // database that can be read, every entry must be a folder holding pictures.
  writeFile(root + "/Documents/letter.txt", "mine");
  writeFile(root + "/Documents/Taxes/return.pdf", "mine");
  // Papers holds nothing but a folder, so it lacks the loose letter that already rules out
  // Documents; what is wrong with it is that its folder holds no picture.
  writeFile(root + "/Papers/Taxes/return.pdf", "mine");
  QDir().mkpath(root + "/Empty/Rar_Azodav");
  writeFile(root + "/Plain/Rar_Azodav", "a file");
  for (const QString& chosen : {root + "/Documents", root + "/Papers", root + "/Empty/Rar_Azodav",
                                root + "/Plain/Rar_Azodav"}) {
    // Adds the chosen path to any failure inside the loop, which would otherwise not say which of
    // the four it was.
    SCOPED_TRACE(chosen.toStdString());
    ui.messages.clear();
    FilesCorrectLocation::LocatedImagesFolder(chosen);
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_TRUE(ui.messages[0].endsWith("Nothing was moved."));
  }
  EXPECT_EQ(readFile(root + "/Documents/letter.txt"), "mine");
  EXPECT_EQ(readFile(root + "/Documents/Taxes/return.pdf"), "mine");
  EXPECT_EQ(readFile(root + "/Papers/Taxes/return.pdf"), "mine");
  // Hidden entries are listed too, so a half-made copy or a temporary item left by a refused move
  // would fail this.
  EXPECT_EQ(QDir(support).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList({"ZorData.sqlite"}));

  // A folder that holds series is taken in.
  ui.messages.clear();
  makeImages(root + "/good/Rar_Azodav", 31);
  FilesCorrectLocation::LocatedImagesFolder(root + "/good/Rar_Azodav");
  EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join("|").toStdString();
  EXPECT_EQ(FilesCorrectLocation::entryCount(support + "/Rar_Azodav"), 31);
}

TEST_F(Checks, CancelledChoosersAreReportedTheirOwnWay) {
  QDir().mkpath(support);
  // A null QString stands for a chooser closed without a choice. These two calls tell the user
  // through messages, while MoveDataSQL_File below goes through the reports and the log.
  FilesCorrectLocation::FolderAndContentsToSupportFolder(QString());
  FilesCorrectLocation::FileToSupportFolder(QString());
  EXPECT_EQ(ui.messages.size(), 2);
  EXPECT_TRUE(ui.messages[0].endsWith("passed a FolderItem parameter that is Nil."));
  FilesCorrectLocation::MoveDataSQL_File(QString());
  ASSERT_EQ(ui.reports.size(), 1);
  EXPECT_TRUE(ui.reports[0].contains("FilesCorrectLocation.MoveDataSQL_File"));
  EXPECT_EQ(TestSupport::log().value(0), "Exception - FilesCorrectLocation.MoveDataSQL_File");
}

TEST_F(Checks, AFolderReplacesTheOldOneOnlyOnceItIsInPlace) {
  makeImages(support + "/Rar_Azodav", 3);
  // Only the old folder has this file, so it marks that folder wherever it ends up.
  writeFile(support + "/Rar_Azodav/keep-if-move-fails.png", "old");
  makeImages(root + "/new/Rar_Azodav", 31);
  FilesCorrectLocation::FolderAndContentsToSupportFolder(root + "/new/Rar_Azodav");
  // Merging the two folders would give 32, the 31 new series plus the marker file; 31 shows that
  // the old folder was replaced as a whole.
  EXPECT_EQ(FilesCorrectLocation::entryCount(support + "/Rar_Azodav"), 31);
  EXPECT_FALSE(QFileInfo::exists(root + "/new/Rar_Azodav"));
  // The replaced folder is kept aside, not deleted, and the user is told where.
  const QStringList entries =
      QDir(support).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
  // Two entries and no more, hidden ones included, so no temporary folder of the move remains. It
  // also guards the two index reads below.
  ASSERT_EQ(entries.size(), 2) << entries.join("|").toStdString();
  // QDir sorts by name by default, and "Rar" comes before "Rep", so the new folder is first.
  EXPECT_EQ(entries[0], "Rar_Azodav");
  EXPECT_TRUE(entries[1].startsWith("Replaced atlas "));
  // The end of the name is not fixed, so it is taken from the disk and then used to build the
  // message expected below.
  const QString kept = support + "/" + entries[1];
  EXPECT_EQ(readFile(kept + "/Rar_Azodav/keep-if-move-fails.png"), "old");
  EXPECT_EQ(ui.messages, QStringList({"The replaced Rar_Azodav was kept in " + kept + "."}));
}

TEST_F(Checks, TheDesktopAndFoldersHoldingTheSupportFolderAreNeverMovedIn) {
  QDir().mkpath(support);
  const QString desktop = SpecialFolders::desktop();
  writeFile(desktop + "/note.txt", "mine");
  // A folder cannot be moved into itself or into something it contains, and the desktop holds the
  // user's own files.
  for (const QString& chosen : {desktop, root + "/data", support}) {
    ui.messages.clear();
    ui.reports.clear();
    FilesCorrectLocation::FolderAndContentsToSupportFolder(chosen);
    // The sum lets a refusal arrive either as a message or as a report, but it must be exactly one
    // of them.
    EXPECT_EQ(ui.messages.size() + ui.reports.size(), 1) << chosen.toStdString();
  }
  EXPECT_EQ(readFile(desktop + "/note.txt"), "mine");
  EXPECT_TRUE(QFileInfo(support).isDir());
}

TEST_F(Checks, AMoveAcrossFileSystemsCopiesChecksThenRemovesTheSource) {
  // On Linux /dev/shm is normally a file system in memory, apart from the one with the support
  // folder. A rename cannot cross that border, so the move has to copy. Where the folder cannot be
  // made the test is skipped.
  QTemporaryDir other(QStringLiteral("/dev/shm/divevazud-test-XXXXXX"));
  if (!other.isValid()) GTEST_SKIP() << "no second file system";
  makeImages(other.path() + "/Rar_Azodav", 30);
  writeFile(other.path() + "/Rar_Azodav/Series00/a.png", QByteArray(5000, 'p'));
  QFile::link(other.path() + "/Rar_Azodav/Series00/a.png",
              other.path() + "/Rar_Azodav/Series01/link.png");
  // An empty folder holds no file that would cause it to be created on the way, so it must be
  // copied for its own sake.
  QDir().mkpath(other.path() + "/Rar_Azodav/Series02/empty");
  writeFile(support + "/Rar_Azodav/old", "old");
  const SupportMove::Moved moved =
      SupportMove::moveInto(other.path() + "/Rar_Azodav", support, "Rar_Azodav");
  EXPECT_TRUE(moved.done);
  EXPECT_TRUE(moved.sentences().isEmpty()) << moved.sentences().join("|").toStdString();
  EXPECT_EQ(readFile(support + "/Rar_Azodav/Series00/a.png"), QByteArray(5000, 'p'));
  // Asks about the link itself. exists() would follow it, and its target was given as a path
  // inside the source, which is gone by now.
  EXPECT_TRUE(QFileInfo(support + "/Rar_Azodav/Series01/link.png").isSymLink());
  EXPECT_TRUE(QFileInfo(support + "/Rar_Azodav/Series02/empty").isDir());
  EXPECT_FALSE(QFileInfo::exists(support + "/Rar_Azodav/old"));
  EXPECT_FALSE(QFileInfo::exists(other.path() + "/Rar_Azodav"));
}

// What changes in a source between the check of its copy and its removal.
struct SourceChange {
  const char* name;
  // Called from the hook with the source and with a folder outside it that no move may touch, even
  // when a link leads there.
  std::function<void(const QString& source, const QString& outside)> change;
  const char* left;   // the first item said to be left, relative to the source
  QStringList stays;  // in the source afterwards, relative to it
  QStringList gone;   // counted and unchanged: removed from the source
};

void PrintTo(const SourceChange& c, std::ostream* os) { *os << c.name; }

// Runs the table of late changes and makes sure that no hook survives a test.
class SourceChangedAfterTheCheck : public StartupFixture,
                                   public testing::WithParamInterface<SourceChange> {
 protected:
  void TearDown() override {
    // The hook captures locals of the test body by reference, and these are gone by now. TearDown
    // also runs after a failed ASSERT, when the body never reached its own reset.
    MoveSteps::setHook(nullptr);
    StartupFixture::TearDown();
  }
};

// A source copied between file systems loses only what the check counted and is unchanged;
// anything added or changed after the check stays where it is, and links are never followed.
TEST_P(SourceChangedAfterTheCheck, StaysInTheSource) {
  QTemporaryDir other(QStringLiteral("/dev/shm/divevazud-test-XXXXXX"));
  if (!other.isValid()) GTEST_SKIP() << "no second file system";
  QDir().mkpath(support);
  const QString source = other.path() + "/Rar_Azodav";
  const QString outside = root + "/outside";
  // The bait for links: if the removal followed one out of the source, this file would be at risk.
  writeFile(outside + "/precious.png", "keep");
  makeImages(source, 3);
  writeFile(source + "/Series00/a.png", QByteArray(5000, 'p'));
  QFile::link(source + "/Series00/a.png", source + "/Series01/link.png");
  int hookRuns = 0;
  MoveSteps::setHook([&](const QString& step) {
    // Steps arrive as text. "check " is six characters long, so "check /x/Rar_Azodav" gives
    // "/x/Rar_Azodav" through mid(6). Other steps pass untouched, and with 0 returned the move
    // goes on.
    if (!step.startsWith("check ")) return 0;
    const QString s = step.mid(6);
    ++hookRuns;
    EXPECT_EQ(s, source);
    GetParam().change(s, outside);
    return 0;
  });
  const SupportMove::Moved moved = SupportMove::moveInto(source, support, "Rar_Azodav");
  // True although part of the source stays: done speaks of the copy being in place, and
  // sourcesLeft of what could not be removed.
  EXPECT_TRUE(moved.done);
  EXPECT_EQ(hookRuns, 1);
  ASSERT_EQ(moved.sourcesLeft.size(), 1);
  EXPECT_EQ(moved.sourcesLeft[0].removal.firstLeft, source + "/" + GetParam().left);
  // A link counts as there whatever it leads to.
  const auto there = [&](const QString& item) {
    const QFileInfo info(source + "/" + item);
    return info.exists() || info.isSymLink();
  };
  for (const QString& item : GetParam().stays) EXPECT_TRUE(there(item)) << item.toStdString();
  for (const QString& item : GetParam().gone) EXPECT_FALSE(there(item)) << item.toStdString();
  // The copy is what was counted, and nothing outside the source was touched.
  EXPECT_EQ(readFile(support + "/Rar_Azodav/Series00/a.png"), QByteArray(5000, 'p'));
  // Still the three series, so an item added after the check, such as new.png or Series09, did not
  // slip into the copy.
  EXPECT_EQ(FilesCorrectLocation::entryCount(support + "/Rar_Azodav"), 3);
  EXPECT_EQ(readFile(outside + "/precious.png"), "keep");
  EXPECT_EQ(FilesCorrectLocation::entryCount(outside), 1);

  // Moving what stayed takes it all.
  MoveSteps::setHook(nullptr);
  // The hook had to be cleared first, or the change would be made again. Another target name keeps
  // this move from replacing the first copy.
  const SupportMove::Moved second = SupportMove::moveInto(source, support, "Second");
  EXPECT_TRUE(second.done);
  EXPECT_TRUE(second.sourcesLeft.isEmpty());
  // An empty item makes the path the source folder itself, which must now be gone.
  EXPECT_FALSE(there(QString()));
  EXPECT_EQ(readFile(outside + "/precious.png"), "keep");
}

INSTANTIATE_TEST_SUITE_P(
    Startup, SourceChangedAfterTheCheck,
    testing::Values(SourceChange{"FileAdded",
                                 [](const QString& s, const QString&) {
                                   StartupFixture::writeFile(s + "/new.png", "new");
                                 },
                                 "new.png",
                                 {"new.png"},
                                 {"Series00", "Series01", "Series02"}},
                    SourceChange{
                        "FileAddedInASubfolder",
                        [](const QString& s, const QString&) {
                          // Series01 has to stay as the parent of the new file, so its counted
                          // contents are listed one by one as gone, while the other two series go
                          // whole.
                          StartupFixture::writeFile(s + "/Series01/new.png", "new");
                        },
                        "Series01/new.png",
                        {"Series01/new.png"},
                        {"Series00", "Series01/p001.png", "Series01/link.png", "Series02"}},
                    SourceChange{"SubfolderAdded",
                                 [](const QString& s, const QString&) {
                                   // The folder itself is reported as left, not the file in it:
                                   // nothing under Series09 was counted. In the row above,
                                   // Series01 was counted, so the report names the file inside.
                                   StartupFixture::writeFile(s + "/Series09/p001.png", "new");
                                 },
                                 "Series09",
                                 {"Series09/p001.png"},
                                 {"Series00", "Series01", "Series02"}},
                    SourceChange{"FileRewrittenInPlace",
                                 [](const QString& s, const QString&) {
                                   // The size stays at 5000 bytes and only the content differs, so
                                   // comparing sizes would miss the change and lose the new
                                   // content.
                                   StartupFixture::writeFile(s + "/Series00/a.png",
                                                             QByteArray(5000, 'q'));
                                 },
                                 "Series00/a.png",
                                 {"Series00/a.png"},
                                 {"Series00/p001.png", "Series01", "Series02"}},
                    SourceChange{"FileReplacedBySameSize",
                                 [](const QString& s, const QString&) {
                                   // Removing first makes this a new file under a counted name,
                                   // rather than a rewrite of the old one as in the row above.
                                   QFile::remove(s + "/Series02/p001.png");
                                   StartupFixture::writeFile(s + "/Series02/p001.png", "PNG");
                                 },
                                 "Series02/p001.png",
                                 {"Series02/p001.png"},
                                 {"Series00", "Series01"}},
                    SourceChange{"LinkAdded",
                                 [](const QString& s, const QString& outside) {
                                   // The link is left as an item of its own; what it leads to is
                                   // neither entered nor removed.
                                   QFile::link(outside, s + "/Series00/outside");
                                 },
                                 "Series00/outside",
                                 {"Series00/outside"},
                                 {"Series00/a.png", "Series01", "Series02"}},
                    SourceChange{"FolderReplacedByALink",
                                 [](const QString& s, const QString& outside) {
                                   // A counted folder name now leads out of the source. Removal
                                   // that went by the name alone would walk through the link into
                                   // the outside folder.
                                   QDir(s + "/Series02").removeRecursively();
                                   QFile::link(outside, s + "/Series02");
                                 },
                                 "Series02",
                                 {"Series02"},
                                 {"Series00", "Series01"}},
                    SourceChange{"LinkPointedElsewhere",
                                 [](const QString& s, const QString& outside) {
                                   // QFile::link does not overwrite an existing item, so the old
                                   // link has to go first. The name and kind stay the same, and
                                   // only the target tells the two links apart.
                                   QFile::remove(s + "/Series01/link.png");
                                   QFile::link(outside + "/precious.png", s + "/Series01/link.png");
                                 },
                                 "Series01/link.png",
                                 {"Series01/link.png"},
                                 {"Series00", "Series01/p001.png", "Series02"}}),
    [](const testing::TestParamInfo<SourceChange>& info) { return std::string(info.param.name); });

// The user who locates a database on another disk is told when it stayed because it changed.
TEST_F(Checks, ALocatedDatabaseThatChangesDuringItsCopyStaysAndTheUserIsTold) {
  QTemporaryDir other(QStringLiteral("/dev/shm/divevazud-test-XXXXXX"));
  if (!other.isValid()) GTEST_SKIP() << "no second file system";
  QDir().mkpath(support);
  const QString located = other.path() + "/ZorData.sqlite";
  makeDatabase(located);
  const QByteArray counted = readFile(located);
  MoveSteps::setHook([](const QString& step) {
    if (!step.startsWith("check ")) return 0;
    // The file object goes out of scope when the lambda returns, which writes out and closes it
    // before the move goes on to look at the source.
    QFile f(step.mid(6));
    EXPECT_TRUE(f.open(QIODevice::Append));
    f.write("more");
    return 0;
  });
  FilesCorrectLocation::MoveDataSQL_File(located);
  // This test does not have the TearDown that clears the hook for the table above, so nothing
  // between the two setHook calls may return early; a hook left set would append to the sources of
  // later moves.
  MoveSteps::setHook(nullptr);
  EXPECT_EQ(ui.messages, QStringList({"The copy of " + located + " is in the support folder, but " +
                                      located + " was left because it changed during the move."}));
  // The copy holds the bytes from before the append, and the source keeps the four extra ones, so
  // neither version is lost.
  EXPECT_EQ(readFile(support + "/ZorData.sqlite"), counted);
  EXPECT_EQ(readFile(located), counted + "more");
}

TEST_F(Checks, AFailedMoveLeavesTheOldItemWhole) {
  writeFile(support + "/ZorData.sqlite", "old");
  // The source does not exist, so the move must fail before it gives up the item already in the
  // support folder.
  EXPECT_THROW(SupportMove::moveInto(root + "/missing/ZorData.sqlite", support, "ZorData.sqlite"),
               IOException);
  EXPECT_EQ(readFile(support + "/ZorData.sqlite"), "old");
}

// Works on path strings alone, so it needs neither the fixture nor any of these folders on disk.
// The first argument is the outer folder, and a folder counts as holding itself.
TEST(SupportMoveHolds, ComparesWholePathComponents) {
  EXPECT_TRUE(SupportPlaces::holds("/a/b", "/a/b/c"));
  EXPECT_TRUE(SupportPlaces::holds("/a/b", "/a/b"));
  // As plain text "/a/bc" starts with "/a/b", so a bare prefix test would wrongly accept it; the
  // match has to end at a separator or at the end of the path.
  EXPECT_FALSE(SupportPlaces::holds("/a/b", "/a/bc"));
  EXPECT_FALSE(SupportPlaces::holds("/a/b/c", "/a/b"));
}
