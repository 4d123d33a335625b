/*
 * Runs App::instance()->Event_Open() against real files laid out in a support folder and an
 * application folder, then checks its result, the windows and messages shown, and where the files
 * ended up. A test lays out its files first, queues in ui.onSupportWindow what is to be done to
 * the support-files window, one entry per showing, and puts into TestSupport::dialogs().answer the
 * path that Locate's chooser will return. All of this must stand before Event_Open is called,
 * because the handlers run inside that call. The App instance, the chooser's answer and the
 * MoveSteps hook outlive a single start-up, so tests that start up repeatedly or change these set
 * them back themselves.
 */
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QRegularExpression>
#include <QSqlQuery>

#include "StartupFixture.h"
#include "atlasmove/SupportMove.h"
#include "common/ErrorHandling.h"

namespace {
// Quit ends start-up at the first window, so as the last entry of a queue it stops the round of
// checks that follows a Locate that moved nothing.
void pressQuit(winSupportFiles* w) { w->pbQuit->click(); }
// Closing is not quitting: after the first close start-up checks again and shows the window once
// more, as the test of a first start with nothing expects.
void closeBox(winSupportFiles* w) { w->close(); }

}  // namespace

// Adds to the common fixture the start-up that tests of an unreadable database share, so that they
// hold it to the same title, exit code and Locate button.
class OpenEvent : public StartupFixture {
 protected:
  // Starts up, reads the support-files window's page and Locate's caption and quits there;
  // the window must be the one of a database that cannot be read, offering Locate.
  void startUpToUnreadableDatabase(QString* page, QString* caption = nullptr) {
    // The texts are copied inside the handler because the window does not outlast Event_Open. The
    // lambda captures the parameters by reference, so it is good only for the start-up made in
    // this function.
    ui.onSupportWindow = {[&](winSupportFiles* w) {
      *page = w->htmlProblem->toPlainText();
      // The caption is optional: a caller interested in the page alone passes no second argument.
      if (caption) *caption = w->pbLocateSomething->text();
      w->pbQuit->click();
    }};
    const App::OpenResult r = App::instance()->Event_Open();
    // Leaving by Quit is an ordinary end, so start-up is not completed and yet the exit code is 0.
    EXPECT_FALSE(r.completed);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(ui.titles, QStringList({winSupportFiles::kUnreadableTitle}));
    // The whole list is compared, so a second showing of the window would fail here as surely as a
    // hidden Locate button.
    EXPECT_EQ(ui.locateShown, QList<bool>({true}));
  }
};

// With nothing in the support folder beforehand, the pair must turn up there and be gone from
// beside the application, which tells a move from a copy.
TEST_F(OpenEvent, FreshDeliveryBesideTheApplicationIsMovedIn) {
  makeAtlas(appFolder);
  const App::OpenResult r = App::instance()->Event_Open();
  EXPECT_TRUE(r.completed);
  EXPECT_TRUE(ui.shownWindows.isEmpty());
  EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join("|").toStdString();
  EXPECT_TRUE(QFileInfo(support + "/ZorData.sqlite").isFile());
  EXPECT_EQ(QDir(support + "/Rar_Azodav").entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 32);
  EXPECT_FALSE(QFileInfo::exists(appFolder + "/ZorData.sqlite"));
  EXPECT_FALSE(QFileInfo::exists(appFolder + "/Rar_Azodav"));
  EXPECT_EQ(App::instance()->appSupportFolder, support);
  ASSERT_TRUE(App::instance()->sqlDB.isOpen());
  // Asking through the application's own connection shows that sqlDB was opened on the database
  // that was moved in, not merely that some file lies there.
  QSqlQuery q(App::instance()->sqlDB);
  // A query stands before its first row after exec(), so next() has to succeed before value(0)
  // holds anything.
  ASSERT_TRUE(q.exec("SELECT u48 FROM Universal WHERE uID = 1") && q.next());
  EXPECT_EQ(q.value(0).toString(), "Biceps brachii");
}

TEST_F(OpenEvent, AtlasAlreadyInPlaceStartsAtOnce) {
  makeAtlas(support);
  makeMemory(2);
  // Taken before start-up, so that the last check can show the settings were read (language 2)
  // without the file being written again.
  const QByteArray memory = readFile(support + "/ZorMemory");
  const App::OpenResult r = App::instance()->Event_Open();
  EXPECT_TRUE(r.completed);
  EXPECT_TRUE(ui.shownWindows.isEmpty());
  EXPECT_TRUE(ui.messages.isEmpty());
  EXPECT_TRUE(App::instance()->sqlDB.isOpen());
  EXPECT_EQ(App::instance()->recentMemory->languageChosen, 2);
  EXPECT_EQ(readFile(support + "/ZorMemory"), memory);
}

// Both folders hold a whole atlas here; the settings memory belongs to the user and not to the
// atlas, so it must come through the exchange byte for byte.
TEST_F(OpenEvent, NewDeliveryReplacesTheOldPairAndKeepsTheSettingsMemory) {
  makeAtlas(support);
  makeMemory(3);
  const QByteArray memory = readFile(support + "/ZorMemory");
  // old.png exists only in the old folder and new.png only in the delivered one, both under
  // Series00. Had the two folders been merged instead of exchanged, old.png would still be found
  // in the support folder.
  writeFile(support + "/Rar_Azodav/Series00/old.png", "old");
  makeAtlas(appFolder);
  writeFile(appFolder + "/Rar_Azodav/Series00/new.png", "new");
  EXPECT_TRUE(App::instance()->Event_Open().completed);
  EXPECT_TRUE(QFileInfo::exists(support + "/Rar_Azodav/Series00/new.png"));
  EXPECT_FALSE(QFileInfo::exists(support + "/Rar_Azodav/Series00/old.png"));
  EXPECT_EQ(readFile(support + "/ZorMemory"), memory);
  EXPECT_FALSE(QFileInfo::exists(appFolder + "/Rar_Azodav"));
  // The replaced pair is kept aside under a date stamp, and the user is told where; no staging
  // copies are left behind.
  QStringList entries =
      QDir(support).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
  // Matches the fixed words, four digits and a hyphen, so the test does not depend on the day it
  // runs.
  const QStringList aside = entries.filter(QRegularExpression("^Replaced atlas \\d{4}-"));
  // A fatal check, since aside[0] below would be out of range on an empty list.
  ASSERT_EQ(aside.size(), 1) << entries.join("|").toStdString();
  entries.removeAll(aside[0]);
  // With the kept folder taken out, these three names must be all that is left. The listing
  // included hidden entries, so a forgotten staging copy would show up as a fourth. QDir sorts by
  // name, which gives the order expected here.
  EXPECT_EQ(entries, QStringList({"Rar_Azodav", "ZorData.sqlite", "ZorMemory"}));
  const QString kept = support + "/" + aside[0];
  EXPECT_EQ(readFile(kept + "/Rar_Azodav/Series00/old.png"), "old");
  EXPECT_TRUE(QFileInfo(kept + "/ZorData.sqlite").isFile());
  ASSERT_EQ(ui.messages.size(), 1);
  // The path closes this message with no full stop after it, unlike the message Locate gives for a
  // replaced item.
  EXPECT_TRUE(ui.messages[0].endsWith(kept)) << ui.messages[0].toStdString();
}

