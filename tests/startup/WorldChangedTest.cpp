// A delivery cut off at one of its steps, after which the world changed before the next start:
// the home copied to another place (every item on a new inode, with its times or without them),
// an item of the support folder touched, added to or put in by hand, a newer delivery beside the
// application, or the lock file's name taken. Each next start is judged on what the folders hold:
// a whole atlas under visible names in the support folder, nothing under the move's hidden names
// once its record is gone, never half a delivery beside the application, never a database beside
// companions of another, no delivery left beside the application unsaid, a copied tree settled in
// itself, and every message true of the folders as they are.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QRegularExpression>
#include <cerrno>
#include <cstdlib>

#include "atlasmove/MoveSteps.h"
#include "atlasmove/SupportMove.h"
#include "atlasmove/SupportMoveRecord.h"
#include "common/BoundedInput.h"
#include "common/FolderLock.h"
#include "database/DatabaseMethods.h"
#include "startup/StartupFixture.h"

namespace {

enum class Kill {
  BringingIn,     // the image folder not yet brought in
  PartlyAside,    // the old database set aside, the old image folder still in place
  NothingPlaced,  // the old items set aside, nothing new placed yet
  Placing,        // the new database placed, the image folder not yet
  SettingAside,   // all placed, the replaced database on its way into the kept folder
  SourceRemoval,  // from another disk: at the first removal of a copied source
};

struct KillCase {
  const char* name;
  Kill kill;
  bool otherDisk;
};

void PrintTo(const KillCase& c, std::ostream* os) { *os << c.name; }

class WorldChanged : public StartupFixture, public testing::WithParamInterface<KillCase> {
 protected:
  // The atlas in use and a delivery of another, each with a marker picture that tells them
  // apart.
  void makeAtlases() {
    for (const QString& folder : {support, appFolder, root + "/data2", root + "/app2"})
      QDir(folder).removeRecursively();
    QDir(appFolder).mkpath(".");
    makeAtlas(support);
    writeFile(support + "/Rar_Azodav/Series00/marker.png", "old");
    makeAtlas(appFolder, 3);
    alter(appFolder + "/ZorData.sqlite",
          {"INSERT INTO Universal (uID, u48) VALUES (2, 'Deltoid')"});
    writeFile(appFolder + "/Rar_Azodav/Series00/marker.png", "new");
    writeFile(appFolder + "/ZorData.sqlite-journal", "");
    oldDatabase = readFile(support + "/ZorData.sqlite");
    newDatabase = readFile(appFolder + "/ZorData.sqlite");
  }

  // Start-up with the delivery cut off at the case's step; false when it was not.
  bool cut() {
    const KillCase& c = GetParam();
    const QString s = support + "/";
    const QString a = appFolder + "/";
    int removals = 0;
    return killedDuring(
        [&](const QString& step) {
          bool now = false;
          switch (c.kill) {
            case Kill::BringingIn:
              now = step.startsWith("rename " + a + "Rar_Azodav ") ||
                    step == "copy " + a + "Rar_Azodav";
              break;
            case Kill::PartlyAside:
              now = step == "rename " + s + "Rar_Azodav to " + s + ".Rar_Azodav.old";
              break;
            case Kill::NothingPlaced:
              now = step == "rename " + s + ".ZorData.sqlite.incoming to " + s + "ZorData.sqlite";
              break;
            case Kill::Placing:
              now = step == "rename " + s + ".Rar_Azodav.incoming to " + s + "Rar_Azodav";
              break;
            case Kill::SettingAside:
              now = step.startsWith("rename " + s + ".ZorData.sqlite.old to " + s + "Replaced");
              break;
            case Kill::SourceRemoval:
              now = step.startsWith("remove " + a) && ++removals == 1;
              break;
          }
          if (now) ::kill(::getpid(), SIGKILL);
          return c.otherDisk && step.startsWith("rename " + a) ? EXDEV : 0;
        },
        [&] { startUpQuitting(); });
  }

  // The home and the application folder copied to another place, as a backup or a new machine
  // keeps them (with cp -a, or with cp -r, which gives every item new times too), and the viewer
  // started from the copies.
  void copyHome(const char* how = "-a") {
    for (const auto& [from, to] :
         {std::pair{root + "/data", root + "/data2"}, std::pair{root + "/app", root + "/app2"}})
      ASSERT_EQ(std::system(QString("cp %1 '%2' '%3'")
                                .arg(QString::fromLatin1(how), from, to)
                                .toLocal8Bit()
                                .constData()),
                0);
    qputenv("XDG_DATA_HOME", (root + "/data2").toUtf8());
    support = root + "/data2/" + SpecialFolders::kAppIdentifier;
    appFolder = root + "/app2";
    SupportPlaces::setAppFolder(appFolder);
  }

