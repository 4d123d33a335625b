/*
 * Checks the two windows about the support folder, the one that reports a misplaced piece and the
 * one that removes the folder, and then the pictures built into the application. The first window
 * reads the static flags of FilesCorrectLocation, so a test sets those flags, or runs start-up,
 * before the window is made. The second works on App's appSupportFolder and on the files really on
 * disk. Both are single instances reached through instance(), so a test must delete the window, or
 * send the deferred deletes, before the next one can see new state. The pictures share one
 * replaceable loader, which each test sets for itself.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QShortcut>
#include <cerrno>

#include "StartupFixture.h"
#include "app/BuiltInPictures.h"
#include "app/winRidSupportFiles.h"
#include "common/FolderLock.h"

namespace {
// A file made by its name's bytes, which need not be UTF-8.
void makeByName(const QByteArray& path) {
  // The path goes to the system as raw bytes: a QString in between might not give back bytes that
  // are no UTF-8. Folders above the file are not made, so they must exist already.
  const int fd = ::open(path.constData(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
  // A failed assertion leaves only this helper; the calling test goes on, with the failure
  // recorded.
  ASSERT_GE(fd, 0) << path.toStdString();
  ASSERT_EQ(::write(fd, "x", 1), 1);
  ::close(fd);
}

bool existsByName(const QByteArray& path) {
  struct stat st {};
  // lstat looks at the entry itself, so a link that leads nowhere still counts as existing.
  return ::lstat(path.constData(), &st) == 0;
}

// Sets every flag the window chooses its text from, so nothing carries over from an earlier case.
// A database can be sound only where it was found: with sql false, isSQL_Sound is false even
// though sound defaults to true.
void setFlags(bool app, bool support, bool sql, bool images, bool full, bool sound = true) {
  FilesCorrectLocation::isAppCorrectLoc = app;
  FilesCorrectLocation::isSupportCorrectLoc = support;
  FilesCorrectLocation::isSQL_CorrectLoc = sql;
  FilesCorrectLocation::isSQL_Sound = sql && sound;
  FilesCorrectLocation::isImagesCorrectLoc = images;
  FilesCorrectLocation::isImagesFolderFull = full;
}
}  // namespace

// One state of the checks and the window it must give. The circumstance tells what Locate is for:
// 1 the database, 2 the image folder, 3 a better image folder, 0 nothing, and then the button is
// hidden.
struct RowCase {
  bool flags[6];  // application, support folder, database, image folder, full, database sound
  const char* title;
  qint64 circumstance;
  const char* button;  // empty: hidden
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const RowCase& c, std::ostream* os) { *os << c.title; }

class SupportWindowRows : public StartupFixture, public testing::WithParamInterface<RowCase> {};

// Each row's flags may fail several checks at once, and the window must report the first. With the
// database, the image folder and its content all failing, for example, the title names
// ZorData.sqlite and the circumstance is 1, not 2 or 3.
TEST_P(SupportWindowRows, TheFirstFailedCheckWins) {
  const RowCase& c = GetParam();
  setFlags(c.flags[0], c.flags[1], c.flags[2], c.flags[3], c.flags[4], c.flags[5]);
  // Set beforehand so that finding it false below shows that making the window clears it.
  FilesCorrectLocation::quitApplication = true;
  winSupportFiles* w = winSupportFiles::instance();
  EXPECT_EQ(w->labTitle->text(), QString::fromUtf8(c.title));
  EXPECT_EQ(w->locationCirumstance, c.circumstance);
  EXPECT_EQ(w->pbLocateSomething->isHidden(), QString(c.button).isEmpty());
  if (!QString(c.button).isEmpty()) {
    EXPECT_EQ(w->pbLocateSomething->text(), QString::fromUtf8(c.button));
  }
  // The test button stays hidden in every row, whatever the flags.
  EXPECT_TRUE(w->pbTest->isHidden());
  EXPECT_FALSE(FilesCorrectLocation::quitApplication);
  EXPECT_EQ(w->windowTitle(), "Place Support Files");
  EXPECT_EQ(w->size(), QSize(1000, 450));
  // Three rows have circumstance 0, but only the one with every flag true has an empty page; a
  // misplaced application or a missing support folder still gets an explanation.
  EXPECT_EQ(w->htmlProblem->toPlainText().isEmpty(),
            c.circumstance == 0 && c.flags[1] && c.flags[0]);
  // The next row needs a window built from its own flags, and instance() would hand back this one.
  delete w;
}

// The rows clear one failure after another, in the order of the checks. The last stands apart: the
// database is in its place but not sound, and the image folder is missing too, so it also shows
// that an unreadable database comes before missing pictures, with the same circumstance as a
// missing one.
INSTANTIATE_TEST_SUITE_P(
    Startup, SupportWindowRows,
    testing::Values(
        RowCase{
            {false, false, false, false, false, false}, "DivEvazud not Correctly Located.", 0, ""},
        RowCase{
            {true, false, false, false, false, false}, "org.divevazud.DivEvazud Not Found", 0, ""},
        RowCase{{true, true, false, false, false, false},
                "ZorData.sqlite \u2022 Not Found In Expected Location",
                1,
                "Locate \u2022 ZorData.sqlite"},
        RowCase{{true, true, true, false, false, true},
                "Rar_Azodav \u2022 Not Found In Expected Location",
                2,
                "Locate \u2022 Rar_Azodav \u2022 Folder"},
        RowCase{{true, true, true, true, false, true},
                "Rar_Azodav Found In Correct Location but Lacks Some Content",
                3,
                "Locate better \u2022 Rar_Azodav \u2022 Folder"},
        RowCase{{true, true, true, true, true, true},
                "Support Files and the Application Need to be in the Correct Locations",
                0,
                ""},
        RowCase{{true, true, true, false, false, false},
                "ZorData.sqlite \u2022 Found but Cannot Be Read",
                1,
                "Locate \u2022 ZorData.sqlite"}),
    [](const testing::TestParamInfo<RowCase>& info) {
      // Indexes 0 to 5 become A to F, and 6 becomes Unreadable. GoogleTest needs names that are
      // unique and made of plain letters, digits or underscores, which the titles are not.
      return std::string(info.index == 6 ? "Unreadable"
                                         : std::string(1, static_cast<char>('A' + info.index)));
    });

using SupportWindow = StartupFixture;

TEST_F(SupportWindow, PageHeadAndBodyAreJoinedExactly) {
  const QString page = winSupportFiles::pageFor('C');
  const QStringList lines = page.split('\n');
  ASSERT_EQ(lines.size(), 41);
  EXPECT_EQ(lines[0], "<!DOCTYPE html>");
  EXPECT_EQ(lines[4], "\t<meta charset=\"utf-8\">");
  EXPECT_EQ(lines[6], "\t<title>A Basic HTML5 Template</title>");
  EXPECT_EQ(lines[10], "    zorv{");
  EXPECT_EQ(lines[11], "      font-weight: bold;");
  EXPECT_EQ(lines[14], "               }");
  EXPECT_EQ(lines[17], "      color: DodgerBlue; */");
  EXPECT_EQ(lines[35], "</style>");
  // The folder in the text is the fixture's support folder, so the page is filled in when asked
  // for, not fixed text.
  EXPECT_TRUE(lines[39].startsWith(
      "<body>The application comes with a file called <fyl>ZorData.sqlite</fyl>. For things to "
      "work properly, it must be placed in the <fld>" +
      support + "</fld> folder. The full path should be  <p> <fyl>"));
  EXPECT_TRUE(lines[39].contains(support + "/ZorData.sqlite</fyl></p><p>Currently this file"));
  EXPECT_TRUE(lines[39].endsWith("Click on the <ctrl>Locate</ctrl> button below.</p></body>"));
  EXPECT_EQ(lines[40], "</html>");
  EXPECT_EQ(lines.size(), 41);
}