// A delivery that is no atlas is left where it is, and the atlas in use stays whole.
TEST_F(OpenEvent, ABadDeliveryIsNotTakenIn) {
  // The cases put something under both names, ZorData.sqlite and Rar_Azodav. With one of them
  // absent, start-up would stop at the half-delivery message and never come to judge the contents.
  const struct {
    const char* name;
    std::function<void(const QString& app, const QString& root)> make;
    // Only the -wal case sets this; the others leave the default and skip the check that uses it.
    const char* named = "";  // an item below the application folder the message names
  } cases[] = {
      {"random bytes",
       [](const QString& app, const QString&) {
         // An SQLite file begins with a fixed header text, which 8192 equal bytes cannot contain.
         writeFile(app + "/ZorData.sqlite", QByteArray(8192, '\x5a'));
         makeImages(app + "/Rar_Azodav", 32);
       }},
      {"linked database",
       [](const QString& app, const QString& root) {
         makeDatabase(root + "/far/ZorData.sqlite");
         // QFile::link takes the target first and the name of the link second. The real file lies
         // outside the application folder, so moving the entry would move only the link.
         QFile::link(root + "/far/ZorData.sqlite", app + "/ZorData.sqlite");
         makeImages(app + "/Rar_Azodav", 32);
       }},
      {"empty images folder",
       [](const QString& app, const QString&) {
         makeDatabase(app + "/ZorData.sqlite");
         QDir().mkpath(app + "/Rar_Azodav");
       }},
      {"images a plain file",
       [](const QString& app, const QString&) {
         makeDatabase(app + "/ZorData.sqlite");
         writeFile(app + "/Rar_Azodav", "a file");
       }},
      {"images a link that dangles once moved",
       [](const QString& app, const QString& root) {
         makeDatabase(app + "/ZorData.sqlite", seriesNames(32));
         makeImages(root + "/far/Rar_Azodav", 32);
         // A relative target is resolved from the folder that holds the link, so the same text
         // leads to another place once the link lies in the support folder.
         QFile::link("../far/Rar_Azodav", app + "/Rar_Azodav");
       }},
      {"tables without the columns the viewer reads",
       [](const QString& app, const QString&) {
         QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "malformed");
         db.setDatabaseName(app + "/ZorData.sqlite");
         // A failed ASSERT returns from this lambda only; the loop below still goes on to start up
         // and check the case.
         ASSERT_TRUE(db.open());
         QSqlQuery q(db);
         // Both table names are right and only the columns are wrong, so a check that stopped at
         // the names would let this database in.
         ASSERT_TRUE(q.exec("create table FolderInfo(a)"));
         ASSERT_TRUE(q.exec("create table Universal(b)"));
         q.finish();
         db.close();
         // QSqlDatabase::removeDatabase warns that the connection is still in use while a handle
         // to it is alive, so the handle is emptied first. The finish() above has released the
         // statement before close().
         db = QSqlDatabase();
         QSqlDatabase::removeDatabase("malformed");
         makeImages(app + "/Rar_Azodav", 32);
       }},
      {"a database listing none of the delivered series",
       [](const QString& app, const QString&) {
         // Database and pictures are each well formed here, but they do not belong together: the
         // one listed name matches none of the 32 folders.
         makeDatabase(app + "/ZorData.sqlite", {"Elsewhere"});
         makeImages(app + "/Rar_Azodav", 32);
       }},
      {"an image folder without one of the series its database lists",
       [](const QString& app, const QString&) {
         // 33 names are listed against 32 folders, so a single missing series is enough for a
         // refusal.
         makeDatabase(app + "/ZorData.sqlite", seriesNames(33));
         makeImages(app + "/Rar_Azodav", 32);
       }},
      {"Universal a view over the real table",
       [](const QString& app, const QString&) {
         makeAtlas(app);
         // Starts from a whole atlas and changes one thing, so the refusal can only come from that
         // change.
         universalAView(app + "/ZorData.sqlite");
       }},
      {"the table Universal named universal",
       [](const QString& app, const QString&) {
         makeAtlas(app);
         universalInSmallLetters(app + "/ZorData.sqlite");
       }},
      {"a database whose -wal holds changes not yet merged into it",
       [](const QString& app, const QString&) {
         // The rows in the main file alone are out of date while the -wal beside it holds later
         // changes, so the delivery cannot be judged by ZorData.sqlite on its own.
         makeDatabaseWithUnmergedWal(app + "/ZorData.sqlite", seriesNames(32));
         makeImages(app + "/Rar_Azodav", 32);
       },
       "/ZorData.sqlite-wal"},
  };
  // One atlas in use serves all the cases. It is laid out once and must come through the whole
  // loop unchanged.
  makeAtlas(support);
  // A picture and an edited XML file that no delivery contains; their survival shows the folder
  // was neither replaced nor filled again from elsewhere.
  writeFile(support + "/Rar_Azodav/Series00/mine.png", "mine");
  writeFile(support + "/Rar_Azodav/Series00/dd_Series00.xml", "edited");
  const QByteArray database = readFile(support + "/ZorData.sqlite");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases write to the same two places. Left in place, the files of one case would mix with
    // the next, and a link could not be made where a file of that name still stands.
    QDir(appFolder).removeRecursively();
    QDir(root + "/far").removeRecursively();
    QDir().mkpath(appFolder);
    c.make(appFolder, root);
    ui.clear();
    const App::OpenResult r = App::instance()->Event_Open();
    // A refused delivery does not hold up start-up: the atlas already in the support folder is
    // opened all the same.
    EXPECT_TRUE(r.completed);
    ASSERT_EQ(ui.messages.size(), 1) << ui.messages.join("|").toStdString();
    EXPECT_TRUE(
        ui.messages[0].startsWith("The atlas delivered beside the application was not "
                                  "taken in"))
        << ui.messages[0].toStdString();
    EXPECT_TRUE(ui.messages[0].endsWith(" The atlas in use stays as it is."));
    // True only for the case that names an item. There the message has to give its full path, and
    // the file must still lie beside the application.
    if (*c.named) {
      EXPECT_TRUE(ui.messages[0].contains(appFolder + c.named)) << ui.messages[0].toStdString();
      EXPECT_TRUE(QFileInfo(appFolder + c.named).isFile());
    }
    EXPECT_EQ(ui.shownWindows.size(), 0);
    EXPECT_EQ(readFile(support + "/ZorData.sqlite"), database);
    EXPECT_EQ(readFile(support + "/Rar_Azodav/Series00/mine.png"), "mine");
    EXPECT_EQ(readFile(support + "/Rar_Azodav/Series00/dd_Series00.xml"), "edited");
    // QFileInfo::exists follows links and is false for one whose target is gone, so isSymLink is
    // asked as well to count the link itself as still there.
    EXPECT_TRUE(QFileInfo::exists(appFolder + "/ZorData.sqlite") ||
                QFileInfo(appFolder + "/ZorData.sqlite").isSymLink());
    // The same App instance starts up again in the next round, so its connection is closed first.
    // A handle that was never given a driver is not valid and has nothing to close.
    if (App::instance()->sqlDB.isValid()) App::instance()->sqlDB.close();
  }
}

