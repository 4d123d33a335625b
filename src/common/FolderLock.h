#pragma once

#include <QString>

// An exclusive lock on a folder, taken without waiting, that the system lets go however the
// process ends: a process that finds it held knows the folder is in use by a live one. It is held
// on a lock file in the folder (kFileName), opened for writing, since a file server grants a lock
// on nothing else, and on the folder itself where the system grants that too, as viewers of
// earlier versions lock it. A lock file that is no regular file is refused, never followed or
// waited on.
// Letting go removes the lock file, so a folder holds it only while it is locked, or after a
// holder was killed until the next lock.
class FolderLock {
 public:
  // The lock file's name in the folder.
  static constexpr const char* kFileName = ".divevazud-lock";

  // Opens and locks the folder at path; with followLink false, a link there is refused.
  explicit FolderLock(const QString& path, bool followLink = true);
  // Opens and locks the entry name of the open folder parentFd, never through a link.
  FolderLock(int parentFd, const char* name);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  // True when the lock is held by this object.
  bool held() const { return lockFd_ >= 0; }
  // True when another holder has the lock.
  bool busy() const { return busy_; }
  // Why the lock could not be taken when it is neither held nor busy, as a clause ("… cannot be
  // made: Read-only file system"); empty otherwise.
  const QString& failure() const { return failure_; }
  // The error number of the failure (EIO when there is none to give); 0 without one.
  int error() const { return error_; }
  // The open folder while held.
  int fd() const { return folderFd_; }

 private:
  void lock();
  // Removes the lock file while still held, then lets go of the lock and the folder.
  void letGo();
  void fail(const QString& why, int error);
  // True when the folder's lock file is still the open file fd: a holder that let go removed it.
  bool stillNamed(int fd) const;

  QString path_;
  int folderFd_ = -1;
  int lockFd_ = -1;
  bool busy_ = false;
  QString failure_;
  int error_ = 0;
};