// Both ways out destroy the window; only the flag tells the caller whether the user wants to quit
// or to have the folders checked again.
TEST_F(SupportWindow, QuitSetsTheFlagTheCloseBoxDoesNot) {
  setFlags(true, true, false, false, false);
  ui.onSupportWindow = {[](winSupportFiles* w) { w->pbQuit->click(); }};
  FilesCorrectLocation::DealWithProblems();
  EXPECT_TRUE(FilesCorrectLocation::quitApplication);
  EXPECT_FALSE(winSupportFiles::exists());
  // The flag is still true from the first round, so the false below also shows that the second
  // window cleared it.
  ui.onSupportWindow = {[](winSupportFiles* w) { w->close(); }};
  FilesCorrectLocation::DealWithProblems();
  EXPECT_FALSE(FilesCorrectLocation::quitApplication);
  EXPECT_FALSE(winSupportFiles::exists());
}

// Goes through the Locate button to the file chooser and back. The recorded request shows what was
// asked for, and the window must close without asking to quit or reporting an error.
TEST_F(SupportWindow, LocateWithACancelledChooserClosesAndMovesNothing) {
  QDir().mkpath(support);
  // The database is found and sound but the image folder is not, which is circumstance 2, so the
  // chooser must ask for a folder and not for a file.
  setFlags(true, true, true, false, false);
  // Starts true so that a handler that never ran, or a click that closed nothing, fails the check
  // below.
  bool visibleAfter = true;
  ui.onSupportWindow = {[&](winSupportFiles* w) {
    w->show();
    w->pbLocateSomething->click();
    visibleAfter = w->isVisible();
  }};
  FilesCorrectLocation::DealWithProblems();
  ASSERT_EQ(TestSupport::dialogs().requests.size(), 1);
  EXPECT_EQ(TestSupport::dialogs().requests[0].prompt, "Choose the Folder: Rar_Azodav");
  EXPECT_TRUE(TestSupport::dialogs().requests[0].chooseFolder);
  EXPECT_EQ(TestSupport::dialogs().requests[0].startFolder, SpecialFolders::desktop());
  EXPECT_FALSE(visibleAfter);
  EXPECT_FALSE(FilesCorrectLocation::quitApplication);
  // A cancel is the user's choice, not a failure to report.
  EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join("|").toStdString();
  EXPECT_TRUE(ui.reports.isEmpty()) << ui.reports.join("|").toStdString();
}