// The counterpart of the test above with the support folder empty: the message must end after the
// reason, without the sentence on the atlas in use.
TEST_F(OpenEvent, ARefusedDeliveryWithNoAtlasInUseSpeaksOfNone) {
  writeFile(appFolder + "/ZorData.sqlite", QByteArray(8192, '\x5a'));
  makeImages(appFolder + "/Rar_Azodav", 32);
  ui.onSupportWindow = {pressQuit};
  EXPECT_FALSE(App::instance()->Event_Open().completed);
  ASSERT_EQ(ui.messages.size(), 1);
  EXPECT_EQ(ui.messages[0],
            "The atlas delivered beside the application was not taken in: " + appFolder +
                "/ZorData.sqlite is not an SQLite database that can "
                "be read.");
  // The rejected file was not moved, so the window speaks of a missing database and not of an
  // unreadable one.
  EXPECT_EQ(ui.titles, QStringList({"ZorData.sqlite \u2022 Not Found In Expected Location"}));
}

// A database in place that cannot be read offers the way a missing one does, names it, and
// says why.
TEST_F(OpenEvent, ADatabaseThatCannotBeReadOffersLocateAndKeepsEveryFile) {
  const struct {
    const char* name;
    std::function<void(const QString& path)> make;
    // A QString and not a plain literal, because the text for the dangling link is put together
    // from root at run time.
    QString why;  // what the page says of the file after its path
  } cases[] = {
      {"random bytes", [](const QString& path) { writeFile(path, QByteArray(4096, 'x')); },
       "is not an SQLite database that can be read"},
      {"the first 100 bytes of an atlas database",
       [this](const QString& path) {
         makeDatabase(root + "/whole/ZorData.sqlite", seriesNames(32));
         // The SQLite format opens with a header of 100 bytes, so the cut file begins like a real
         // database but its first page is incomplete. A check of the opening bytes alone would
         // accept it.
         writeFile(path, readFile(root + "/whole/ZorData.sqlite").left(100));
       },
       "is not an SQLite database that can be read"},
      {"a folder of that name", [](const QString& path) { QDir().mkpath(path); },
       "is a folder, not a file"},
      {"a link to nothing",
       [this](const QString& path) {
         QDir().mkpath(QFileInfo(path).absolutePath());
         // A symbolic link can be made to a target that does not exist. The page must then name
         // the target, not only the link.
         ASSERT_TRUE(QFile::link(root + "/gone.sqlite", path));
       },
       "is a link to " + root + "/gone.sqlite, which does not exist"},
      {"a FIFO",
       [](const QString& path) {
         QDir().mkpath(QFileInfo(path).absolutePath());
         // mkfifo is a system call and takes the name in the file system's own encoding, hence
         // encodeName.
         ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
       },
       "is a FIFO, not a regular file"},
      {"a link to a system file",
       [](const QString& path) {
         QDir().mkpath(QFileInfo(path).absolutePath());
         // QFileInfo::isFile follows the link, so this case counts as regular below and the bytes
         // read through the link are compared as well.
         ASSERT_TRUE(QFile::link("/etc/passwd", path));
       },
       "is not an SQLite database that can be read"},
      {"an atlas database without its table ProvidePerson",
       [](const QString& path) {
         makeDatabase(path, seriesNames(32));
         alter(path, {"DROP TABLE ProvidePerson"});
       },
       "lacks the table ProvidePerson"},
      {"an atlas database whose Universal table was made again as (x TEXT)",
       [](const QString& path) {
         makeDatabase(path, seriesNames(32));
         stripUniversal(path);
       },
       "has no column uID in its table Universal"},
      {"an atlas database with Universal a view over the real table",
       [](const QString& path) {
         makeDatabase(path, seriesNames(32));
         // SQLite answers a SELECT on a view just as on a table, so a trial query would not tell
         // the two apart.
         universalAView(path);
       },
       "has Universal as a view, not a table"},
      {"an atlas database with its table Universal named universal",
       [](const QString& path) {
         makeDatabase(path, seriesNames(32));
         // SQLite matches table names without regard to case, so queries for Universal would still
         // work here. The refusal therefore has to rest on the name as it is stored.
         universalInSmallLetters(path);
       },
       "names its table universal, not Universal"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QDir(support).removeRecursively();
    // A full set of 32 series keeps the picture folder out of the question, so that only the
    // database decides which window is shown.
    makeImages(support + "/Rar_Azodav", 32);
    writeFile(support + "/ZorMemory", "<memory/>");
    const QString database = support + "/ZorData.sqlite";
    c.make(database);
    // A FIFO is never opened: that would wait for a writer.
    const bool regular = QFileInfo(database).isFile();
    // Taken before start-up for the comparison at the end; for the folder, the FIFO and the
    // dangling link it stays empty and is not compared.
    const QByteArray bytes = regular ? readFile(database) : QByteArray();
    ui.clear();
    // The helper compares titles and locateShown as whole lists, so entries left from the case
    // before would make it fail.
    ui.titles.clear();
    ui.locateShown.clear();
    QString page, caption;
    startUpToUnreadableDatabase(&page, &caption);
    EXPECT_EQ(caption, "Locate • ZorData.sqlite");
    // The path stands twice on the page: first in the general sentence, then on a line of its own
    // in front of the reason, for instance "<path> lacks the table ProvidePerson."
    EXPECT_TRUE(page.contains(database +
                              " is in its place, but it cannot be read as an anatomy database. It "
                              "may be damaged.\n" +
                              database + " " + c.why + ".\n"))
        << page.toStdString();
    // The page also has to name the application folder.
    EXPECT_TRUE(page.contains(appFolder)) << page.toStdString();
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join("|").toStdString();
    EXPECT_FALSE(App::instance()->sqlDB.isOpen());
    if (regular) {
      EXPECT_EQ(readFile(database), bytes);
    }
    EXPECT_EQ(readFile(support + "/ZorMemory"), "<memory/>");
    EXPECT_EQ(FilesCorrectLocation::entryCount(support + "/Rar_Azodav"), 32);
  }
}

// Covers the whole way from an unreadable database to a running application: Locate takes the new
// file in, the old one goes into a dated folder, and the check that follows finds nothing more to
// ask.
TEST_F(OpenEvent, LocatingASoundDatabaseKeepsTheDamagedOneAsideAndStarts) {
  makeDatabase(root + "/whole/ZorData.sqlite", seriesNames(32));
  const QByteArray damaged = readFile(root + "/whole/ZorData.sqlite").left(100);
  writeFile(support + "/ZorData.sqlite", damaged);
  makeImages(support + "/Rar_Azodav", 32);
  // Lists the same 32 series as the picture folder in place, so the located database fits the
  // pictures it will be used with.
  makeDatabase(root + "/Downloads/ZorData.sqlite", seriesNames(32));
  // Read beforehand, because taking the file in may remove it from Downloads.
  const QByteArray sound = readFile(root + "/Downloads/ZorData.sqlite");
  TestSupport::dialogs().answer = FolderItem(root + "/Downloads/ZorData.sqlite");
  ui.onSupportWindow = {[](winSupportFiles* w) { w->pbLocateSomething->click(); }};
  const App::OpenResult r = App::instance()->Event_Open();
  // The answer is shared by all tests; left set, it would be handed to the next chooser that
  // opens.
  TestSupport::dialogs().answer = FolderItem();
  EXPECT_TRUE(r.completed);
  // A single title shows that the window did not return after Locate.
  EXPECT_EQ(ui.titles, QStringList({winSupportFiles::kUnreadableTitle}));
  EXPECT_EQ(readFile(support + "/ZorData.sqlite"), sound);
  const QStringList aside =
      QDir(support).entryList({"Replaced atlas *"}, QDir::Dirs | QDir::NoDotAndDotDot);
  ASSERT_EQ(aside.size(), 1);
  const QString kept = support + "/" + aside[0];
  // Even a damaged file is the user's own, so it must be kept bit for bit and not thrown away.
  EXPECT_EQ(readFile(kept + "/ZorData.sqlite"), damaged);
  EXPECT_EQ(ui.messages, QStringList({"The replaced ZorData.sqlite was kept in " + kept + "."}));
}

// A Locate whose copy between file systems fails half-way leaves no partial copy behind; the
// chosen folder stays whole and the failure is told in words, naming what could not be read.
TEST_F(OpenEvent, ACopyBetweenFileSystemsThatFailsLeavesNoPartialCopy) {
  // A rename cannot cross file systems, so a folder under /dev/shm forces the copying way. Where
  // no folder can be made there, the test is skipped.
  QTemporaryDir other(QStringLiteral("/dev/shm/divevazud-test-XXXXXX"));
  if (!other.isValid()) GTEST_SKIP() << "no second file system";
  makeDatabase(support + "/ZorData.sqlite", seriesNames(32));
  const QString chosen = other.path() + "/Rar_Azodav";
  makeImages(chosen, 32);
  const QString locked = chosen + "/Series05/thumbs";
  // Written while the folder is still open; after the chmod to 0 below it can be neither listed
  // nor entered.
  writeFile(locked + "/t001.png", "thumb");
  ASSERT_EQ(::chmod(QFile::encodeName(locked).constData(), 0), 0);
  TestSupport::dialogs().answer = FolderItem(chosen);
  // Two entries, as the failed Locate leads to a second check and a second window, which Quit then
  // ends.
  ui.onSupportWindow = {[](winSupportFiles* w) { w->pbLocateSomething->click(); }, pressQuit};
  App::OpenResult r{};
  // Root is not held back by permission bits and would copy the locked folder without an error, so
  // the start-up has to run as an ordinary user.
  const bool ran = openEventAsOrdinaryUser({root, other.path()}, &r);
  ::chmod(QFile::encodeName(locked).constData(), 0700);
  // Mode and answer are both put back before the skip and the checks, which can leave the test
  // early. A folder of mode 0 could not be read below, nor emptied when the temporary folder is
  // removed.
  TestSupport::dialogs().answer = FolderItem();
  if (!ran) GTEST_SKIP() << "cannot run as an ordinary user";
  EXPECT_FALSE(r.completed);
  EXPECT_TRUE(ui.reports.isEmpty()) << ui.reports.join("|").toStdString();
  // value(0) gives an empty string when no message matches, so a missing message shows as a plain
  // mismatch instead of reading past the end of the list.
  EXPECT_EQ(ui.messages.filter("Copying").value(0).toStdString(),
            ("Copying " + chosen + " failed: " + locked + " cannot be read: Permission denied.")
                .toStdString());
  EXPECT_EQ(QDir(support).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                    QDir::NoDotAndDotDot),
            QStringList({"ZorData.sqlite"}));
  // The failure came inside Series05, so both a count of all the series and a look into the last
  // one, Series31, are needed to show that the source was not partly removed.
  EXPECT_EQ(FilesCorrectLocation::entryCount(chosen), 32);
  EXPECT_EQ(readFile(chosen + "/Series31/p001.png"), "png");
  EXPECT_EQ(readFile(locked + "/t001.png"), "thumb");
}

