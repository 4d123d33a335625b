#include "common/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>

#include "common/BoundedInput.h"
#include "common/FileTools.h"

namespace {
// A lock file that the holder letting go removed between its opening here and its lock is opened
// anew; failing that so many times in a row, something keeps replacing it.
constexpr int kAttempts = 8;

}  // namespace

FolderLock::FolderLock(const QString& path, bool followLink) : path_(path) {
  folderFd_ = ::open(QFile::encodeName(path).constData(),
                     O_RDONLY | O_DIRECTORY | O_CLOEXEC | (followLink ? 0 : O_NOFOLLOW));
  lock();
}

FolderLock::FolderLock(int parentFd, const char* name) : path_(QFile::decodeName(name)) {
  folderFd_ = ::openat(parentFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  lock();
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

void FolderLock::lock() {
  if (folderFd_ < 0) {
    const int error = errno;
    fail(path_ + " cannot be opened: " + FileTools::ErrorText(error), error);
    return;
  }
  const QString lockPath = path_ + "/" + kFileName;
  for (int attempt = 0; attempt < kAttempts && lockFd_ < 0 && !busy_ && failure_.isEmpty();
       ++attempt) {
    // Looked at before it is opened: opening a device or a FIFO could act or wait.
    struct stat named {};
    if (::fstatat(folderFd_, kFileName, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
        !S_ISREG(named.st_mode)) {
      fail(lockPath + " " + BoundedInput::notRegularKind(named.st_mode), EEXIST);
      break;
    }
    const int fd =
        ::openat(folderFd_, kFileName,
                 O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600);
    if (fd < 0) {
      const int error = errno;
      // Something else took the name meanwhile: said as what it is.
      if (::fstatat(folderFd_, kFileName, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
          !S_ISREG(named.st_mode))
        fail(lockPath + " " + BoundedInput::notRegularKind(named.st_mode), EEXIST);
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
        fail(lockPath + " " + BoundedInput::notRegularKind(opened.st_mode), EEXIST);
      else
        fail(lockPath + " cannot be made: " + FileTools::ErrorText(error), error);
      break;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      const int error = errno;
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
    if (::flock(folderFd_, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK) return;
    busy_ = true;
  } else if (!busy_ && failure_.isEmpty()) {
    fail(lockPath + " is replaced each time it is locked", EAGAIN);
  }
  letGo();
}

void FolderLock::letGo() {
  if (lockFd_ >= 0) {
    // Removed while still held: whoever opened it meanwhile finds it gone once it has the lock,
    // and opens the one now in its place.
    if (stillNamed(lockFd_)) ::unlinkat(folderFd_, kFileName, 0);
    ::close(lockFd_);
    lockFd_ = -1;
  }
  if (folderFd_ >= 0) ::close(folderFd_);
  folderFd_ = -1;
}

FolderLock::~FolderLock() { letGo(); }
