#pragma once

#include <sys/types.h>

#include <QByteArray>
#include <functional>

// Lets a test make a system call fail or act first, as another file system or another process
// would; the system's own call runs otherwise. A program that sets a hook uses these calls in
// place of the system's for every caller in it. Each hook returns 0 to let the call go on, or an
// error number it then fails with (nullptr: no hook).
namespace SystemHooks {
void setFlock(std::function<int(int fd, int operation)> hook);
void setSeek(std::function<int(int fd, off_t offset, int whence)> hook);
// Before each renameat2, with its flags (RENAME_NOREPLACE, …); paths as given.
void setRenameat2(std::function<int(const char* from, const char* to, unsigned flags)> hook);
// Before each fstatat, with the folder and the name it looks at.
void setStat(std::function<int(int dirFd, const char* name)> hook);
// Before each inotify_add_watch, with the path it watches.
void setWatch(std::function<int(const char* path)> hook);
// Runs after each pread has read, with what it read: a hook that acts here acts between a read
// and the next one.
void setRead(std::function<void(int fd, off_t offset, ssize_t got)> hook);
// The path of the file open as fd, as the system names it.
QByteArray pathOf(int fd);
}  // namespace SystemHooks