// A picture folder on read-only media (folders nobody may write) is copied between file systems
// all the same, and the copy is the user's own to fill and remove.
TEST_F(OpenEvent, APictureFolderOnReadOnlyMediaIsCopiedWhole) {
  QTemporaryDir other(QStringLiteral("/dev/shm/divevazud-test-XXXXXX"));
  if (!other.isValid()) GTEST_SKIP() << "no second file system";
  makeDatabase(support + "/ZorData.sqlite", seriesNames(32));
  const QString chosen = other.path() + "/Rar_Azodav";
  makeImages(chosen, 32);
  // One series folder and the picture folder itself are made read-only, mode 0555: they can be
  // listed and entered, but nothing in them can be added or removed.
  const QString readOnly = chosen + "/Series05";
  for (const QString& folder : {readOnly, chosen})
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0555), 0);
  TestSupport::dialogs().answer = FolderItem(chosen);
  // One entry is enough, since this Locate succeeds and the window does not come back.
  ui.onSupportWindow = {[](winSupportFiles* w) { w->pbLocateSomething->click(); }};
  App::OpenResult r{};
  const bool ran = openEventAsOrdinaryUser({root, other.path()}, &r);
  // Write permission is given back so that the temporary folder can be removed at the end, also
  // when the test is skipped.
  for (const QString& folder : {chosen, readOnly})
    ::chmod(QFile::encodeName(folder).constData(), 0755);
  TestSupport::dialogs().answer = FolderItem();
  if (!ran) GTEST_SKIP() << "cannot run as an ordinary user";
  // Start-up counts as completed although the original could not be taken away; what matters is
  // that the copy is whole.
  EXPECT_TRUE(r.completed);
  EXPECT_TRUE(ui.reports.isEmpty()) << ui.reports.join("|").toStdString();
  const QString copy = support + "/Rar_Azodav";
  EXPECT_EQ(FilesCorrectLocation::entryCount(copy), 32);
  EXPECT_EQ(readFile(copy + "/Series05/p001.png"), "png");
  // If the copy took over mode 0555 from the original, the user could neither add pictures to
  // Series05 nor delete it.
  EXPECT_TRUE(QFileInfo(copy + "/Series05").permissions().testFlag(QFileDevice::WriteOwner));
  // The original, which could not be removed, is as it was.
  EXPECT_EQ(FilesCorrectLocation::entryCount(chosen), 32);
}

