#pragma once

#include <QString>

// An exclusive lock on a folder, taken without waiting (or waiting a bounded while), that the
// system lets go however the process ends: a process that finds it held knows the folder is in
// use by a live one. It is held on a lock file in the folder (kFileName), opened for writing,
// since a file server grants a lock on nothing else, and on the folder itself where the system
// grants that too, as viewers of earlier versions lock it. A lock file's name taken by anything
// but a regular file is never followed or waited on: the lock is refused, or, when asked for,
// held on the folder alone where the system grants that, and warning() names the entry.
// Letting go removes the lock file, so a folder holds it only while it is locked, or after a
// holder was killed until the next lock.
class FolderLock {
 public:
  // The lock file's name in the folder.
  static constexpr const char* kFileName = ".divevazud-lock";

  // Opens and locks the folder at path; with followLink false, a link there is refused.
  explicit FolderLock(const QString& path, bool followLink = true);
  // How the lock of a folder shared by several processes may be taken.
  struct Shared {
    // While another holder has it, it is tried again for so long.
    int waitMilliseconds = 0;
    // A lock file's name taken by anything else leaves the lock on the folder alone.
    bool onFolderAlone = false;
  };
  FolderLock(const QString& path, const Shared& shared);
  // Opens and locks the entry name of the open folder parentFd, never through a link.
  FolderLock(int parentFd, const char* name);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  // True when the lock is held by this object.
  bool held() const { return lockFd_ >= 0 || onFolderAlone_; }
  // True when another holder has the lock.
  bool busy() const { return busy_; }
  // Why the lock could not be taken when it is neither held nor busy, as a clause ("… cannot be
  // made: Read-only file system"); empty otherwise.
  const QString& failure() const { return failure_; }
  // The error number of the failure (EIO when there is none to give); 0 without one.
  int error() const { return error_; }
  // When the lock is held on the folder alone, as its lock file's name is taken by something
  // else: what that is, as a clause ("… is a folder, not a file"); empty otherwise.
  const QString& warning() const { return warning_; }
  // The open folder while held.
  int fd() const { return folderFd_; }

 private:
  void lock(const Shared& shared);
  void tryOnce();
  // Removes the lock file while still held, and lets go of it.
  void releaseFile();
  // The same, then lets go of the folder and its own lock.
  void letGo();
  void fail(const QString& why, int error);
  // True when the folder's lock file is still the open file fd: a holder that let go removed it.
  bool stillNamed(int fd) const;
  // The lock on the folder itself: true when taken, or granted to nobody (a file server).
  bool lockFolder();

  QString path_;
  int folderFd_ = -1;
  int lockFd_ = -1;
  bool onFolderAlone_ = false;
  bool folderAloneAllowed_ = false;
  bool busy_ = false;
  QString failure_;
  QString warning_;
  int error_ = 0;
};
