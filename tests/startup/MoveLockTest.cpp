// A move into the support folder, and start-up's settling of one that was cut off, never go on
// unlocked: where the lock file's name is taken by something else, the folder's own lock stands
// for it, and the user is told what that entry is and to remove it.
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include "atlasmove/SupportMoveRecord.h"
#include "common/FolderLock.h"
#include "startup/StartupFixture.h"

namespace {

class MoveLock : public StartupFixture {
 protected:
  QString lockFile() const { return support + "/" + FolderLock::kFileName; }
  // The lock file's name taken by something a lock file never is.
  struct Taken {
    const char* name;
    std::function<void(const QString& lockFile, const QString& elsewhere)> make;
    const char* says;
  };
  static const std::vector<Taken>& taken() {
    static const std::vector<Taken> table = {
        {"a link to a file of the user's",
         [](const QString& lock, const QString& elsewhere) {
           writeFile(elsewhere + "/notes.txt", "the user's notes");
           ASSERT_TRUE(QFile::link(elsewhere + "/notes.txt", lock));
         },
         "is a link, not a regular file"},
        {"a FIFO",
         [](const QString& lock, const QString&) {
           ASSERT_EQ(::mkfifo(QFile::encodeName(lock).constData(), 0600), 0);
         },
         "is a FIFO, not a regular file"},
        {"a folder", [](const QString& lock, const QString&) { ASSERT_TRUE(QDir().mkpath(lock)); },
         "is a folder, not a file"},
    };
    return table;
  }
};

// A lock file's name taken by anything else leaves the support folder locked on the folder
// alone: a delivery is taken in, the entry is named with what to do, and it is neither followed
// nor changed.
TEST_F(MoveLock, ALockEntryThatIsNoFileIsNamedAndADeliveryIsTakenIn) {
  for (const Taken& c : taken()) {
    SCOPED_TRACE(c.name);
    QDir(support).removeRecursively();
    QDir(appFolder).removeRecursively();
    QDir(root + "/elsewhere").removeRecursively();
    QDir().mkpath(root + "/elsewhere");
    makeAtlas(support);
    makeAtlas(appFolder);
    // A delivery that differs from the atlas in use, which alone is taken in.
    writeFile(appFolder + "/Rar_Azodav/Series00/p002.png", "new picture");
    c.make(lockFile(), root + "/elsewhere");
    const auto delivered = snapshot(appFolder);
    const auto elsewhere = snapshot(root + "/elsewhere");
    struct stat entry {};
    ASSERT_EQ(::lstat(QFile::encodeName(lockFile()).constData(), &entry), 0);
    ui.clear();
    const App::OpenResult r = App::instance()->Event_Open();
    EXPECT_TRUE(r.completed);
    EXPECT_TRUE(App::instance()->sqlDB.isOpen());
    EXPECT_TRUE(ui.reports.isEmpty()) << ui.reports.join("|").toStdString();
    ASSERT_EQ(keptFolders("Replaced atlas ").size(), 1);
    EXPECT_EQ(ui.messages,
              QStringList({lockFile() + " " + c.says +
                               ". Remove it, so that a move into the support folder can be "
                               "locked against another viewer's on every kind of disk.",
                           "The atlas delivered beside the application replaced the one in use. "
                           "The replaced one was kept in " +
                               support + "/" + keptFolders("Replaced atlas ")[0]}));
    EXPECT_EQ(shown(atlasOf(snapshot(support))), shown(atlasOf(delivered)));
    EXPECT_TRUE(snapshot(appFolder).isEmpty());
    EXPECT_EQ(shown(snapshot(root + "/elsewhere")), shown(elsewhere));
    struct stat after {};
    ASSERT_EQ(::lstat(QFile::encodeName(lockFile()).constData(), &after), 0);
    EXPECT_EQ(after.st_ino, entry.st_ino);
    App::instance()->sqlDB.close();
  }
}

// A cut move's record in a support folder whose lock file's name is taken is settled on the
// folder's own lock, and the entry is named with what to do; start-up goes on with a whole atlas.
TEST_F(MoveLock, ACutMoveBesideALockEntryThatIsNoFileIsSettled) {
  for (const Taken& c : taken()) {
    SCOPED_TRACE(c.name);
    QDir(support).removeRecursively();
    QDir(appFolder).removeRecursively();
    QDir(root + "/elsewhere").removeRecursively();
    QDir().mkpath(root + "/elsewhere");
    makeAtlas(support);
    makeAtlas(appFolder);
    writeFile(appFolder + "/Rar_Azodav/Series00/p002.png", "new picture");
    const auto delivered = snapshot(appFolder);
    // Killed in the same disk's move once the new database is in place, before the image
    // folder's.
    const QString imagesInPlace =
        "rename " + support + "/.Rar_Azodav.incoming to " + support + "/Rar_Azodav";
    ASSERT_TRUE(killedDuring(
        [&](const QString& step) {
          if (step == imagesInPlace) ::kill(::getpid(), SIGKILL);
          return 0;
        },
        [&] { startUpQuitting(); }));
    ASSERT_FALSE(QFileInfo::exists(support + "/Rar_Azodav"));
    // The lock file the killed viewer left gives its name to something else.
    ASSERT_TRUE(QFile::remove(lockFile()));
    c.make(lockFile(), root + "/elsewhere");
    ui.clear();
    const App::OpenResult r = App::instance()->Event_Open();
    EXPECT_TRUE(r.completed);
    EXPECT_TRUE(App::instance()->sqlDB.isOpen());
    ASSERT_EQ(ui.messages.size(), 2) << ui.messages.join("|").toStdString();
    EXPECT_EQ(ui.messages[0], lockFile() + " " + c.says +
                                  ". Remove it, so that a move into the support folder can be "
                                  "locked against another viewer's on every kind of disk.");
    EXPECT_TRUE(ui.messages[1].startsWith(
        "The last move into the support folder " + support +
        " was cut off after all it brought had arrived, so it was finished: the new "
        "ZorData.sqlite and Rar_Azodav are in place, and what was replaced was kept in "))
        << ui.messages[1].toStdString();
    EXPECT_EQ(shown(atlasOf(snapshot(support))), shown(atlasOf(delivered)));
    EXPECT_TRUE(hiddenInSupport().filter(QRegularExpression("incoming|old")).isEmpty());
    App::instance()->sqlDB.close();
    ::unlink(QFile::encodeName(lockFile()).constData());
    ::rmdir(QFile::encodeName(lockFile()).constData());
  }
}

}  // namespace
