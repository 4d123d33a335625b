// An atlas is read wherever the file system can hold it: SQLite takes no name longer than 504
// bytes, so a database deeper in the folders is opened through its folder held open. Where no
// short name can be had, the path is said to be too long, never the file to be damaged.
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <QSqlQuery>
#include <cstdlib>

#include "database/SqliteShortName.h"
#include "startup/StartupFixture.h"

namespace {

// What the user is told to do about a path too long for the system.
const char* const kShorterFolder =
    " To have an atlas delivered beside the application taken in, put the application in a "
    "folder of a shorter path.";

// A folder's path below base, of names of at most 200 characters, that followed by tail is
// exactly length characters long.
QString deepPath(const QString& base, const QString& tail, int length) {
  QString folder = base;
  for (int left = length - int(base.size() + tail.size()); left > 0;) {
    // "/" and a name; the last name takes what is left, and no single "/" is ever left over.
    int name = left - 1;
    if (name > 200) name = left - 201 == 1 ? 199 : 200;
    folder += "/" + QString(name, QChar('d'));
    left -= name + 1;
  }
  return folder;
}

// The same folder, made.
QString deepFolder(const QString& base, const QString& tail, int length) {
  const QString folder = deepPath(base, tail, length);
  EXPECT_EQ(folder.size() + tail.size(), length);
  EXPECT_TRUE(QDir().mkpath(folder));
  return folder;
}

// Puts what was made in from at to, a path too long for SQLite, by a rename: nothing but the
// system's own calls ever opens it there.
void moveTo(const QString& from, const QString& to) {
  ASSERT_TRUE(QDir().mkpath(QFileInfo(to).absolutePath()));
  ASSERT_TRUE(QDir().rename(from, to)) << to.size();
}

// Makes the folders of path one by one, each from the one above it, so that no call is given
// more than a name: the system takes no path of 4,096 bytes or more. Returns the last one open,
// or -1.
int openDeep(const QString& path) {
  int folder = ::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC);
  for (const QString& name : path.split('/', Qt::SkipEmptyParts)) {
    const QByteArray bytes = QFile::encodeName(name);
    ::mkdirat(folder, bytes.constData(), 0755);
    const int next = ::openat(folder, bytes.constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW);
    ::close(folder);
    if (next < 0) return -1;
    folder = next;
  }
  return folder;
}

// The names in the open folder, and in each folder below it, as "name/name"; sorted.
QStringList namesBelow(int folder, const QString& prefix = {}) {
  QStringList names;
  const int own = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  DIR* listing = own < 0 ? nullptr : ::fdopendir(own);
  if (!listing) return names;
  while (const dirent* entry = ::readdir(listing)) {
    const QByteArray name(entry->d_name);
    if (name == "." || name == "..") continue;
    names << prefix + QFile::decodeName(name);
    const int below = ::openat(folder, name.constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW);
    if (below < 0) continue;
    names << namesBelow(below, names.last() + "/");
    ::close(below);
  }
  ::closedir(listing);
  names.sort();
  return names;
}

// Removes everything below the open folder, through open folders alone.
void removeBelow(int folder) {
  const int own = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  DIR* listing = own < 0 ? nullptr : ::fdopendir(own);
  if (!listing) return;
  QList<QByteArray> names;
  while (const dirent* entry = ::readdir(listing))
    if (qstrcmp(entry->d_name, ".") != 0 && qstrcmp(entry->d_name, "..") != 0)
      names << QByteArray(entry->d_name);
  ::closedir(listing);
  for (const QByteArray& name : names) {
    const int below = ::openat(folder, name.constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW);
    if (below >= 0) {
      removeBelow(below);
      ::close(below);
      ::unlinkat(folder, name.constData(), AT_REMOVEDIR);
    } else {
      ::unlinkat(folder, name.constData(), 0);
    }
  }
}

// Sets an environment variable while it lives.
class EnvironmentSet {
 public:
  EnvironmentSet(const char* name, const QString& value) : name_(name), saved_(qgetenv(name)) {
    had_ = qEnvironmentVariableIsSet(name);
    qputenv(name, value.toUtf8());
  }
  ~EnvironmentSet() {
    if (had_)
      qputenv(name_, saved_);
    else
      qunsetenv(name_);
  }

 private:
  const char* name_;
  QByteArray saved_;
  bool had_ = false;
};

}  // namespace

