#pragma once

#include <QString>

// An exclusive lock on a folder, taken without waiting, that the system lets go however the
// process ends: a process that finds it held knows the folder is in use by a live one.
class FolderLock {
 public:
  // Opens and locks the folder at path; with followLink false, a link there is refused.
  explicit FolderLock(const QString& path, bool followLink = true);
  // Opens and locks the entry name of the open folder parentFd, never through a link.
  FolderLock(int parentFd, const char* name);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  // True when the lock is held by this object.
  bool held() const { return fd_ >= 0; }
  // True when another holder has the lock.
  bool busy() const { return busy_; }
  // The open folder while held.
  int fd() const { return fd_; }

 private:
  void lock();
  int fd_ = -1;
  bool busy_ = false;
};
