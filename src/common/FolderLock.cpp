#include "common/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <cerrno>

#include "common/BoundedInput.h"
#include "common/FileTools.h"

namespace {
// A lock file that the holder letting go removed between its opening here and its lock is opened
// anew; failing that so many times in a row, something keeps replacing it.
constexpr int kAttempts = 8;
// How often a busy lock is tried again while waiting.
constexpr int kRetryMilliseconds = 25;
}  // namespace

FolderLock::FolderLock(const QString& path, bool followLink) : path_(path) {
  folderFd_ = ::open(QFile::encodeName(path).constData(),
                     O_RDONLY | O_DIRECTORY | O_CLOEXEC | (followLink ? 0 : O_NOFOLLOW));
  lock({});
}

FolderLock::FolderLock(const QString& path, const Shared& shared) : path_(path) {
  folderFd_ = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  lock(shared);
}

FolderLock::FolderLock(int parentFd, const char* name) : path_(QFile::decodeName(name)) {
  folderFd_ = ::openat(parentFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  lock({});
}

void FolderLock::fail(const QString& why, int error) {
  failure_ = why;
  error_ = error != 0 ? error : EIO;
}

bool FolderLock::stillNamed(int fd) const {
  struct stat held {};
  struct stat named {};
  return ::fstat(fd, &held) == 0 && held.st_nlink > 0 &&
         ::fstatat(folderFd_, kFileName, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
         named.st_dev == held.st_dev && named.st_ino == held.st_ino;
}

bool FolderLock::lockFolder() {
  if (::flock(folderFd_, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK) return true;
  busy_ = true;
  return false;
}

void FolderLock::lock(const Shared& shared) {
  folderAloneAllowed_ = shared.onFolderAlone;
  if (folderFd_ < 0) {
    const int error = errno;
    fail(path_ + " cannot be opened: " + FileTools::ErrorText(error), error);
    return;
  }
  QElapsedTimer waited;
  waited.start();
  for (;;) {
    tryOnce();
    if (!busy_ || waited.elapsed() >= shared.waitMilliseconds) break;
    busy_ = false;
    QThread::msleep(kRetryMilliseconds);
  }
  if (!held()) letGo();
}

void FolderLock::tryOnce() {
  const QString lockPath = path_ + "/" + kFileName;
  warning_.clear();
  for (int attempt = 0;
       attempt < kAttempts && lockFd_ < 0 && !busy_ && failure_.isEmpty() && warning_.isEmpty();
       ++attempt) {
    // Looked at before it is opened: opening a device or a FIFO could act or wait.
    struct stat named {};
    if (::fstatat(folderFd_, kFileName, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
        !S_ISREG(named.st_mode)) {
      warning_ = lockPath + " " + BoundedInput::notRegularKind(named.st_mode);
      break;
    }
    bool made = true;
    int fd =
        ::openat(folderFd_, kFileName,
                 O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600);
    if (fd < 0 && errno == EEXIST) {
      made = false;
      fd = ::openat(folderFd_, kFileName, O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
      if (fd < 0 && errno == ENOENT) continue;  // let go meanwhile
    }
    if (fd < 0) {
      const int error = errno;
      // Something else took the name meanwhile: said as what it is.
      if (::fstatat(folderFd_, kFileName, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
          !S_ISREG(named.st_mode))
        warning_ = lockPath + " " + BoundedInput::notRegularKind(named.st_mode);
      else
        fail(lockPath + " cannot be made: " + FileTools::ErrorText(error), error);
      break;
    }
    // Checked on the open file, so nothing put in its place meanwhile slips through.
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
      const int error = errno;
      ::close(fd);
      if (opened.st_mode != 0)
        warning_ = lockPath + " " + BoundedInput::notRegularKind(opened.st_mode);
      else
        fail(lockPath + " cannot be made: " + FileTools::ErrorText(error), error);
      break;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      const int error = errno;
      // A file system without locks keeps no lock file of this viewer's.
      if (made && error != EWOULDBLOCK && stillNamed(fd)) ::unlinkat(folderFd_, kFileName, 0);
      ::close(fd);
      if (error == EWOULDBLOCK)
        busy_ = true;
      else
        fail(lockPath + " cannot be locked: " + FileTools::ErrorText(error), error);
      break;
    }
    if (stillNamed(fd))
      lockFd_ = fd;
    else
      ::close(fd);
  }
  if (lockFd_ >= 0) {
    // A viewer of an earlier version locks the folder itself: that lock is taken too, where the
    // system grants it (a file server does not, on a folder), so that the two never act at once.
    if (lockFolder()) return;
  } else if (!warning_.isEmpty()) {
    // No lock file can be had: the folder's own lock, which every holder takes too, stands for
    // it where the system grants it.
    if (folderAloneAllowed_ && ::flock(folderFd_, LOCK_EX | LOCK_NB) == 0) {
      onFolderAlone_ = true;
      return;
    }
    if (folderAloneAllowed_ && errno == EWOULDBLOCK) {
      busy_ = true;
    } else {
      fail(warning_, EEXIST);
      warning_.clear();
    }
  } else if (!busy_ && failure_.isEmpty()) {
    fail(lockPath + " is replaced each time it is locked", EAGAIN);
  }
  releaseFile();
}

void FolderLock::releaseFile() {
  if (lockFd_ < 0) return;
  // Removed while still held: whoever opened it meanwhile finds it gone once it has the lock,
  // and opens the one now in its place.
  if (stillNamed(lockFd_)) ::unlinkat(folderFd_, kFileName, 0);
  ::close(lockFd_);
  lockFd_ = -1;
}

void FolderLock::letGo() {
  releaseFile();
  onFolderAlone_ = false;
  if (folderFd_ >= 0) ::close(folderFd_);
  folderFd_ = -1;
}

FolderLock::~FolderLock() { letGo(); }