class LongPaths : public StartupFixture {
 protected:
  // The open event as a new process runs it, the support-files window's page read as the user
  // sees it and the window quit.
  App::OpenResult openReadingThePage(SeenPage& seen) {
    ui.clear();
    ui.titles.clear();
    ui.locateShown.clear();
    seePageAndQuit(seen);
    App::instance()->appSupportFolder.clear();
    return App::instance()->Event_Open();
  }
  // The page names the support folder's path once, and says what to do before it is scrolled.
  void expectPathOnceAfterWhatToDo(const SeenPage& seen) const {
    // The folders below the test's own, which the path and any folder of it named again share.
    const QString deep = QFileInfo(support).path().mid(root.size());
    EXPECT_EQ(seen.text.count(deep), 1) << seen.text.toStdString();
    EXPECT_TRUE(seen.unscrolled.contains("Quit, and start the application again with the folder"))
        << seen.unscrolled.toStdString();
  }
  // The support folder under a home of data whose database path is length characters long.
  void deepSupport(int length) {
    const QString tail = "/" + QString::fromLatin1(SpecialFolders::kAppIdentifier) + "/" +
                         QString::fromLatin1(AtlasSchema::kFileName);
    const QString dataHome = deepFolder(root + "/home", tail, length);
    qputenv("XDG_DATA_HOME", dataHome.toUtf8());
    support = dataHome + "/" + QString::fromLatin1(SpecialFolders::kAppIdentifier);
  }
  // The application's folder, with its delivery's database path length characters long.
  void deepAppFolder(int length) {
    appFolder = deepFolder(root + "/apps", "/app/ZorData.sqlite", length) + "/app";
    SupportPlaces::setAppFolder(appFolder);
  }
  // A delivery of three series and an object of its own, in WAL mode with its log kept beside
  // it, already written into the file: the check reads it as SQLite would, on a private copy.
  void makeDeliveryWithKeptLog(const QString& folder) {
    makeAtlas(folder, 3);
    const QString database = folder + "/ZorData.sqlite";
    const QString writing = root + "/writing/ZorData.sqlite";
    QDir(root + "/writing").removeRecursively();
    QDir().mkpath(root + "/writing");
    ASSERT_TRUE(QFile::rename(database, writing));
    {
      QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "log_writer");
      db.setDatabaseName(writing);
      ASSERT_TRUE(db.open());
      {
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec("PRAGMA journal_mode=WAL") && q.next());
        ASSERT_TRUE(q.exec("PRAGMA wal_autocheckpoint=0"));
        ASSERT_TRUE(q.exec("INSERT INTO Universal (uID, u48) VALUES (2, 'Deltoid')"));
        ASSERT_TRUE(q.exec("PRAGMA wal_checkpoint") && q.next());
        ASSERT_EQ(q.value(0).toInt(), 0);
      }
      // Copied while the writer is open: its close would write the log in and remove it.
      for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
        ASSERT_TRUE(QFile::copy(writing + suffix, database + suffix)) << suffix.toStdString();
      ASSERT_GT(QFileInfo(database + "-wal").size(), 32);
      db.close();
    }
    QSqlDatabase::removeDatabase("log_writer");
  }

  void TearDown() override {
    SqliteShortName::setOpenFilesFolder(QStringLiteral("/proc/self/fd"));
    StartupFixture::TearDown();
  }
};