// A located picture folder on another disk that gains a file after its copy was checked keeps
// that file, and the user is told why the folder stayed.
TEST_F(OpenEvent, ALocatedFolderThatChangesDuringItsCopyKeepsWhatWasNotCopied) {
  QTemporaryDir other(QStringLiteral("/dev/shm/divevazud-test-XXXXXX"));
  if (!other.isValid()) GTEST_SKIP() << "no second file system";
  makeDatabase(support + "/ZorData.sqlite", seriesNames(32));
  const QString chosen = other.path() + "/Rar_Azodav";
  makeImages(chosen, 32);
  // The hook is called with the name of the step. "check " has six characters, so mid(6) of "check
  // /a/Rar_Azodav" is "/a/Rar_Azodav", the folder being copied. It returns 0 in both branches and
  // so only slips in the late file.
  MoveSteps::setHook([](const QString& step) {
    if (!step.startsWith("check ")) return 0;
    writeFile(step.mid(6) + "/Series03/p002.png", "written late");
    return 0;
  });
  TestSupport::dialogs().answer = FolderItem(chosen);
  ui.onSupportWindow = {[](winSupportFiles* w) { w->pbLocateSomething->click(); }};
  const App::OpenResult r = App::instance()->Event_Open();
  TestSupport::dialogs().answer = FolderItem();
  // The hook is global and would go on writing files during the moves of later tests, so it is
  // taken out before the checks.
  MoveSteps::setHook(nullptr);
  EXPECT_TRUE(r.completed);
  EXPECT_EQ(ui.messages,
            QStringList({"The copy of " + chosen + " is in the support folder, but " + chosen +
                         " was left because it changed during the move. What was added or "
                         "changed after the copy was checked, such as " +
                         chosen + "/Series03/p002.png, is still there."}));
  EXPECT_EQ(FilesCorrectLocation::entryCount(support + "/Rar_Azodav"), 32);
  // The late file is missing from the copy, so the one under the chosen folder is the only one
  // there is. Removing the whole original would lose it.
  EXPECT_FALSE(QFileInfo::exists(support + "/Rar_Azodav/Series03/p002.png"));
  EXPECT_EQ(readFile(chosen + "/Series03/p002.png"), "written late");
  // What was copied went: only the folders that hold the new file stay.
  EXPECT_EQ(QDir(chosen).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList({"Series03"}));
  // p001.png was copied and is gone from here, while p002.png stays: what is removed is decided
  // file by file, not by folder.
  EXPECT_EQ(QDir(chosen + "/Series03").entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
            QStringList({"p002.png"}));
}

// One half of a delivery: true stands for the database without its pictures, false for the
// pictures without their database.
struct HalfDelivery {
  bool database;
  const char* message;
};

// GoogleTest finds this function by the type of its argument and uses it to print the parameter;
// without it a failure would show the raw bytes of the struct. It has to stay in the namespace of
// HalfDelivery to be found.
void PrintTo(const HalfDelivery& c, std::ostream* os) {
  *os << (c.database ? "database beside" : "images beside");
}

// The parameter comes in through WithParamInterface because StartupFixture already brings the
// GoogleTest base class; TestWithParam would bring it a second time.
class HalfDeliveryTest : public StartupFixture, public testing::WithParamInterface<HalfDelivery> {};

// A whole atlas is in place, so start-up could go on without the delivery. That it quits is due to
// the half delivery alone.
TEST_P(HalfDeliveryTest, ShowsItsMessageQuitsAndMovesNothing) {
  makeAtlas(support);
  writeFile(support + "/ZorMemory", "<memory/>");
  // The text is no database, and the message still speaks only of the missing half, so the
  // contents play no part here. The other branch makes 31 folders and not 32, so that the count of
  // 32 further down would reveal a move.
  if (GetParam().database)
    writeFile(appFolder + "/ZorData.sqlite", "new database");
  else
    makeImages(appFolder + "/Rar_Azodav", 31);
  const App::OpenResult r = App::instance()->Event_Open();
  EXPECT_FALSE(r.completed);
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(ui.messages, QStringList({QString(GetParam().message)}));
  EXPECT_FALSE(App::instance()->sqlDB.isOpen());
  EXPECT_TRUE(QFileInfo(support + "/ZorData.sqlite").isFile());
  EXPECT_EQ(QDir(support + "/Rar_Azodav").entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 32);
  EXPECT_EQ(readFile(support + "/ZorMemory"), "<memory/>");
  EXPECT_TRUE(
      QFileInfo::exists(appFolder + (GetParam().database ? "/ZorData.sqlite" : "/Rar_Azodav")));
}

INSTANTIATE_TEST_SUITE_P(
    Startup, HalfDeliveryTest,
    testing::Values(
        HalfDelivery{true,
                     "ZorData.sqlite is found in the folder with the application, but Rar_Azodav "
                     "is not. This is unexpected and needs to be rectified. The application will "
                     "quit."},
        HalfDelivery{false,
                     "Rar_Azodav is found in the folder with the application, but ZorData.sqlite "
                     "is not. This is unexpected and needs to be rectified. The application will "
                     "quit."}),
    [](const testing::TestParamInfo<HalfDelivery>& info) {
      // The suffix tells the two runs apart in the test's name. GoogleTest allows no spaces there,
      // so the text of PrintTo could not serve.
      return std::string(info.param.database ? "DatabaseOnly" : "ImagesOnly");
    });

TEST_F(OpenEvent, ImageFolderOf29EntriesShowsTheLackingContentCase) {
  // The comma expression makes the support folder first and then yields the path; the extra
  // parentheses keep it a single argument.
  makeDatabase((QDir().mkpath(support), support + "/ZorData.sqlite"));
  // One below the limit: 29 entries bring up the window, while the next test passes with 30.
  makeImages(support + "/Rar_Azodav", 29);
  ui.onSupportWindow = {pressQuit};
  const App::OpenResult r = App::instance()->Event_Open();
  EXPECT_FALSE(r.completed);
  EXPECT_EQ(ui.titles,
            QStringList({"Rar_Azodav Found In Correct Location but Lacks Some Content"}));
  EXPECT_FALSE(App::instance()->sqlDB.isOpen());
  EXPECT_EQ(QDir(support + "/Rar_Azodav").entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 29);
}

TEST_F(OpenEvent, ImageFolderOf30EntriesPasses) {
  QDir().mkpath(support);
  makeDatabase(support + "/ZorData.sqlite");
  makeImages(support + "/Rar_Azodav", 29);
  // 29 folders and this hidden file make 30 entries, so the count takes in plain and hidden files
  // and not only series folders.
  writeFile(support + "/Rar_Azodav/.hidden", "counts too");
  EXPECT_TRUE(App::instance()->Event_Open().completed);
  EXPECT_TRUE(ui.shownWindows.isEmpty());
}

