#include <QRegularExpression>
#include <QSqlQuery>

#include "StartupFixture.h"
#include "common/ErrorHandling.h"

namespace {
const char* kCannotMakeSense =
    "Cannot make sense of the anatomy data file, ZorData.sqlite,  as a database.";

void pressQuit(winSupportFiles* w) { w->pbQuit->click(); }
void closeBox(winSupportFiles* w) { w->close(); }
}  // namespace

using OpenEvent = StartupFixture;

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
  QSqlQuery q(App::instance()->sqlDB);
  ASSERT_TRUE(q.exec("SELECT u48 FROM Universal WHERE uID = 1") && q.next());
  EXPECT_EQ(q.value(0).toString(), "Biceps brachii");
}

TEST_F(OpenEvent, AtlasAlreadyInPlaceStartsAtOnce) {
  makeAtlas(support);
  makeMemory(2);
  const QByteArray memory = readFile(support + "/ZorMemory");
  const App::OpenResult r = App::instance()->Event_Open();
  EXPECT_TRUE(r.completed);
  EXPECT_TRUE(ui.shownWindows.isEmpty());
  EXPECT_TRUE(ui.messages.isEmpty());
  EXPECT_TRUE(App::instance()->sqlDB.isOpen());
  EXPECT_EQ(App::instance()->recentMemory->languageChosen, 2);
  EXPECT_EQ(readFile(support + "/ZorMemory"), memory);
}

TEST_F(OpenEvent, NewDeliveryReplacesTheOldPairAndKeepsTheSettingsMemory) {
  makeAtlas(support);
  makeMemory(3);
  const QByteArray memory = readFile(support + "/ZorMemory");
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
  const QStringList aside = entries.filter(QRegularExpression("^Replaced atlas \\d{4}-"));
  ASSERT_EQ(aside.size(), 1) << entries.join("|").toStdString();
  entries.removeAll(aside[0]);
  EXPECT_EQ(entries, QStringList({"Rar_Azodav", "ZorData.sqlite", "ZorMemory"}));
  const QString kept = support + "/" + aside[0];
  EXPECT_EQ(readFile(kept + "/Rar_Azodav/Series00/old.png"), "old");
  EXPECT_TRUE(QFileInfo(kept + "/ZorData.sqlite").isFile());
  ASSERT_EQ(ui.messages.size(), 1);
  EXPECT_TRUE(ui.messages[0].endsWith(kept)) << ui.messages[0].toStdString();
}

// A delivery that is no atlas is left where it is, and the atlas in use stays whole.
TEST_F(OpenEvent, ABadDeliveryIsNotTakenIn) {
  const struct {
    const char* name;
    std::function<void(const QString& app, const QString& root)> make;
  } cases[] = {
      {"random bytes",
       [](const QString& app, const QString&) {
         writeFile(app + "/ZorData.sqlite", QByteArray(8192, '\x5a'));
         makeImages(app + "/Rar_Azodav", 32);
       }},
      {"linked database",
       [](const QString& app, const QString& root) {
         makeDatabase(root + "/far/ZorData.sqlite");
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
         makeDatabase(app + "/ZorData.sqlite");
         makeImages(root + "/far/Rar_Azodav", 32);
         QFile::link("../far/Rar_Azodav", app + "/Rar_Azodav");
       }},
  };
  makeAtlas(support);
  writeFile(support + "/Rar_Azodav/Series00/mine.png", "mine");
  writeFile(support + "/Rar_Azodav/Series00/dd_Series00.xml", "edited");
  const QByteArray database = readFile(support + "/ZorData.sqlite");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QDir(appFolder).removeRecursively();
    QDir(root + "/far").removeRecursively();
    QDir().mkpath(appFolder);
    c.make(appFolder, root);
    ui.messages.clear();
    const App::OpenResult r = App::instance()->Event_Open();
    EXPECT_TRUE(r.completed);
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_TRUE(
        ui.messages[0].startsWith("The atlas delivered beside the application was not "
                                  "taken in"))
        << ui.messages[0].toStdString();
    EXPECT_EQ(readFile(support + "/ZorData.sqlite"), database);
    EXPECT_EQ(readFile(support + "/Rar_Azodav/Series00/mine.png"), "mine");
    EXPECT_EQ(readFile(support + "/Rar_Azodav/Series00/dd_Series00.xml"), "edited");
    EXPECT_TRUE(QFileInfo::exists(appFolder + "/ZorData.sqlite") ||
                QFileInfo(appFolder + "/ZorData.sqlite").isSymLink());
    if (App::instance()->sqlDB.isValid()) App::instance()->sqlDB.close();
  }
}

TEST_F(OpenEvent, DatabaseThatIsNotSQLiteQuitsAndKeepsEveryFile) {
  makeImages(support + "/Rar_Azodav", 32);
  writeFile(support + "/ZorData.sqlite", QByteArray(4096, 'x'));
  writeFile(support + "/ZorMemory", "<memory/>");
  const App::OpenResult r = App::instance()->Event_Open();
  EXPECT_FALSE(r.completed);
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(ui.messages, QStringList({kCannotMakeSense}));
  EXPECT_EQ(readFile(support + "/ZorData.sqlite"), QByteArray(4096, 'x'));
  EXPECT_EQ(readFile(support + "/ZorMemory"), "<memory/>");
  EXPECT_EQ(QDir(support + "/Rar_Azodav").entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 32);
}

