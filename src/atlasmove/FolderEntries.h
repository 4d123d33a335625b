#pragma once

#include <functional>
#include <string>
#include <vector>

// Opening and reading entries of folders as the walks and moves do: never through a link, never
// waiting on what is no regular file.
namespace FolderEntries {
// An open file or folder, closed as it goes out of scope; -1: none.
struct OpenFd {
  int fd;
  explicit OpenFd(int open) : fd(open) {}
  OpenFd(const OpenFd&) = delete;
  OpenFd& operator=(const OpenFd&) = delete;
  ~OpenFd();
};
// Opens name in the open folder dirFd (AT_FDCWD: a path) to read it, never through a link and
// never waiting on what is no regular file; -1 with errno set when it cannot.
int openFile(int dirFd, const char* name);
// The same of a folder.
int openFolder(int dirFd, const char* name);

// A link's target, read without following it; false, with errno set, when it cannot be read
// whole.
bool readLink(int dirFd, const char* name, std::string& target);
// The names in the open folder fd besides "." and "..", in name order; false when it cannot be
// read.
bool entriesOf(int fd, std::vector<std::string>& names);
// Gives each name to each in the order the folder gives them; false, with errno set, when the
// folder cannot be read.
bool entriesListed(int fd, const std::function<void(const char* name)>& each);
// The first most names in the folder at path (a link to a folder followed) besides "." and "..",
// in the order the folder gives them; none when it cannot be opened.
std::vector<std::string> firstEntries(const char* path, std::size_t most);
}  // namespace FolderEntries