using RidSupportFiles = StartupFixture;

// The removal is pressed with appSupportFolder never set by the test. The window must say the
// folder is not found and disable its button, and a window made after a cancel must start with the
// button enabled again.
TEST_F(RidSupportFiles, UnsetFolderIsNotFoundAndDisablesTheButton) {
  winRidSupportFiles* w = winRidSupportFiles::instance();
  EXPECT_EQ(w, winRidSupportFiles::instance());
  EXPECT_EQ(w->size(), QSize(800, 550));
  w->pbOK->click();
  EXPECT_EQ(ui.messages, QStringList({"The folder, org.divevazud.DivEvazud is not found in the "
                                      "expected location."}));
  EXPECT_FALSE(w->pbOK->isEnabled());
  w->pbCancel_Action();
  // The window goes by a deferred delete, which waits for an event loop. None runs here, so the
  // pending deletes are sent by hand; until then exists() would still be true.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(winRidSupportFiles::exists());
  EXPECT_TRUE(winRidSupportFiles::instance()->pbOK->isEnabled());
  delete winRidSupportFiles::instance();
}

// Puts a link to a folder and a link to a file inside the atlas, both leading outside it. Removal
// must take the links themselves: following the first would delete precious.png along with the
// folder.
TEST_F(RidSupportFiles, RemovesTheFolderWithoutFollowingLinksAndQuits) {
  const QString outside = root + "/outside";
  writeFile(outside + "/precious.png", "keep");
  makeAtlas(support);
  QFile::link(outside, support + "/Rar_Azodav/Linked");
  QFile::link(outside + "/precious.png", support + "/Rar_Azodav/Series00/linked.png");
  // The window removes the folder that App names, so this must be set before the button is
  // pressed.
  App::instance()->appSupportFolder = support;
  winRidSupportFiles* w = winRidSupportFiles::instance();
  w->show();
  w->pbOK_Action();
  EXPECT_EQ(ui.messages,
            QStringList({"The folder, org.divevazud.DivEvazud is found and removed."}));
  EXPECT_FALSE(QFileInfo::exists(support));
  EXPECT_EQ(readFile(outside + "/precious.png"), "keep");
  EXPECT_FALSE(w->isVisible());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(winRidSupportFiles::exists());
}