TEST_F(OpenEvent, FirstStartWithNothingShowsTheWindowTwiceThenQuitsSilently) {
  ui.onSupportWindow = {closeBox, closeBox};
  const App::OpenResult r = App::instance()->Event_Open();
  EXPECT_FALSE(r.completed);
  EXPECT_EQ(r.exitCode, 0);
  // The support folder is made even though start-up then ends without an atlas.
  EXPECT_TRUE(QFileInfo(support).isDir());
  // The second close ends start-up, so there are exactly two equal titles and no third window.
  EXPECT_EQ(ui.titles, QStringList({"ZorData.sqlite \u2022 Not Found In Expected Location",
                                    "ZorData.sqlite \u2022 Not Found In Expected Location"}));
  EXPECT_EQ(ui.locateShown, QList<bool>({true, true}));
  EXPECT_TRUE(ui.messages.isEmpty());
  // No window may be left alive after start-up has returned.
  EXPECT_FALSE(winSupportFiles::exists());
}

// The user points to the database only, and the Rar_Azodav beside it must come along without a
// second question, which the single chooser request shows.
TEST_F(OpenEvent, LocatingTheDatabaseBringsItsImageFolderAlong) {
  const QString elsewhere = root + "/Downloads";
  makeAtlas(elsewhere);
  TestSupport::dialogs().answer = FolderItem(elsewhere + "/ZorData.sqlite");
  ui.onSupportWindow = {[](winSupportFiles* w) { w->pbLocateSomething->click(); }};
  const App::OpenResult r = App::instance()->Event_Open();
  TestSupport::dialogs().answer = FolderItem();
  ASSERT_EQ(TestSupport::dialogs().requests.size(), 1);
  EXPECT_EQ(TestSupport::dialogs().requests[0].prompt, "Choose the File: ZorData.sqlite");
  EXPECT_EQ(TestSupport::dialogs().requests[0].filter, "All files (*)");
  // The database is asked for as a file; for the picture folder the same chooser is opened in its
  // folder mode.
  EXPECT_FALSE(TestSupport::dialogs().requests[0].chooseFolder);
  EXPECT_TRUE(r.completed);
  EXPECT_EQ(ui.shownWindows.size(), 1);
  EXPECT_TRUE(QFileInfo(support + "/ZorData.sqlite").isFile());
  EXPECT_TRUE(QFileInfo(support + "/Rar_Azodav").isDir());
  // Gone from where it was found, so the folder was moved and not left as a second copy.
  EXPECT_FALSE(QFileInfo::exists(elsewhere + "/Rar_Azodav"));
}

// Locate takes in only a folder of the series the database lists, each holding pictures; any
// other folder of the user's stays where it is, with a message.
TEST_F(OpenEvent, LocateMovesOnlyAnAtlasPictureFolder) {
  makeDatabase(support + "/ZorData.sqlite", seriesNames(3));
  // Mixed holds a listed series next to a strange folder, and NoPictures two listed series of
  // which the first has no picture. A check satisfied by one good series would wrongly take in
  // both.
  const struct {
    const char* name;
    QStringList files;  // relative to the chosen folder
  } refused[] = {
      {"Documents", {"Taxes/return.pdf", "letter.txt"}},
      {"Pictures", {"Holiday/photo.jpg"}},
      {"Mixed", {"Series00/p001.png", "Taxes/return.pdf"}},
      {"NoPictures", {"Series00/notes.txt", "Series01/p001.png"}},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.name);
    const QString chosen = root + "/" + c.name;
    for (const QString& f : c.files) writeFile(chosen + "/" + f, "mine");
    ui.messages.clear();
    ui.titles.clear();
    TestSupport::dialogs().answer = FolderItem(chosen);
    // The refusal brings the window back, and the second entry quits there.
    ui.onSupportWindow = {[](winSupportFiles* w) { w->pbLocateSomething->click(); }, pressQuit};
    EXPECT_FALSE(App::instance()->Event_Open().completed);
    EXPECT_EQ(ui.titles.value(0), "Rar_Azodav \u2022 Not Found In Expected Location");
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_TRUE(ui.messages[0].startsWith(chosen)) << ui.messages[0].toStdString();
    EXPECT_TRUE(ui.messages[0].endsWith("Nothing was moved.")) << ui.messages[0].toStdString();
    for (const QString& f : c.files) EXPECT_EQ(readFile(chosen + "/" + f), "mine");
    // Nothing of the refused folder may be found in the support folder, hidden entries included.
    EXPECT_EQ(QDir(support).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({"ZorData.sqlite"}));
  }

  // A picture folder of the listed series is taken in, whatever its name.
  ui.messages.clear();
  // Three series are far below 30 entries, but they are the ones the database lists, and that is
  // enough to be taken in. The folder's own name is given up for Rar_Azodav.
  makeImages(root + "/My atlas pictures", 3);
  TestSupport::dialogs().answer = FolderItem(root + "/My atlas pictures");
  ui.onSupportWindow = {[](winSupportFiles* w) { w->pbLocateSomething->click(); }};
  EXPECT_TRUE(App::instance()->Event_Open().completed);
  TestSupport::dialogs().answer = FolderItem();
  EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join("|").toStdString();
  EXPECT_EQ(readFile(support + "/Rar_Azodav/Series02/p001.png"), "png");
  EXPECT_FALSE(QFileInfo::exists(root + "/My atlas pictures"));
}

// "Locate better" keeps the folder it replaces, with the user's own series in it.
TEST_F(OpenEvent, LocateBetterKeepsTheReplacedFolderAsideAndSaysWhere) {
  makeDatabase(support + "/ZorData.sqlite", seriesNames(32));
  // A series of the user's own that the database does not list. As the only entry it leaves the 32
  // listed ones missing, which brings up the window for lacking content.
  writeFile(support + "/Rar_Azodav/MyKnee/p001.png", "knee");
  writeFile(support + "/Rar_Azodav/MyKnee/dd_MyKnee.xml", "my dots");
  makeImages(root + "/new/Rar_Azodav", 32);
  TestSupport::dialogs().answer = FolderItem(root + "/new/Rar_Azodav");
  ui.onSupportWindow = {[](winSupportFiles* w) { w->pbLocateSomething->click(); }};
  const App::OpenResult r = App::instance()->Event_Open();
  TestSupport::dialogs().answer = FolderItem();
  EXPECT_EQ(ui.titles,
            QStringList({"Rar_Azodav Found In Correct Location but Lacks Some Content"}));
  ASSERT_EQ(TestSupport::dialogs().requests.size(), 1);
  // The wording differs from a first Locate: here a folder is already in place and a new one is
  // asked for.
  EXPECT_EQ(TestSupport::dialogs().requests[0].prompt, "Choose the New Folder: Rar_Azodav");
  EXPECT_TRUE(r.completed);
  EXPECT_EQ(FilesCorrectLocation::entryCount(support + "/Rar_Azodav"), 32);
  const QStringList aside =
      QDir(support).entryList({"Replaced atlas *"}, QDir::Dirs | QDir::NoDotAndDotDot);
  ASSERT_EQ(aside.size(), 1);
  const QString kept = support + "/" + aside[0];
  // The XML is checked beside the picture, because the user's edits could not be had again from a
  // delivery.
  EXPECT_EQ(readFile(kept + "/Rar_Azodav/MyKnee/dd_MyKnee.xml"), "my dots");
  EXPECT_EQ(readFile(kept + "/Rar_Azodav/MyKnee/p001.png"), "knee");
  EXPECT_EQ(ui.messages, QStringList({"The replaced Rar_Azodav was kept in " + kept + "."}));
}