// The support folder, the delivery beside the application and the temporary folder of the
// companions' check lie deeper than SQLite takes a name: start-up takes the delivery in and opens
// the atlas in use.
TEST_F(LongPaths, AnAtlasIsReadWhereverTheFileSystemHoldsIt) {
  const struct {
    int length;
    bool delivered;
  } cases[] = {{505, false}, {700, false}, {3100, false}, {505, true}, {700, true}, {3100, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(QString("%1 characters, %2")
                     .arg(c.length)
                     .arg(c.delivered ? "delivered beside the application" : "in use")
                     .toStdString());
    QDir(root + "/home").removeRecursively();
    QDir(root + "/apps").removeRecursively();
    QDir(root + "/tmp").removeRecursively();
    deepSupport(c.length);
    const EnvironmentSet temp(
        "TMPDIR", deepFolder(root + "/tmp", "/divevazud-check-XXXXXX/ZorData.sqlite", c.length));
    ASSERT_EQ(QDir::tempPath().size() + 38, c.length);
    QDir(root + "/made").removeRecursively();
    makeAtlas(root + "/made");
    moveTo(root + "/made", support);
    if (c.delivered) {
      deepAppFolder(c.length);
      makeDeliveryWithKeptLog(root + "/made");
      moveTo(root + "/made", appFolder);
    }
    ASSERT_EQ((support + "/ZorData.sqlite").size(), c.length);
    ui.clear();
    ui.titles.clear();
    App::instance()->appSupportFolder.clear();
    const App::OpenResult r = App::instance()->Event_Open();
    EXPECT_TRUE(r.completed);
    EXPECT_TRUE(ui.titles.isEmpty()) << ui.titles.join("|").toStdString();
    ASSERT_TRUE(App::instance()->sqlDB.isOpen());
    EXPECT_EQ(objectInUse(1), "Biceps brachii");
    if (c.delivered) {
      EXPECT_EQ(ui.messages.filter("not taken in").join("|").toStdString(), "");
      EXPECT_EQ(objectInUse(2), "Deltoid");
      EXPECT_FALSE(BoundedInput::entryExists(appFolder + "/ZorData.sqlite"));
      EXPECT_TRUE(BoundedInput::entryExists(support + "/ZorData.sqlite-wal"));
    } else {
      EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join("|").toStdString();
    }
    App::instance()->sqlDB.close();
    SupportPlaces::setAppFolder(root + "/app");
    appFolder = root + "/app";
  }
}

// Where the system names no open files by number, a database deeper than SQLite takes is said to
// lie at a path too long, never to be damaged: the window offers no Locate, which could only set
// the sound atlas aside, and a delivery stays where it is.
TEST_F(LongPaths, APathSqliteCannotBeGivenIsSaidToBeTooLong) {
  SqliteShortName::setOpenFilesFolder(root + "/no-open-files");
  for (const bool delivered : {false, true}) {
    SCOPED_TRACE(delivered ? "delivered beside the application" : "in use");
    QDir(root + "/home").removeRecursively();
    QDir(root + "/apps").removeRecursively();
    deepSupport(505);
    QDir(root + "/made").removeRecursively();
    makeAtlas(root + "/made");
    moveTo(root + "/made", support);
    if (delivered) {
      deepAppFolder(505);
      makeAtlas(root + "/made", 3);
      moveTo(root + "/made", appFolder);
    }
    const auto supportBefore = snapshot(support);
    const auto appBefore = snapshot(appFolder);
    SeenPage seen;
    EXPECT_FALSE(openReadingThePage(seen).completed);
    const QString& page = seen.text;
    EXPECT_EQ(ui.titles, QStringList({winSupportFiles::kUnreadableTitle}));
    EXPECT_EQ(ui.locateShown, QList<bool>({false}));
    EXPECT_TRUE(
        page.contains("ZorData.sqlite is in its place, but it cannot be read, as the path "
                      "is too long for SQLite"))
        << page.toStdString();
    EXPECT_TRUE(page.contains(support + "/ZorData.sqlite")) << page.toStdString();
    expectPathOnceAfterWhatToDo(seen);
    EXPECT_FALSE(page.contains("damaged")) << page.toStdString();
    if (delivered) {
      ASSERT_EQ(ui.messages.size(), 1);
      EXPECT_TRUE(ui.messages[0].startsWith(
          "The atlas delivered beside the application was not taken in: " + appFolder +
          "/ZorData.sqlite cannot be read, as the path is too long"))
          << ui.messages[0].toStdString();
      EXPECT_FALSE(ui.messages[0].contains("damaged"));
    } else {
      EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join("|").toStdString();
    }
    EXPECT_EQ(shown(snapshot(support)), shown(supportBefore));
    EXPECT_EQ(shown(snapshot(appFolder)), shown(appBefore));
    SupportPlaces::setAppFolder(root + "/app");
    appFolder = root + "/app";
  }
}

// A database at a path of 4,096 bytes or more, there and readable through its folder: the system
// cannot look it up by its path, so the window says the path is too long, never that the file or
// the support folder is missing, and offers no Locate; nothing is changed.
TEST_F(LongPaths, APathTheSystemCannotLookUpIsSaidToBeTooLong) {
  for (const int length : {4105, 4120, 4300}) {
    SCOPED_TRACE(QString("%1 characters").arg(length).toStdString());
    const QString tail = "/" + QString::fromLatin1(SpecialFolders::kAppIdentifier) + "/" +
                         QString::fromLatin1(AtlasSchema::kFileName);
    const QString dataHome = deepPath(root + "/home", tail, length);
    support = dataHome + "/" + QString::fromLatin1(SpecialFolders::kAppIdentifier);
    ASSERT_EQ((support + "/ZorData.sqlite").size(), length);
    const int folder = openDeep(support);
    ASSERT_GE(folder, 0);
    QDir(root + "/made").removeRecursively();
    makeAtlas(root + "/made");
    for (const char* name : {"ZorData.sqlite", "Rar_Azodav"})
      ASSERT_EQ(
          ::renameat(AT_FDCWD, QFile::encodeName(root + "/made/" + name).constData(), folder, name),
          0);
    qputenv("XDG_DATA_HOME", dataHome.toUtf8());
    const QStringList before = namesBelow(folder);
    ASSERT_GT(before.size(), 30);
    SeenPage seen;
    const App::OpenResult r = openReadingThePage(seen);
    const QString& page = seen.text;
    EXPECT_FALSE(r.completed);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(ui.titles, QStringList({winSupportFiles::kPathTooLongTitle}));
    EXPECT_EQ(ui.locateShown, QList<bool>({false}));
    EXPECT_TRUE(
        page.contains("ZorData.sqlite cannot be read, as the path is too long for the "
                      "system to look it up."))
        << page.toStdString();
    EXPECT_TRUE(page.contains(support + "/ZorData.sqlite")) << page.toStdString();
    expectPathOnceAfterWhatToDo(seen);
    EXPECT_FALSE(page.contains("bug")) << page.toStdString();
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join("|").toStdString();
    EXPECT_TRUE(ui.reports.isEmpty()) << ui.reports.join("|").toStdString();
    EXPECT_EQ(namesBelow(folder), before);
    // What the system cannot name by its path goes by its open folders.
    const int home = openDeep(root + "/home");
    removeBelow(home);
    ::close(home);
    ::close(folder);
  }
}

// The atlas delivered beside the application at a path of 4,096 bytes or more, the database's
// alone or both items': the system cannot look it up, so one message says so, naming the path
// once, and nothing moves; start-up goes on as without a delivery, with the atlas in use or, where
// there is none, the support-files window.
TEST_F(LongPaths, AnAtlasBesideTheApplicationTheSystemCannotLookUpIsSaidToBeTooLong) {
  for (const int length : {4096, 4148}) {
    for (const bool inUse : {false, true}) {
      SCOPED_TRACE(QString("%1 characters, %2")
                       .arg(length)
                       .arg(inUse ? "an atlas in use" : "no atlas in use")
                       .toStdString());
      QDir(support).removeRecursively();
      if (inUse) makeAtlas(support);
      const QString beside = deepPath(root + "/apps", "/ZorData.sqlite", length);
      ASSERT_EQ((beside + "/ZorData.sqlite").size(), length);
      const int folder = openDeep(beside);
      ASSERT_GE(folder, 0);
      QDir(root + "/made").removeRecursively();
      makeAtlas(root + "/made", 3);
      for (const char* name : {"ZorData.sqlite", "Rar_Azodav"})
        ASSERT_EQ(::renameat(AT_FDCWD, QFile::encodeName(root + "/made/" + name).constData(),
                             folder, name),
                  0);
      SupportPlaces::setAppFolder(beside);
      appFolder = beside;
      const QStringList delivered = namesBelow(folder);
      const auto supportBefore = snapshot(support);
      SeenPage seen;
      const App::OpenResult r = openReadingThePage(seen);
      // At 4,096 the image folder is seen there; at more, nothing of the delivery is.
      const QString told =
          (length == 4096
               ? "The atlas delivered beside the application was not taken in: " + beside +
                     "/ZorData.sqlite cannot be read, as the path is too long for "
                     "the system to look it up. Nothing was moved."
               : "Whether an atlas was delivered beside the application cannot be "
                 "looked up, as the path " +
                     beside +
                     "/ZorData.sqlite is too long for the system to look it up. "
                     "Nothing was moved.") +
          kShorterFolder + (inUse ? " The atlas in use stays as it is." : "");
      EXPECT_EQ(ui.messages.join("|").toStdString(), told.toStdString());
      expectMessagesTrue(supportBefore, {});
      EXPECT_EQ(r.completed, inUse);
      EXPECT_EQ(r.exitCode, 0);
      if (inUse) {
        EXPECT_TRUE(ui.titles.isEmpty()) << ui.titles.join("|").toStdString();
        EXPECT_EQ(objectInUse(1), "Biceps brachii");
      } else {
        EXPECT_EQ(ui.titles.join("|").toStdString(),
                  "ZorData.sqlite \u2022 Not Found In Expected Location");
        EXPECT_EQ(ui.locateShown, QList<bool>({true}));
      }
      EXPECT_TRUE(ui.reports.isEmpty()) << ui.reports.join("|").toStdString();
      EXPECT_EQ(namesBelow(folder), delivered);
      App::instance()->sqlDB.close();
      SupportPlaces::setAppFolder(root + "/app");
      appFolder = root + "/app";
      const int apps = openDeep(root + "/apps");
      removeBelow(apps);
      ::close(apps);
      ::close(folder);
    }
  }
}

// The application in a folder so deep that the system cannot look up the database's path beside
// it, with nothing there: no delivery is said to be refused, as none can be seen; the message says
// that whether one lies there cannot be looked up, and what to do to have one taken in.
TEST_F(LongPaths, NothingBesideAnApplicationTooDeepToLookBesideItIsNoDeliveryRefused) {
  const QString beside = deepPath(root + "/apps", QString(), 4083);
  ASSERT_EQ(beside.size(), 4083);
  const int folder = openDeep(beside);
  ASSERT_GE(folder, 0);
  SupportPlaces::setAppFolder(beside);
  for (const bool inUse : {false, true}) {
    SCOPED_TRACE(inUse ? "an atlas in use" : "no atlas in use");
    QDir(support).removeRecursively();
    if (inUse) makeAtlas(support);
    const auto supportBefore = snapshot(support);
    SeenPage seen;
    const App::OpenResult r = openReadingThePage(seen);
    EXPECT_EQ(
        ui.messages.join("|").toStdString(),
        ("Whether an atlas was delivered beside the application cannot be looked up, as "
         "the path " +
         beside + "/ZorData.sqlite is too long for the system to look it up. Nothing was moved." +
         kShorterFolder + (inUse ? " The atlas in use stays as it is." : ""))
            .toStdString());
    EXPECT_EQ(r.completed, inUse);
    EXPECT_EQ(shown(atlasOf(snapshot(support))), shown(atlasOf(supportBefore)));
    EXPECT_TRUE(namesBelow(folder).isEmpty()) << namesBelow(folder).join("|").toStdString();
    App::instance()->sqlDB.close();
  }
  SupportPlaces::setAppFolder(root + "/app");
  const int apps = openDeep(root + "/apps");
  removeBelow(apps);
  ::close(apps);
  ::close(folder);
}

// The application in a folder whose path is too long for the system to give it (4,096 bytes or
// more): the viewer cannot look beside itself for a delivered atlas, so it says so at start-up, and
// start-up goes on with the atlas in use or, where there is none, the support-files window.
TEST_F(LongPaths, AnApplicationWhosePathTheSystemCannotGiveSaysItCannotLookBesideItself) {
  for (const bool inUse : {false, true}) {
    SCOPED_TRACE(inUse ? "an atlas in use" : "no atlas in use");
    QDir(support).removeRecursively();
    if (inUse) makeAtlas(support);
    // The system gives the application no path of its own folder.
    SupportPlaces::setAppFolder(QString());
    const auto supportBefore = snapshot(support);
    SeenPage seen;
    const App::OpenResult r = openReadingThePage(seen);
    EXPECT_EQ(ui.messages.join("|").toStdString(),
              std::string("No atlas delivered beside the application can be looked for, as the "
                          "path of the application's own folder is too long for the system to "
                          "give it. Nothing was moved.") +
                  kShorterFolder + (inUse ? " The atlas in use stays as it is." : ""));
    EXPECT_EQ(r.completed, inUse);
    EXPECT_EQ(r.exitCode, 0);
    if (inUse) {
      EXPECT_TRUE(ui.titles.isEmpty()) << ui.titles.join("|").toStdString();
      EXPECT_EQ(objectInUse(1), "Biceps brachii");
      EXPECT_EQ(shown(snapshot(support)), shown(supportBefore));
    } else {
      EXPECT_EQ(ui.titles.join("|").toStdString(),
                "ZorData.sqlite \u2022 Not Found In Expected Location");
    }
    EXPECT_TRUE(ui.reports.isEmpty()) << ui.reports.join("|").toStdString();
    App::instance()->sqlDB.close();
    SupportPlaces::setAppFolder(root + "/app");
  }
}