// Names in Latin-1 inside a series folder go like any other.
TEST_F(RidSupportFiles, RemovesNamesThatAreNoUtf8) {
  // A removal that lists names as text and turns them back into bytes would miss these entries,
  // and the folders above them could then not be removed, being not empty.
  makeAtlas(support);
  const QByteArray series = QFile::encodeName(support + "/Rar_Azodav/Series00/");
  makeByName(series + "caf\xe9-notes.txt");
  // This folder's name is Latin-1 as well, so the walk must also go down through such a name to
  // reach the file made inside it next.
  ASSERT_EQ(::mkdir((series + "r\xe9sum\xe9").constData(), 0755), 0);
  makeByName(series +
             "r\xe9sum\xe9/p\xe9"
             "ch\xe9.png");
  App::instance()->appSupportFolder = support;
  winRidSupportFiles* w = winRidSupportFiles::instance();
  w->show();
  w->pbOK->click();
  EXPECT_EQ(ui.messages,
            QStringList({"The folder, org.divevazud.DivEvazud is found and removed."}));
  // Looked up by bytes, the way it was made, so that a name lost in conversion cannot pass for a
  // removed file.
  EXPECT_FALSE(existsByName(series + "caf\xe9-notes.txt"));
  EXPECT_FALSE(existsByName(QFile::encodeName(support)));
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// What cannot go is named, readably, beside its error number.
TEST_F(RidSupportFiles, AnItemThatCannotGoIsNamed) {
  // One file refuses to go while the others are really removed, so the folder stays. The message
  // must carry the error of that file and its path, and the window stays open with its button
  // disabled.
  makeAtlas(support);
  const QByteArray series = QFile::encodeName(support + "/Rar_Azodav/Series00/");
  makeByName(series + "caf\xe9-notes.txt");
  // Stands in for the system's removal and returns 0 or an error number. EACCES is 13 on Linux,
  // the code the message must show; the folders above the refused file then fail with ENOTEMPTY,
  // which must not replace it.
  FolderItem::setRemoveHook([](const QString& p) {
    if (p.endsWith("-notes.txt")) return EACCES;
    return QFileInfo(p).isDir() ? (QDir().rmdir(p) ? 0 : ENOTEMPTY) : (QFile::remove(p) ? 0 : EIO);
  });
  App::instance()->appSupportFolder = support;
  winRidSupportFiles* w = winRidSupportFiles::instance();
  w->show();
  w->pbOK->click();
  // Taken out before the first assertion that can end the test, so the hook cannot stay behind for
  // later tests.
  FolderItem::setRemoveHook(nullptr);
  ASSERT_EQ(ui.messages.size(), 1);
  const QString said = ui.messages[0];
  EXPECT_TRUE(
      said.startsWith("The folder, org.divevazud.DivEvazud is found but for some reason "
                      "could not be removed. Error Code: 13"))
      << said.toStdString();
  // The byte E9 appears as the four characters \xE9, which keeps the name readable where it cannot
  // be decoded.
  EXPECT_TRUE(said.contains(support + "/Rar_Azodav/Series00/caf\\xE9-notes.txt"))
      << said.toStdString();
  EXPECT_FALSE(w->pbOK->isEnabled());
  EXPECT_TRUE(w->isVisible());
  EXPECT_TRUE(existsByName(series + "caf\xe9-notes.txt"));
  delete w;
  ::unlink((series + "caf\xe9-notes.txt").constData());
}

// Before anything is deleted, the page names what the folder holds besides the database, the
// image folder and the settings memory: kept atlases first, names escaped and shown readably.
TEST_F(RidSupportFiles, ThePageNamesEveryOtherItemTheRemovalTakes) {
  makeAtlas(support, 2);
  writeFile(support + "/ZorMemory", "<memory/>");
  App::instance()->appSupportFolder = support;
  {
    // A move under way holds the folder's lock file: the viewer's, not the user's.
    const FolderLock moving(support);
    // Without the lock really held there would be no lock file, and its absence from the page
    // would prove nothing.
    ASSERT_TRUE(moving.held());
    winRidSupportFiles* w = winRidSupportFiles::instance();
    const QString page = w->html_Info->toPlainText();
    EXPECT_TRUE(page.contains("with its two files")) << page.toStdString();
    EXPECT_FALSE(page.contains("ZorMemory")) << page.toStdString();
    EXPECT_FALSE(page.contains(FolderLock::kFileName)) << page.toStdString();
    // The page is written when the window is made, so the window must go before more items are
    // added to the folder.
    delete w;
  }
  // The lock file a killed move left is not named either, and goes with the folder.
  writeFile(support + "/" + FolderLock::kFileName, "");
  const QString kept = "Replaced atlas 2024-05-01 10.00.00";
  writeFile(support + "/" + kept + "/Rar_Azodav/MyKnee/dd_MyKnee.xml", "my dots");
  writeFile(support + "/.Rar_Azodav.incoming/Series00/p001.png", "png");
  // Written into the page unescaped, <notes> would be taken for a tag and vanish from the text.
  writeFile(support + "/R&D <notes>.txt", "x");
  makeByName(QFile::encodeName(support + "/") + "caf\xe9-notes.txt");
  winRidSupportFiles* w = winRidSupportFiles::instance();
  const QString page = w->html_Info->toPlainText();
  for (const QString& name : {kept, QString(".Rar_Azodav.incoming"), QString("R&D <notes>.txt"),
                              QString("caf\\xE9-notes.txt")})
    EXPECT_TRUE(page.contains(name)) << name.toStdString() << "\n" << page.toStdString();
  EXPECT_FALSE(page.contains("ZorMemory")) << page.toStdString();
  EXPECT_FALSE(page.contains(FolderLock::kFileName)) << page.toStdString();
  // This wording belongs only to a folder with nothing else in it, as in the first half of the
  // test.
  EXPECT_FALSE(page.contains("with its two files")) << page.toStdString();
  // The four are the kept atlas, the .incoming folder, the R&D file and the Latin-1 file. The
  // settings memory and the lock file lie there too but are not counted.
  EXPECT_TRUE(page.contains("4 other items")) << page.toStdString();
  // Deleting stays one press.
  w->show();
  w->pbOK->click();
  EXPECT_EQ(ui.messages,
            QStringList({"The folder, org.divevazud.DivEvazud is found and removed."}));
  EXPECT_FALSE(QFileInfo::exists(support));
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Thousands of entries give a short page: the first few are named, then how many more.
TEST_F(RidSupportFiles, ThePageNamesAFewOfManyItemsAndCountsTheRest) {
  makeAtlas(support, 2);
  const int fillers = 5000;
  // The number is padded to five digits, giving A00000.txt to A04999.txt, so the first and last in
  // name order are known. All sort before the kept atlas, whose name starts with R; it can be
  // among the few named only because kept atlases go first.
  for (int i = 0; i < fillers; ++i)
    makeByName(QFile::encodeName(support + QString("/A%1.txt").arg(i, 5, 10, QChar('0'))));
  const QString kept = "Replaced atlas 2024-05-01 10.00.00";
  QDir().mkpath(support + "/" + kept);
  App::instance()->appSupportFolder = support;
  winRidSupportFiles* w = winRidSupportFiles::instance();
  const QString page = w->html_Info->toPlainText();
  EXPECT_TRUE(page.contains(kept)) << page.left(4000).toStdString();
  EXPECT_TRUE(page.contains("A00000.txt"));
  EXPECT_FALSE(page.contains("A04999.txt"));
  // The others are 5000 files and one kept atlas; less the kItemsNamed shown by name, the rest are
  // only counted. With a limit of 10, for example, the page would say 4991 more.
  const int more = fillers + 1 - winRidSupportFiles::kItemsNamed;
  EXPECT_TRUE(page.contains("and " + QString::number(more) + " more"))
      << page.left(4000).toStdString();
  // The names of the 5000 files alone would take 50,000 of these 65,536 characters, before any
  // markup.
  EXPECT_LT(w->html_Info->toHtml().size(), 64 * 1024);
  delete w;
}

// A name that would reverse how the rest of the page reads, or break its line, is shown with
// those characters escaped.
TEST_F(RidSupportFiles, ThePageEscapesDirectionAndControlCharactersInNames) {
  makeAtlas(support, 2);
  // These bytes are valid UTF-8 for U+202E, which turns the reading direction; the next name holds
  // U+0085, a line break. Both decode without error, so they must be escaped for what they are and
  // not because decoding fails.
  makeByName(QFile::encodeName(support + "/") + "notes\xe2\x80\xaegnp.exe");
  makeByName(QFile::encodeName(support + "/") + "two\xc2\x85lines");
  App::instance()->appSupportFolder = support;
  winRidSupportFiles* w = winRidSupportFiles::instance();
  const QString page = w->html_Info->toPlainText();
  EXPECT_TRUE(page.contains("notes\\xE2\\x80\\xAEgnp.exe")) << page.toStdString();
  EXPECT_TRUE(page.contains("two\\xC2\\x85lines")) << page.toStdString();
  // The escaped form being there is not enough: the raw character must be gone as well.
  EXPECT_FALSE(page.contains(QChar(0x202E)));
  EXPECT_FALSE(page.contains(QChar(0x85)));
  delete w;
}

// One arrangement of home folder and data folder, with the two phrases the page must use for it.
// In the phrases {home} and {elsewhere} stand for folders known only when the test runs.
struct PlaceCase {
  const char* name;
  // HOME and XDG_DATA_HOME, from the test's home folder and a temporary folder elsewhere.
  std::function<QString(const QString&home, const QString&elsewhere)> home, dataHome;
  // What the page says of where the support folder is, and how to get there.
  const char* complete;
  const char* way;
};

void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.name; }

class RidSupportPlace : public StartupFixture, public testing::WithParamInterface<PlaceCase> {
 protected:
  // HOME belongs to the whole process, so it is put back before the fixture's own clean-up and
  // before any later test.
  void TearDown() override {
    qputenv("HOME", savedHome);
    StartupFixture::TearDown();
  }
  // Read while the fixture is constructed, before the test body changes HOME.
  QByteArray savedHome = qgetenv("HOME");
};

// The page leads to the support folder from the home folder only when it lies there; elsewhere
// it gives the whole path.
TEST_P(RidSupportPlace, ThePageSaysWhereTheSupportFolderIs) {
  const QString home = TestSupport::home();
  const QString elsewhere = root;
  // Made for every case, though only HomeThroughALink uses it as HOME.
  QFile::link(home, root + "/home-link");
  const QString dataHome = GetParam().dataHome(home, elsewhere);
  // Only the data folder is made, not the support folder in it: the page must name the place even
  // so.
  QDir().mkpath(dataHome);
  // Both variables must be set before instance(), since the page is written as the window is made.
  qputenv("HOME", QFile::encodeName(GetParam().home(home, elsewhere)));
  qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome));
  winRidSupportFiles* w = winRidSupportFiles::instance();
  const QString page = w->html_Info->toPlainText();
  delete w;
  if (dataHome.startsWith(home + "X")) QDir(dataHome).removeRecursively();
  const auto place = [&](const char* text) {
    return QString(text).replace("{home}", home).replace("{elsewhere}", elsewhere);
  };
  // The sentence is matched with its full stop, so a path that runs on past the expected one does
  // not pass.
  const QString complete = "Its complete path is " + place(GetParam().complete) + ".";
  const QString way = "In the file manager, " + place(GetParam().way) +
                      ", find the folder named org.divevazud.DivEvazud and take it to the Trash.";
  EXPECT_TRUE(page.contains(complete)) << complete.toStdString() << "\n" << page.toStdString();
  EXPECT_TRUE(page.contains(way)) << way.toStdString() << "\n" << page.toStdString();
}

