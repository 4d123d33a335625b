/*
 * Wraps the POSIX calls for opening entries, reading links and listing folders, with errors left
 * in errno. The listing functions share one loop, listedWhile, which skips "." and ".." and can be
 * ended early by its callback; only entriesOf sorts.
 */
#include "atlasmove/FolderEntries.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>

FolderEntries::OpenFd::~OpenFd() {
  if (fd >= 0) ::close(fd);
}

int FolderEntries::openFile(int dirFd, const char* name) {
  // Without O_NONBLOCK, opening a FIFO that has no writer would hang.
  return ::openat(dirFd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
}

int FolderEntries::openFolder(int dirFd, const char* name) {
  return ::openat(dirFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

bool FolderEntries::readLink(int dirFd, const char* name, std::string& target) {
  std::string buffer(PATH_MAX + 1, '\0');
  const ssize_t n = ::readlinkat(dirFd, name, buffer.data(), buffer.size());
  if (n < 0) return false;
  // readlinkat cuts a long target without an error, so a full buffer is treated as one that did
  // not fit.
  if (static_cast<std::size_t>(n) >= buffer.size()) {
    errno = ENAMETOOLONG;
    return false;
  }
  target.assign(buffer.data(), static_cast<std::size_t>(n));
  return true;
}

bool FolderEntries::entriesOf(int fd, std::vector<std::string>& names) {
  const bool ok = entriesListed(fd, [&names](const char* name) { names.emplace_back(name); });
  // Names are appended, so any already in the vector are sorted in with the new ones; after a
  // failed read it holds those read so far.
  std::sort(names.begin(), names.end());
  return ok;
}

namespace {
// Gives each name to each in the order the folder gives them, until each returns false; false,
// with errno set, when the folder cannot be read.
bool listedWhile(int fd, const std::function<bool(const char* name)>& each) {
  // closedir closes the descriptor it works on, so a duplicate is used and the caller's stays
  // open. Both share one read position, hence the rewind below.
  const int own = ::dup(fd);
  if (own < 0) return false;
  DIR* dir = ::fdopendir(own);
  if (!dir) {
    const int error = errno;
    ::close(own);
    errno = error;
    return false;
  }
  ::rewinddir(dir);
  int error = 0;
  for (;;) {
    // Whatever each leaves in errno is no error of the reading.
    errno = 0;
    const dirent* entry = ::readdir(dir);
    if (!entry) {
      // readdir returns null both at the end and on an error; only errno, cleared before the call,
      // tells them apart.
      error = errno;
      break;
    }
    if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0 &&
        !each(entry->d_name))
      break;
  }
  ::closedir(dir);
  // closedir may change errno, so the reading's own result is put back.
  errno = error;
  return error == 0;
}
}  // namespace

bool FolderEntries::entriesListed(int fd, const std::function<void(const char* name)>& each) {
  return listedWhile(fd, [&each](const char* name) {
    each(name);
    return true;
  });
}

std::vector<std::string> FolderEntries::firstEntries(const char* path, std::size_t most) {
  std::vector<std::string> names;
  const OpenFd folder{::open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
  if (folder.fd < 0) return names;
  listedWhile(folder.fd, [&](const char* name) {
    if (names.size() >= most) return false;
    names.emplace_back(name);
    return true;
  });
  return names;
}