  void restoreHome() {
    qputenv("XDG_DATA_HOME", (root + "/data").toUtf8());
    support = root + "/data/" + SpecialFolders::kAppIdentifier;
    appFolder = root + "/app";
    SupportPlaces::setAppFolder(appFolder);
  }

  // The support folder holds one whole atlas under its own names: a database that opens, and
  // the picture folder of the same atlas, with a folder for every series the database lists.
  bool wholeAtlas(QString* why) const {
    const QString database = support + "/ZorData.sqlite";
    if (!DatabaseMethods::IsAtlasFile(database)) return *why = "no database that opens", false;
    bool ok = false;
    for (const QString& series : DatabaseMethods::ListedSeries(database, &ok))
      if (!QFileInfo(support + "/Rar_Azodav/" + series).isDir())
        return *why = "no folder for " + series, false;
    const QByteArray bytes = readFile(database);
    const QByteArray marker = readFile(support + "/Rar_Azodav/Series00/marker.png");
    if ((bytes == oldDatabase && marker != "old") || (bytes == newDatabase && marker != "new"))
      return *why = "the pictures of another atlas", false;
    return ok;
  }

  QByteArray oldDatabase, newDatabase;
};

struct Change {
  const char* name;
  std::function<void(WorldChanged&)> apply;
  bool wholeAfter;  // a whole atlas is among the items whatever the user did
};

// The item's times set back, its content as it was.
void touch(const QString& path) {
  const struct timespec times[2] = {{1000000, 0}, {1000000, 0}};
  ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW);
}