const auto kHome = [](const QString& home, const QString&) { return home; };

// BesideHomeUnderALongerName guards against comparing paths as bare text: {home}X/share begins
// with the home path but does not lie in it. In HomeThroughALink, HOME is a link while the data
// folder is given by its real path, and the page must still see that one lies in the other. Ctrl+H
// is mentioned only where a folder on the way starts with a dot.
INSTANTIATE_TEST_SUITE_P(
    Startup, RidSupportPlace,
    testing::Values(
        PlaceCase{"UnderHome", kHome,
                  [](const QString& h, const QString&) { return h + "/.local/share"; },
                  "~/.local/share/org.divevazud.DivEvazud",
                  "open your home folder and press Ctrl+H to show the hidden folders; then go on "
                  "to .local/share"},
        PlaceCase{"Elsewhere", kHome, [](const QString&, const QString& e) { return e + "/data"; },
                  "{elsewhere}/data/org.divevazud.DivEvazud", "go to {elsewhere}/data"},
        PlaceCase{
            "ElsewhereHidden", kHome,
            [](const QString&, const QString& e) { return e + "/.data/share"; },
            "{elsewhere}/.data/share/org.divevazud.DivEvazud",
            "go to {elsewhere}/.data/share, pressing Ctrl+H to show the hidden folders on the way"},
        PlaceCase{"BesideHomeUnderALongerName", kHome,
                  [](const QString& h, const QString&) { return h + "X/share"; },
                  "{home}X/share/org.divevazud.DivEvazud", "go to {home}X/share"},
        PlaceCase{"HomeItself", kHome, [](const QString& h, const QString&) { return h; },
                  "~/org.divevazud.DivEvazud", "open your home folder"},
        PlaceCase{"HomeThroughALink",
                  [](const QString&, const QString& e) { return e + "/home-link"; },
                  [](const QString& h, const QString&) { return h + "/.local/share"; },
                  "~/.local/share/org.divevazud.DivEvazud",
                  "open your home folder and press Ctrl+H to show the hidden folders; then go on "
                  "to .local/share"}),
    [](const testing::TestParamInfo<PlaceCase>& info) { return std::string(info.param.name); });