TEST_F(OpenEvent, AFolderNamedLikeTheDatabasePassesTheChecksButNotTheOpening) {
  makeImages(support + "/Rar_Azodav", 32);
  QDir().mkpath(support + "/ZorData.sqlite");
  const App::OpenResult r = App::instance()->Event_Open();
  EXPECT_FALSE(r.completed);
  EXPECT_TRUE(ui.shownWindows.isEmpty());
  EXPECT_EQ(ui.messages.size(), 1);
  EXPECT_TRUE(QFileInfo(support + "/ZorData.sqlite").isDir());
  EXPECT_TRUE(QFileInfo(support + "/Rar_Azodav").isDir());
}

struct HalfDelivery {
  bool database;
  const char* message;
};

void PrintTo(const HalfDelivery& c, std::ostream* os) {
  *os << (c.database ? "database beside" : "images beside");
}

class HalfDeliveryTest : public StartupFixture, public testing::WithParamInterface<HalfDelivery> {};

TEST_P(HalfDeliveryTest, ShowsItsMessageQuitsAndMovesNothing) {
  makeAtlas(support);
  writeFile(support + "/ZorMemory", "<memory/>");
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
      return std::string(info.param.database ? "DatabaseOnly" : "ImagesOnly");
    });

TEST_F(OpenEvent, ImageFolderOf29EntriesShowsTheLackingContentCase) {
  makeDatabase((QDir().mkpath(support), support + "/ZorData.sqlite"));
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
  writeFile(support + "/Rar_Azodav/.hidden", "counts too");
  EXPECT_TRUE(App::instance()->Event_Open().completed);
  EXPECT_TRUE(ui.shownWindows.isEmpty());
}

TEST_F(OpenEvent, FirstStartWithNothingShowsTheWindowTwiceThenQuitsSilently) {
  ui.onSupportWindow = {closeBox, closeBox};
  const App::OpenResult r = App::instance()->Event_Open();
  EXPECT_FALSE(r.completed);
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_TRUE(QFileInfo(support).isDir());
  EXPECT_EQ(ui.titles, QStringList({"ZorData.sqlite \u2022 Not Found In Expected Location",
                                    "ZorData.sqlite \u2022 Not Found In Expected Location"}));
  EXPECT_EQ(ui.locateShown, QList<bool>({true, true}));
  EXPECT_TRUE(ui.messages.isEmpty());
  EXPECT_FALSE(winSupportFiles::exists());
}

TEST_F(OpenEvent, LocatingTheDatabaseBringsItsImageFolderAlong) {
  const QString elsewhere = root + "/Downloads";
  makeAtlas(elsewhere);
  TestSupport::dialogs().answer = FolderItem(elsewhere + "/ZorData.sqlite");
  ui.onSupportWindow = {[](winSupportFiles* w) { w->pbLocateSomething->click(); }};
  const App::OpenResult r = App::instance()->Event_Open();
  TestSupport::dialogs().answer = FolderItem();
  ASSERT_EQ(TestSupport::dialogs().requests.size(), 1);
  EXPECT_EQ(TestSupport::dialogs().requests[0].prompt, "Choose the File: ZorData.sqlite");
  EXPECT_FALSE(TestSupport::dialogs().requests[0].chooseFolder);
  EXPECT_TRUE(r.completed);
  EXPECT_EQ(ui.shownWindows.size(), 1);
  EXPECT_TRUE(QFileInfo(support + "/ZorData.sqlite").isFile());
  EXPECT_TRUE(QFileInfo(support + "/Rar_Azodav").isDir());
  EXPECT_FALSE(QFileInfo::exists(elsewhere + "/Rar_Azodav"));
}

TEST_F(OpenEvent, TranslocatedPathIsWarnedAndStartUpGoesOn) {
  const QString translocated = root + "/private/var/app";
  QDir().mkpath(translocated);
  SupportPlaces::setAppFolder(translocated);
  makeAtlas(support);
  EXPECT_TRUE(App::instance()->Event_Open().completed);
  ASSERT_EQ(ui.messages.size(), 1);
  EXPECT_TRUE(
      ui.messages[0].startsWith("DivEvazud has run into a problem with so-called App "
                                "Translocation. Sometimes using the Finder"));
}

TEST_F(OpenEvent, AFailedMoveIsReportedEndsStartUpAndLeavesTheDeliveryBeside) {
  writeFile(support, "a file where the support folder belongs");
  makeAtlas(appFolder);
  const App::OpenResult r = App::instance()->Event_Open();
  EXPECT_FALSE(r.completed);
  EXPECT_EQ(r.exitCode, 1);
  ASSERT_EQ(ui.reports.size(), 1);
  EXPECT_TRUE(ui.reports[0].contains("App.Open" + EOL + EOL + "EVENT HANDLER: App" + EOL +
                                     "EVENT NAME: Open"));
  EXPECT_EQ(TestSupport::log(), QStringList({"Exception - App.Open"}));
  EXPECT_TRUE(QFileInfo(appFolder + "/ZorData.sqlite").isFile());
  EXPECT_EQ(FilesCorrectLocation::entryCount(appFolder + "/Rar_Azodav"), 32);
  EXPECT_FALSE(App::instance()->sqlDB.isOpen());
}