TEST_P(WorldChanged, TheNextStartFindsTheFoldersAsTheyAre) {
  const Kill kill = GetParam().kill;
  std::vector<Change> changes = {
      {"nothing", [](WorldChanged&) {}, true},
      {"the support folder's Rar_Azodav touched",
       [this](WorldChanged&) { touch(support + "/Rar_Azodav"); }, true},
      {"an entry added to the support folder's Rar_Azodav",
       [this](WorldChanged&) {
         if (QFileInfo(support + "/Rar_Azodav").isDir())
           writeFile(support + "/Rar_Azodav/Extra/p001.png", "extra");
       },
       true},
      {"an entry removed from the support folder's Rar_Azodav",
       [this](WorldChanged&) { QDir(support + "/Rar_Azodav/Series02").removeRecursively(); },
       false},
      {"a database put into the support folder",
       [this](WorldChanged&) {
         if (!BoundedInput::entryExists(support + "/ZorData.sqlite"))
           makeDatabase(support + "/ZorData.sqlite", seriesNames(32));
       },
       false},
      {"an image folder put into the support folder",
       [this](WorldChanged&) {
         if (!BoundedInput::entryExists(support + "/Rar_Azodav"))
           makeImages(support + "/Rar_Azodav", 32);
       },
       false},
      {"an empty -wal put into the support folder",
       [this](WorldChanged&) {
         if (!BoundedInput::entryExists(support + "/ZorData.sqlite-wal"))
           writeFile(support + "/ZorData.sqlite-wal", "");
       },
       true},
      {"the lock file's name taken by a folder",
       [this](WorldChanged&) {
         QFile::remove(support + "/" + FolderLock::kFileName);
         QDir().mkpath(support + "/" + FolderLock::kFileName);
       },
       true},
      {"the lock file's name taken by a link that leads nowhere",
       [this](WorldChanged&) {
         QFile::remove(support + "/" + FolderLock::kFileName);
         QFile::link(root + "/nowhere", support + "/" + FolderLock::kFileName);
       },
       true},
      {"the lock file's name taken by a FIFO",
       [this](WorldChanged&) {
         QFile::remove(support + "/" + FolderLock::kFileName);
         ::mkfifo(QFile::encodeName(support + "/" + FolderLock::kFileName).constData(), 0600);
       },
       true},
  };
  changes.push_back({"the support folder's ZorData.sqlite touched",
                     [this](WorldChanged&) { touch(support + "/ZorData.sqlite"); }, true});
  // A copied home keeps each item's content, and with cp -a its times, but not its inode.
  changes.push_back({"the home copied", [this](WorldChanged&) { copyHome(); }, true});
  changes.push_back(
      {"the home copied without its times", [this](WorldChanged&) { copyHome("-r"); }, true});
  // A newer delivery in the place of the one cut off: 4 series, 3 of them with the same
  // pictures, a database of its own, and no companions.
  if (kill == Kill::SourceRemoval || kill == Kill::BringingIn)
    changes.push_back({"a newer delivery beside the application",
                       [this](WorldChanged&) {
                         QDir(appFolder).removeRecursively();
                         makeAtlas(appFolder, 4);
                         alter(appFolder + "/ZorData.sqlite",
                               {"INSERT INTO Universal (uID, u48) VALUES (3, 'Trapezius')"});
                       },
                       true});
  for (const Change& change : changes) {
    SCOPED_TRACE(change.name);
    restoreHome();
    makeAtlases();
    const auto supportBefore = snapshot(support);
    const auto delivered = snapshot(appFolder);
    ASSERT_TRUE(cut()) << "the delivery was not cut off there";
    // The tree the move was cut off in.
    const auto original = [this] {
      QMap<QString, QString> tree = below(snapshot(root), "/data/");
      tree.insert(below(snapshot(root), "/app/"));
      return tree;
    };
    const auto originalTree = original();
    change.apply(*this);
    const auto newer = snapshot(appFolder);
    const bool copied = support.contains("/data2/");

    const App::OpenResult r = startUpQuitting();
    if (qEnvironmentVariableIsSet("WORLD_DEBUG"))
      std::cerr << "### " << GetParam().name << " / " << change.name << ": " << r.completed
                << "\n  " << ui.messages.join("\n  ").toStdString() << "\n";
    QString why;
    const bool whole = wholeAtlas(&why);
    // 1. A whole atlas under visible names, whenever one is among the items.
    if (change.wholeAfter) {
      EXPECT_TRUE(r.completed) << ui.messages.join("|").toStdString();
      EXPECT_TRUE(whole) << why.toStdString() << "\n" << ui.messages.join("|").toStdString();
    }
    // 2. Nothing hidden once the record is gone.
    if (!QFileInfo::exists(support + "/" + SupportMoveRecord::kName)) {
      QStringList hidden;
      for (const QString& name : hiddenInSupport())
        if (SupportMove::isWorkingName(name)) hidden << name;
      EXPECT_TRUE(hidden.isEmpty()) << hidden.join("|").toStdString();
    }
    // 3. Never half a delivery beside the application.
    EXPECT_EQ(BoundedInput::entryExists(appFolder + "/ZorData.sqlite"),
              BoundedInput::entryExists(appFolder + "/Rar_Azodav"))
        << shown(snapshot(appFolder));
    // 4. Every message true of the folders as they are.
    expectMessagesTrue(supportBefore, delivered);
    // 5. A database never beside companions that came with another: the newer delivery has none.
    const QByteArray inPlace = readFile(support + "/ZorData.sqlite");
    if (inPlace != oldDatabase && inPlace != newDatabase) {
      for (const char* suffix : {"-journal", "-wal", "-shm"})
        EXPECT_FALSE(BoundedInput::entryExists(support + "/ZorData.sqlite" + suffix))
            << suffix << " beside a database it did not come with";
    }
    // 6. A delivery taken in leaves nothing of it beside the application unsaid.
    if (inPlace == newDatabase && !ui.messages.join("|").contains(appFolder + "/")) {
      EXPECT_FALSE(BoundedInput::entryExists(appFolder + "/ZorData.sqlite") ||
                   BoundedInput::entryExists(appFolder + "/Rar_Azodav"))
          << shown(snapshot(appFolder)) << ui.messages.join("|").toStdString();
    }
    // 7. A copied tree settles in itself: the original is as it was.
    if (copied) {
      EXPECT_EQ(shown(original()), shown(originalTree));
    }
    // A newer delivery is never damaged: whatever of it stays beside is as it was.
    if (QString(change.name).startsWith("a newer delivery")) {
      const auto beside = snapshot(appFolder);
      for (auto it = beside.begin(); it != beside.end(); ++it)
        EXPECT_EQ(it.value(), newer.value(it.key())) << it.key().toStdString();
    }

    // A later start finds nothing more to settle.
    if (r.completed) {
      EXPECT_TRUE(startUpQuitting().completed);
      EXPECT_TRUE(ui.messages.filter("The last move into the support folder").isEmpty())
          << ui.messages.join("|").toStdString();
    }
    App::instance()->sqlDB.close();
  }
  restoreHome();
}

INSTANTIATE_TEST_SUITE_P(
    Startup, WorldChanged,
    testing::Values(KillCase{"bringing_in", Kill::BringingIn, false},
                    KillCase{"partly_aside", Kill::PartlyAside, false},
                    KillCase{"nothing_placed", Kill::NothingPlaced, false},
                    KillCase{"placing", Kill::Placing, false},
                    KillCase{"setting_aside", Kill::SettingAside, false},
                    KillCase{"bringing_in_from_another_disk", Kill::BringingIn, true},
                    KillCase{"placing_from_another_disk", Kill::Placing, true},
                    KillCase{"source_removal", Kill::SourceRemoval, true}),
    [](const testing::TestParamInfo<KillCase>& info) { return std::string(info.param.name); });

}  // namespace