// An atlas of one's own with a few series starts however few entries its folder holds.
TEST_F(OpenEvent, ASmallAtlasWhoseSeriesTheDatabaseListsStarts) {
  // One series only, against the 30 entries asked for elsewhere: the folder passes because the
  // database lists what it holds.
  makeAtlas(support, 1);
  EXPECT_TRUE(App::instance()->Event_Open().completed);
  EXPECT_TRUE(ui.shownWindows.isEmpty());
  EXPECT_TRUE(ui.messages.isEmpty());
  EXPECT_TRUE(App::instance()->sqlDB.isOpen());
}

// No application is moved aside at launch on this platform: such a path is only a path.
TEST_F(OpenEvent, APathHoldingPrivateWarnsOfNothing) {
  makeAtlas(support);
  // Two spellings, so that neither a lower-case nor a capitalised folder name sets off a message.
  for (const char* folder : {"/private/var/app", "/Private/Apps/DivEvazud"}) {
    SCOPED_TRACE(folder);
    // The folder is made but left empty, so there is no delivery in it that could cause a message
    // of its own.
    QDir().mkpath(root + folder);
    SupportPlaces::setAppFolder(root + folder);
    ui.messages.clear();
    EXPECT_TRUE(App::instance()->Event_Open().completed);
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join("|").toStdString();
    // Closed so that the next round has to open the database anew.
    App::instance()->sqlDB.close();
  }
}

// A file where the support folder belongs, with an atlas beside the application: no failure is
// reported; the window that names the file shows, and the delivery stays beside the application.
TEST_F(OpenEvent, ASupportNameTakenShowsItsWindowAndLeavesTheDeliveryBeside) {
  // A plain file under the very name of the support folder, so the folder can neither be made nor
  // used.
  writeFile(support, "a file where the support folder belongs");
  makeAtlas(appFolder);
  ui.onSupportWindow = {[](winSupportFiles* w) { w->pbQuit->click(); }};
  const App::OpenResult r = App::instance()->Event_Open();
  EXPECT_FALSE(r.completed);
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(ui.titles,
            QStringList({"org.divevazud.DivEvazud \u2022 Taken by a File, Not a Folder"}));
  EXPECT_TRUE(ui.reports.isEmpty()) << ui.reports.join("|").toStdString();
  // The name being taken counts as a situation the window explains, not as an error, so the log
  // must stay empty along with the reports.
  EXPECT_TRUE(TestSupport::log().isEmpty()) << TestSupport::log().join("|").toStdString();
  EXPECT_EQ(readFile(support), "a file where the support folder belongs");
  EXPECT_TRUE(QFileInfo(appFolder + "/ZorData.sqlite").isFile());
  // With no folder to move into, both halves of the delivery must still be whole and beside the
  // application.
  EXPECT_EQ(FilesCorrectLocation::entryCount(appFolder + "/Rar_Azodav"), 32);
  EXPECT_FALSE(App::instance()->sqlDB.isOpen());
}

// A database whose -wal holds a change not yet merged into it (a series renamed) is not read as
// it was before that change: start-up offers Locate on a page that names the -wal, and every
// file stays as it was.
TEST_F(OpenEvent, ADatabaseWithChangesWaitingInItsWalOffersLocateAndNamesTheWal) {
  const QString database = support + "/ZorData.sqlite";
  makeDatabaseWithUnmergedWal(database, seriesNames(32));
  makeImages(support + "/Rar_Azodav", 32);
  // Both files are read before start-up, since opening the database through SQLite could already
  // merge the -wal and change them.
  const QByteArray bytes = readFile(database);
  const QByteArray wal = readFile(database + "-wal");
  QString page;
  startUpToUnreadableDatabase(&page);
  EXPECT_TRUE(page.contains(database + " is in its place, but it cannot be read yet: the file " +
                            database + "-wal beside it holds changes not yet merged into it."))
      << page.toStdString();
  EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join("|").toStdString();
  EXPECT_FALSE(App::instance()->sqlDB.isOpen());
  EXPECT_EQ(readFile(database), bytes);
  EXPECT_EQ(readFile(database + "-wal"), wal);
  // SQLite makes a -shm file when it opens a database in WAL mode. None here, together with the
  // unchanged bytes of the other two, shows that start-up left no trace of such an opening.
  EXPECT_FALSE(QFileInfo::exists(database + "-shm"));
  // What was refused: read together, as SQLite reads them, the pair holds the rename.
  QTemporaryDir copy;
  ASSERT_TRUE(QFile::copy(database, copy.filePath("ZorData.sqlite")));
  // SQLite finds the -wal by the database's name with "-wal" added, so the copy must keep that
  // name. Working on copies leaves the checked pair untouched.
  ASSERT_TRUE(QFile::copy(database + "-wal", copy.filePath("ZorData.sqlite-wal")));
  {
    // The inner block ends the life of db and q before removeDatabase, which must not be called
    // while a handle to the connection exists.
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "together");
    db.setDatabaseName(copy.filePath("ZorData.sqlite"));
    ASSERT_TRUE(db.open());
    QSqlQuery q(db);
    ASSERT_TRUE(q.exec("SELECT fdName FROM FolderInfo WHERE fdID = 1") && q.next());
    // The new name stands only in the -wal; read without it, the database would have given the old
    // name and the user's change would have seemed lost.
    EXPECT_EQ(q.value(0).toString(), "Renamed");
    q.finish();
    db.close();
  }
  QSqlDatabase::removeDatabase("together");
}

// Locating a sound database in place of one whose changes wait in its -wal keeps the two
// together aside: the new database starts with no -wal of the old one beside it.
TEST_F(OpenEvent, LocatingASoundDatabaseKeepsTheOldOneAsideWithItsWal) {
  const QString database = support + "/ZorData.sqlite";
  makeDatabaseWithUnmergedWal(database, seriesNames(32));
  makeImages(support + "/Rar_Azodav", 32);
  const QByteArray old = readFile(database);
  const QByteArray wal = readFile(database + "-wal");
  makeDatabase(root + "/Downloads/ZorData.sqlite", seriesNames(32));
  const QByteArray sound = readFile(root + "/Downloads/ZorData.sqlite");
  const App::OpenResult r = startUpLocating(root + "/Downloads/ZorData.sqlite");
  EXPECT_TRUE(r.completed);
  EXPECT_EQ(ui.titles, QStringList({winSupportFiles::kUnreadableTitle}));
  EXPECT_EQ(readFile(database), sound);
  // SQLite looks for a -wal by name alone, so one left here would be taken as belonging to the new
  // database.
  EXPECT_FALSE(QFileInfo::exists(database + "-wal"));
  const QStringList aside =
      QDir(support).entryList({"Replaced atlas *"}, QDir::Dirs | QDir::NoDotAndDotDot);
  ASSERT_EQ(aside.size(), 1);
  const QString kept = support + "/" + aside[0];
  EXPECT_EQ(readFile(kept + "/ZorData.sqlite"), old);
  // The changes exist only in this file, so the kept database is complete only with its -wal
  // beside it.
  EXPECT_EQ(readFile(kept + "/ZorData.sqlite-wal"), wal);
  EXPECT_EQ(ui.messages, QStringList({"The replaced ZorData.sqlite was kept in " + kept + "."}));
}