TEST_F(RidSupportFiles, EscapeCancelsAndReturnPressesNothing) {
  makeAtlas(support);
  App::instance()->appSupportFolder = support;
  winRidSupportFiles* w = winRidSupportFiles::instance();
  w->show();
  // In a Qt dialog Return presses the default button, or an autoDefault one that has the focus.
  // Neither button may be either, so a stray Return cannot delete the folder.
  EXPECT_FALSE(w->pbOK->isDefault() || w->pbOK->autoDefault());
  EXPECT_FALSE(w->pbCancel->isDefault() || w->pbCancel->autoDefault());
  QShortcut* escape = nullptr;
  for (QShortcut* s : w->findChildren<QShortcut*>())
    if (s->key() == QKeySequence(Qt::Key_Escape)) escape = s;
  ASSERT_NE(escape, nullptr);
  // The signal is sent directly, as a real key press would need the window to be active.
  Q_EMIT escape->activated();
  EXPECT_FALSE(w->isVisible());
  EXPECT_TRUE(QFileInfo::exists(support));
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(winRidSupportFiles::exists());
}

// Tab in the two support-file windows follows their design order; the title label and the
// picture take no focus.
TEST_F(SupportWindow, TabFollowsTheDesignOrderInBothSupportWindows) {
  winSupportFiles* place = winSupportFiles::instance();
  // Hidden buttons are left out of the tab order, so both optional ones are shown to have their
  // places checked.
  place->pbTest->show();
  place->pbLocateSomething->show();
  winRidSupportFiles* rid = winRidSupportFiles::instance();
  // Each list is the expected order of one window. The walk starts at its first widget and must
  // visit exactly these, so an extra stop fails as well as a wrong order.
  const QList<QList<QWidget*>> windows = {
      {place->pbQuit, place->pbTest, place->pbLocateSomething, place->htmlProblem},
      {rid->pbCancel, rid->pbOK, rid->html_Info}};
  for (const QList<QWidget*>& stops : windows) {
    const QList<QWidget*> visited = TestSupport::tabCycle(stops.first());
    EXPECT_EQ(visited, stops) << TestSupport::names(visited).join(" ").toStdString();
    // Deletes the whole window through one of its widgets, so no instance is left for the next
    // test.
    delete stops.first()->window();
  }
}

