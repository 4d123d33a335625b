// A move into the support folder, and start-up's settling of one that was cut off, never go on
// unlocked: where the folder's lock cannot be taken, nothing is moved or settled, and the user is
// told why.
#include <sys/stat.h>

#include <functional>

#include "app/SupportMoveRecord.h"
#include "common/FolderLock.h"
#include "startup/StartupFixture.h"

namespace {

class MoveLock : public StartupFixture {
 protected:
  QString lockFile() const { return support + "/" + FolderLock::kFileName; }
  // The lock file's name taken by something a lock is never held on.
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

// A delivery into a support folder that cannot be locked stays beside the application, saying
// why, and start-up goes on with the atlas in use; nothing anywhere changes.
TEST_F(MoveLock, ADeliveryIntoAFolderThatCannotBeLockedMovesNothing) {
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
    const auto before = snapshot(root);
    ui.clear();
    const App::OpenResult r = App::instance()->Event_Open();
    EXPECT_TRUE(r.completed);
    EXPECT_TRUE(App::instance()->sqlDB.isOpen());
    EXPECT_TRUE(ui.reports.isEmpty()) << ui.reports.join("|").toStdString();
    EXPECT_EQ(
        ui.messages,
        QStringList({"The atlas delivered beside the application was not taken in, as "
                     "moving it failed: The folder " +
                     support + " cannot be locked against another move, so nothing was moved: " +
                     lockFile() + " " + c.says +
                     ". It stays beside the application. The atlas in use stays as it is."}));
    EXPECT_EQ(shown(snapshot(root)), shown(before));
    App::instance()->sqlDB.close();
  }
}

// A cut move's record in a support folder that cannot be locked is left as it is, with
// everything else, and the user is told why; start-up goes on.
TEST_F(MoveLock, ACutMoveInAFolderThatCannotBeLockedIsLeftAndSaysWhy) {
  for (const Taken& c : taken()) {
    SCOPED_TRACE(c.name);
    QDir(support).removeRecursively();
    QDir(root + "/elsewhere").removeRecursively();
    QDir().mkpath(root + "/elsewhere");
    makeAtlas(support);
    // Settled only once the folder is locked, so what the record holds is never read.
    writeFile(support + "/" + SupportMoveRecord::kName, "a record");
    c.make(lockFile(), root + "/elsewhere");
    const auto before = snapshot(root);
    ui.clear();
    const App::OpenResult r = App::instance()->Event_Open();
    EXPECT_TRUE(r.completed);
    EXPECT_EQ(ui.messages,
              QStringList({"The last move into the support folder " + support +
                           " was cut off, and it cannot be put right now, as the folder cannot "
                           "be locked against another move: " +
                           lockFile() + " " + c.says +
                           ". Nothing was changed; the next start tries again."}));
    EXPECT_EQ(shown(snapshot(root)), shown(before));
    App::instance()->sqlDB.close();
  }
}

}  // namespace