// A delivery that replaces a database whose changes wait in its -wal keeps the two together
// aside, so the delivered database is read alone.
TEST_F(OpenEvent, ADeliveryKeepsTheReplacedDatabaseAsideWithItsWal) {
  const QString database = support + "/ZorData.sqlite";
  makeDatabaseWithUnmergedWal(database, seriesNames(32));
  makeImages(support + "/Rar_Azodav", 32);
  const QByteArray wal = readFile(database + "-wal");
  makeAtlas(appFolder);
  const App::OpenResult r = App::instance()->Event_Open();
  EXPECT_TRUE(r.completed);
  // Left in place, this database would bring up the window for unreadable ones. No window shows,
  // so the delivery was moved in before the database in place was judged.
  EXPECT_TRUE(ui.shownWindows.isEmpty());
  EXPECT_FALSE(QFileInfo::exists(database + "-wal"));
  const QStringList aside =
      QDir(support).entryList({"Replaced atlas *"}, QDir::Dirs | QDir::NoDotAndDotDot);
  ASSERT_EQ(aside.size(), 1);
  // Unchanged bytes show the -wal was moved as it stood, not merged on the way.
  EXPECT_EQ(readFile(support + "/" + aside[0] + "/ZorData.sqlite-wal"), wal);
  EXPECT_TRUE(App::instance()->sqlDB.isOpen());
}

// Locate refuses what the start-up check refuses, saying why, and moves nothing.
TEST_F(OpenEvent, LocateRefusesADatabaseTheViewerCannotRead) {
  const struct {
    const char* name;
    std::function<void(const QString& path)> make;
    // The -wal case carries %1 for the located path, filled in at the comparison below. The other
    // two have no place for it, and QString::arg then returns the text unchanged with a warning on
    // the console.
    const char* said;  // the end of the message after the located file's path
  } cases[] = {
      {"Universal a view over the real table",
       [](const QString& path) {
         makeDatabase(path, seriesNames(32));
         universalAView(path);
       },
       " has Universal as a view, not a table. Nothing was moved."},
      {"the table Universal named universal",
       [](const QString& path) {
         makeDatabase(path, seriesNames(32));
         universalInSmallLetters(path);
       },
       " names its table universal, not Universal. Nothing was moved."},
      {"a -wal that holds changes not yet merged",
       [](const QString& path) { makeDatabaseWithUnmergedWal(path, seriesNames(32)); },
       " cannot be read yet, as %1-wal holds changes not yet merged into it. Nothing was moved."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QDir(root + "/Downloads").removeRecursively();
    QDir(support).removeRecursively();
    // Pictures but no database, so the window that opens is the one for a missing database.
    makeImages(support + "/Rar_Azodav", 32);
    const QString located = root + "/Downloads/ZorData.sqlite";
    c.make(located);
    // The names are compared again after start-up, so a file that vanished from Downloads, or a
    // -shm newly made there, would be noticed.
    const QStringList beside = QDir(root + "/Downloads").entryList(QDir::Files);
    ui.clear();
    ui.titles.clear();
    const App::OpenResult r = startUpLocating(located);
    EXPECT_FALSE(r.completed);
    // The same title twice: the refused file was not taken in, so the second check finds the
    // database still missing.
    EXPECT_EQ(ui.titles, QStringList({"ZorData.sqlite \u2022 Not Found In Expected Location",
                                      "ZorData.sqlite \u2022 Not Found In Expected Location"}));
    EXPECT_EQ(ui.messages, QStringList({located + QString(c.said).arg(located)}));
    EXPECT_TRUE(ui.reports.isEmpty()) << ui.reports.join("|").toStdString();
    EXPECT_EQ(QDir(root + "/Downloads").entryList(QDir::Files), beside);
    EXPECT_FALSE(QFileInfo::exists(support + "/ZorData.sqlite"));
  }
}

// Cancelling Locate's chooser is the user's choice: the window closes as after any Locate that
// moved nothing, start-up checks again, and no message or report is shown.
TEST_F(OpenEvent, CancellingLocatesChooserShowsNothing) {
  const struct {
    const char* name;
    // The support folder is passed in because these lambdas capture nothing and so cannot reach
    // the fixture's members.
    std::function<void(const QString& support)> make;
    const char* title;
    bool chooseFolder;
  } cases[] = {
      {"the database file", [](const QString&) {},
       "ZorData.sqlite \u2022 Not Found In Expected Location", false},
      {"the image folder",
       [](const QString& s) { makeDatabase(s + "/ZorData.sqlite", seriesNames(32)); },
       "Rar_Azodav \u2022 Not Found In Expected Location", true},
      {"a better image folder",
       [](const QString& s) {
         makeDatabase(s + "/ZorData.sqlite", seriesNames(32));
         // Zero series still leave the folder itself, which gives the title for lacking content
         // instead of the one for a missing folder.
         makeImages(s + "/Rar_Azodav", 0);
       },
       "Rar_Azodav Found In Correct Location but Lacks Some Content", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QDir(support).removeRecursively();
    QDir().mkpath(support);
    c.make(support);
    ui.clear();
    ui.titles.clear();
    TestSupport::log().clear();
    TestSupport::dialogs().requests.clear();
    // An empty FolderItem is the chooser's answer when the user cancels.
    TestSupport::dialogs().answer = FolderItem();
    // Starts as false, so the check below also fails if the handler never ran.
    bool closed = false;
    ui.onSupportWindow = {[&](winSupportFiles* w) {
                            // Shown explicitly, because isVisible() is also false for a window
                            // that was never shown; without this the test of closing would prove
                            // nothing.
                            w->show();
                            w->pbLocateSomething->click();
                            // Read inside the handler, while the window still exists.
                            closed = !w->isVisible();
                          },
                          pressQuit};
    const App::OpenResult r = App::instance()->Event_Open();
    EXPECT_FALSE(r.completed);
    EXPECT_EQ(r.exitCode, 0);
    ASSERT_EQ(TestSupport::dialogs().requests.size(), 1);
    EXPECT_EQ(TestSupport::dialogs().requests[0].chooseFolder, c.chooseFolder);
    EXPECT_TRUE(closed);
    // The same title twice shows that cancelling changed nothing and that start-up did check
    // again.
    EXPECT_EQ(ui.titles, QStringList({QString(c.title), QString(c.title)}));
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join("|").toStdString();
    EXPECT_TRUE(ui.reports.isEmpty()) << ui.reports.join("|").toStdString();
    EXPECT_TRUE(TestSupport::log().isEmpty()) << TestSupport::log().join("|").toStdString();
  }
}