struct PictureSize {
  // The picture's own accessor function, called twice for each entry to see that both calls give
  // the same object.
  std::shared_ptr<QImage> (*accessor)();
  int width, height;
};

TEST(BuiltInPictures, AllNineAtTheirSizesAndEachTheSameObject) {
  BuiltInPictures::setLoader(nullptr);
  const PictureSize sizes[] = {{rCCW, 29, 29},
                               {rCW, 29, 29},
                               {rSS, 29, 29},
                               {rHMir, 29, 29},
                               {AnatomyFilter, 238, 638},
                               {SkeletonRodev320, 320, 320},
                               {SetupDivEvazud380, 380, 394},
                               {FaceBlueShaped, 246, 172},
                               {DivEvazud64, 64, 64}};
  for (const PictureSize& s : sizes) {
    auto first = s.accessor();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->size(), QSize(s.width, s.height));
    EXPECT_EQ(first.get(), s.accessor().get());
  }
  // The turn icons are mirror images of each other, not the same picture.
  const QImage mirrored = rCCW()->mirrored(true, false);
  // Counts the pixels whose opacity differs clearly, by more than 96 of 255, once one icon is
  // mirrored. Up to 19 of the 841 pixels may differ, which leaves room for smoothed edges.
  int far = 0;
  for (int y = 0; y < 29; ++y)
    for (int x = 0; x < 29; ++x)
      if (std::abs(qAlpha(mirrored.pixel(x, y)) - qAlpha(rCW()->pixel(x, y))) > 96) ++far;
  EXPECT_LT(far, 20);
  EXPECT_NE(*rCCW(), *rCW());
  EXPECT_NE(*rSS(), *rHMir());
}

