#pragma once

#include <sys/types.h>

#include <functional>

// Lets a test make a system call fail or act first, as another file system or another process
// would; the system's own call runs otherwise. A program that sets a hook uses these calls in
// place of the system's for every caller in it. Each hook returns 0 to let the call go on, or an
// error number it then fails with (nullptr: no hook).
namespace SystemHooks {
void setFlock(std::function<int(int fd, int operation)> hook);
void setSeek(std::function<int(int fd, off_t offset, int whence)> hook);
}  // namespace SystemHooks
