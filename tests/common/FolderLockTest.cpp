// A folder's lock: one holder at a time, in this process or another, held on a regular lock file
// in the folder opened for writing (the only lock a file server grants) and on the folder as
// earlier versions hold it, the lock file gone once let go; a lock file's name taken by anything
// else is refused, never followed and never waited on.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <functional>

#include "common/FolderLock.h"
#include "support/SystemHooks.h"

namespace {

// The folder's entries, hidden ones included.
QStringList entries(const QString& folder) {
  return QDir(folder).entryList(
      QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

QByteArray bytesOf(const QString& path) { return QFile::encodeName(path); }

void writeFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

class FolderLockTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    folder = dir.path() + "/folder";
    ASSERT_TRUE(QDir().mkpath(folder));
    writeFile(folder + "/kept", "the folder's own file");
  }
  QString lockFile() const { return folder + "/" + FolderLock::kFileName; }

  // A process of its own that holds the folder's lock, for so many milliseconds (-1: until it is
  // killed); its id once it holds it, or 0 when it does not.
  pid_t holderFor(int milliseconds) const {
    int ready[2];
    if (::pipe(ready) != 0) return 0;
    const pid_t child = ::fork();
    if (child == 0) {
      const FolderLock lock(folder);
      (void)!::write(ready[1], lock.held() ? "h" : "n", 1);
      if (milliseconds < 0)
        for (;;) ::pause();
      ::usleep(useconds_t(milliseconds) * 1000);
      ::_exit(0);
    }
    ::close(ready[1]);
    char said = 0;
    const bool held = child > 0 && ::read(ready[0], &said, 1) == 1 && said == 'h';
    ::close(ready[0]);
    return held ? child : 0;
  }

  // The lock file's name taken by something a lock file never is.
  struct Taken {
    const char* name;
    std::function<void()> make;
    const char* says;
  };
  std::vector<Taken> taken(const QString& elsewhere) const {
    const QString lock = lockFile();
    return {
        {"a link to a file elsewhere",
         [=] { ASSERT_TRUE(QFile::link(elsewhere + "/target", lock)); },
         "is a link, not a regular file"},
        {"a link that leads nowhere", [=] { ASSERT_TRUE(QFile::link(elsewhere + "/none", lock)); },
         "is a link, not a regular file"},
        {"a FIFO", [=] { ASSERT_EQ(::mkfifo(bytesOf(lock).constData(), 0600), 0); },
         "is a FIFO, not a regular file"},
        {"a folder", [=] { ASSERT_TRUE(QDir().mkdir(lock)); }, "is a folder, not a file"},
    };
  }

  QTemporaryDir dir;
  QString folder;
};

TEST_F(FolderLockTest, OneHolderAtATimeOnAFileOpenedForWritingGoneOnceLetGo) {
  {
    const FolderLock first(folder);
    ASSERT_TRUE(first.held()) << first.failure().toStdString();
    EXPECT_FALSE(first.busy());
    EXPECT_TRUE(first.failure().isEmpty());
    // The lock is on a regular file that a file server lets a writer lock.
    const int other = ::open(bytesOf(lockFile()).constData(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    ASSERT_GE(other, 0);
    EXPECT_NE(::flock(other, LOCK_EX | LOCK_NB), 0);
    EXPECT_EQ(errno, EWOULDBLOCK);
    ::close(other);

    const FolderLock second(folder);
    EXPECT_FALSE(second.held());
    EXPECT_TRUE(second.busy());
    EXPECT_TRUE(second.failure().isEmpty());
    const int parent = ::open(bytesOf(dir.path()).constData(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(parent, 0);
    const FolderLock byEntry(parent, "folder");
    ::close(parent);
    EXPECT_TRUE(byEntry.busy());
  }
  EXPECT_EQ(entries(folder), QStringList({"kept"}));
  const FolderLock again(folder);
  EXPECT_TRUE(again.held());
}

// A holder in another process keeps the lock until it ends, however it ends; the lock file a
// killed holder left is taken over, and goes once let go.
TEST_F(FolderLockTest, AHolderInAnotherProcessExcludesUntilItIsKilled) {
  const pid_t child = holderFor(-1);
  ASSERT_GT(child, 0);
  {
    const FolderLock mine(folder);
    EXPECT_FALSE(mine.held());
    EXPECT_TRUE(mine.busy());
  }
  ASSERT_EQ(::kill(child, SIGKILL), 0);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_EQ(entries(folder), QStringList({FolderLock::kFileName, "kept"}));
  {
    const FolderLock mine(folder);
    EXPECT_TRUE(mine.held()) << mine.failure().toStdString();
  }
  EXPECT_EQ(entries(folder), QStringList({"kept"}));
}

// A viewer of an earlier version locks the folder itself: while it does, the lock is busy and no
// lock file is left; while the lock is held, such a viewer finds the folder busy too.
TEST_F(FolderLockTest, AHolderOfTheFolderItselfAsEarlierVersionsLockItExcludesBothWays) {
  const int earlier = ::open(bytesOf(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(earlier, 0);
  ASSERT_EQ(::flock(earlier, LOCK_EX | LOCK_NB), 0);
  {
    const FolderLock lock(folder);
    EXPECT_FALSE(lock.held());
    EXPECT_TRUE(lock.busy());
  }
  EXPECT_EQ(entries(folder), QStringList({"kept"}));
  ASSERT_EQ(::flock(earlier, LOCK_UN), 0);
  {
    const FolderLock lock(folder);
    ASSERT_TRUE(lock.held());
    EXPECT_NE(::flock(earlier, LOCK_EX | LOCK_NB), 0);
    EXPECT_EQ(errno, EWOULDBLOCK);
  }
  EXPECT_EQ(::flock(earlier, LOCK_EX | LOCK_NB), 0);
  ::close(earlier);
}

// What a snapshot compares: each entry below a folder with its kind and, for a file, its bytes.
QStringList contents(const QString& folder) {
  QStringList out;
  for (const QString& name : entries(folder)) {
    const QString path = folder + "/" + name;
    struct stat st {};
    ::lstat(bytesOf(path).constData(), &st);
    QString line = name + " " + QString::number(st.st_mode & S_IFMT, 8);
    if (S_ISREG(st.st_mode)) {
      QFile f(path);
      if (f.open(QIODevice::ReadOnly)) line += " " + f.readAll();
    }
    out << line;
  }
  return out;
}

// Whatever else has the lock file's name is refused, by either way of naming the folder: a link
// is not followed (its target is neither made nor changed nor locked), a FIFO is not waited on.
TEST_F(FolderLockTest, ALockFileNameTakenByAnythingElseIsRefusedAndNeverFollowed) {
  const QString elsewhere = dir.path() + "/elsewhere";
  ASSERT_TRUE(QDir().mkpath(elsewhere));
  writeFile(elsewhere + "/target", "a file of the user's");
  for (const Taken& c : taken(elsewhere)) {
    SCOPED_TRACE(c.name);
    ::unlink(bytesOf(lockFile()).constData());
    ::rmdir(bytesOf(lockFile()).constData());
    c.make();
    const QStringList folderBefore = contents(folder);
    const QStringList elsewhereBefore = contents(elsewhere);
    {
      const FolderLock lock(folder);
      EXPECT_FALSE(lock.held());
      EXPECT_FALSE(lock.busy());
      EXPECT_EQ(lock.failure(), lockFile() + " " + c.says);
      EXPECT_NE(lock.error(), 0);
      const int parent = ::open(bytesOf(dir.path()).constData(), O_RDONLY | O_DIRECTORY);
      ASSERT_GE(parent, 0);
      const FolderLock byEntry(parent, "folder");
      ::close(parent);
      EXPECT_FALSE(byEntry.held());
      EXPECT_FALSE(byEntry.busy());
      EXPECT_EQ(byEntry.failure(), QString("folder/") + FolderLock::kFileName + " " + c.says);
    }
    EXPECT_EQ(contents(folder), folderBefore);
    EXPECT_EQ(contents(elsewhere), elsewhereBefore);
    // The link's target was never locked.
    const int target = ::open(bytesOf(elsewhere + "/target").constData(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(target, 0);
    EXPECT_EQ(::flock(target, LOCK_EX | LOCK_NB), 0);
    ::close(target);
  }
}

// A folder that is not there is no lock held and none busy, with the reason.
TEST_F(FolderLockTest, AFolderThatIsNotThereIsAFailureWithItsReason) {
  const FolderLock lock(dir.path() + "/none");
  EXPECT_FALSE(lock.held());
  EXPECT_FALSE(lock.busy());
  EXPECT_EQ(lock.failure(), dir.path() + "/none cannot be opened: No such file or directory");
  EXPECT_EQ(lock.error(), ENOENT);
  EXPECT_FALSE(QFileInfo::exists(dir.path() + "/none"));
}

// A file system that grants no lock (flock fails with ENOLCK) keeps no lock file of the viewer's:
// the lock is refused with its reason, and the folder holds what it held.
TEST_F(FolderLockTest, AFileSystemWithoutLocksKeepsNoLockFile) {
  SystemHooks::setFlock([](int, int) { return ENOLCK; });
  {
    const FolderLock lock(folder);
    EXPECT_FALSE(lock.held());
    EXPECT_FALSE(lock.busy());
    EXPECT_EQ(lock.error(), ENOLCK);
    EXPECT_TRUE(lock.failure().startsWith(lockFile() + " cannot be locked: "))
        << lock.failure().toStdString();
  }
  SystemHooks::setFlock(nullptr);
  EXPECT_EQ(entries(folder), QStringList({"kept"}));
}

// Where the lock of a folder shared by several viewers is asked for, a lock file's name taken by
// anything else leaves the lock on the folder itself, named in the warning: the entry is never
// followed or changed, and a second such lock finds the folder busy.
TEST_F(FolderLockTest, ALockFileNameTakenLeavesASharedLockOnTheFolderAlone) {
  const QString elsewhere = dir.path() + "/elsewhere";
  ASSERT_TRUE(QDir().mkpath(elsewhere));
  writeFile(elsewhere + "/target", "a file of the user's");
  for (const Taken& c : taken(elsewhere)) {
    SCOPED_TRACE(c.name);
    ::unlink(bytesOf(lockFile()).constData());
    ::rmdir(bytesOf(lockFile()).constData());
    c.make();
    const QStringList folderBefore = contents(folder);
    const QStringList elsewhereBefore = contents(elsewhere);
    {
      const FolderLock lock(folder, FolderLock::Shared{0, true});
      EXPECT_TRUE(lock.held());
      EXPECT_EQ(lock.warning(), lockFile() + " " + c.says);
      const FolderLock second(folder, FolderLock::Shared{0, true});
      EXPECT_FALSE(second.held());
      EXPECT_TRUE(second.busy());
      // One of an earlier version, locking the folder, is kept out too.
      const int earlier = ::open(bytesOf(folder).constData(), O_RDONLY | O_DIRECTORY);
      ASSERT_GE(earlier, 0);
      EXPECT_NE(::flock(earlier, LOCK_EX | LOCK_NB), 0);
      ::close(earlier);
    }
    EXPECT_EQ(contents(folder), folderBefore);
    EXPECT_EQ(contents(elsewhere), elsewhereBefore);
    const FolderLock again(folder, FolderLock::Shared{0, true});
    EXPECT_TRUE(again.held());
  }
}

// A shared lock asked for with a wait is had once the other holder lets go within it.
TEST_F(FolderLockTest, ASharedLockWaitsForTheHolderToLetGo) {
  const pid_t child = holderFor(200);
  ASSERT_GT(child, 0);
  const FolderLock mine(folder, FolderLock::Shared{60000, true});
  EXPECT_TRUE(mine.held()) << mine.failure().toStdString();
  int status = 0;
  EXPECT_EQ(::waitpid(child, &status, 0), child);
}

}  // namespace