// A failed load must not be remembered, while a successful one must. Two calls find nothing and
// the third loads, which makes three calls of the loader; the fourth gets the same object without
// asking it again.
TEST(BuiltInPictures, AMissingPictureIsTriedAgainOnEveryCall) {
  int calls = 0;
  bool present = false;
  // Where an earlier test in the same process has already loaded this picture, setting a loader
  // must also drop it, or the first call below would not be null.
  BuiltInPictures::setLoader([&](const QString& name) {
    ++calls;
    EXPECT_EQ(name, "FaceBlueShaped.png");
    return present ? QImage(246, 172, QImage::Format_ARGB32) : QImage();
  });
  EXPECT_EQ(FaceBlueShaped(), nullptr);
  EXPECT_EQ(FaceBlueShaped(), nullptr);
  present = true;
  auto loaded = FaceBlueShaped();
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(FaceBlueShaped().get(), loaded.get());
  EXPECT_EQ(calls, 3);
  // The loader refers to this test's local variables, so it must not outlive them.
  BuiltInPictures::setLoader(nullptr);
}

TEST(BuiltInPictures, BodyFigureFollowsThePositionRows) {
  BuiltInPictures::setLoader(nullptr);
  auto figure = AnatomyFilter();
  ASSERT_NE(figure, nullptr);
  // A point counts as part of the figure when it is darker than near-white. The points below tie
  // the drawing to the position rows, so a picture shifted or scaled within the same size is
  // noticed.
  auto skin = [&](int x, int y) { return qGray(figure->pixel(x, y)) < 245; };
  EXPECT_TRUE(skin(93, 40));     // the head, between positions 0 and 10
  EXPECT_FALSE(skin(93, 2));     // above the top of the head
  EXPECT_TRUE(skin(75, 560));    // a leg near position 100
  EXPECT_TRUE(skin(214, 200));   // the arm column, between the shoulder and the elbow
  EXPECT_FALSE(skin(214, 395));  // below the fingertips
}

// A picture folder that lacks series is found in the support folder as it is on this system, the
// folder the other rows name too.
TEST_F(SupportWindow, APictureFolderThatLacksContentIsNamedWhereItIs) {
  // A few folders, none of a series the database lists.
  makeDatabase(support + "/ZorData.sqlite", seriesNames(32));
  // The image folder exists and is not empty, but its one folder is none of the 32 series in the
  // database, so the check that fails is the one for content.
  writeFile(support + "/Rar_Azodav/Other/p001.png", "png");
  QString page;
  ui.onSupportWindow = {[&](winSupportFiles* w) {
    // The text is copied while the window is open, because it is gone once Event_Open returns.
    page = w->htmlProblem->toPlainText();
    w->pbQuit->click();
  }};
  EXPECT_FALSE(App::instance()->Event_Open().completed);
  ASSERT_EQ(ui.titles,
            QStringList({"Rar_Azodav Found In Correct Location but Lacks Some Content"}));
  EXPECT_TRUE(page.contains(root + "/data/" + SpecialFolders::kAppIdentifier))
      << page.toStdString();
  EXPECT_FALSE(page.contains("Application Support")) << page.toStdString();
}
