#pragma once

#include <sys/stat.h>

#include <optional>
#include <string>
#include <vector>

// What proves that an item of a source may go as its copy holds it: looked at and read through
// open folders, never through a link, each read guarded so that what changes while it is read
// proves nothing.
namespace RemovalProof {
// The item looked at before it was renamed to its private name, which moved nothing else of it
// than its time of change.
bool looksAsBefore(const struct stat& now, const struct stat& before);
// The copy copyName of the open folder copyDir is still as it was read.
bool copyUnchanged(int copyDir, const char* copyName, const struct stat& read);
// The link name of the open folder dirFd has the same target as the copy's.
bool sameTarget(int dirFd, const char* name, int copyDir, const char* copyName);

// What reading a file against its copy found.
struct Bytes {
  bool same = false;
  // The side that could not be opened to be read, and why; 0: both were.
  int unreadError = 0;
  bool copyUnread = false;
  // Each file as it was read, when the same.
  struct stat read {};
  struct stat copyRead {};
};
// Whether the file name of the open folder dirFd holds the copy's bytes (with beginnings, its
// first ones; an empty one going back holds nothing to lose), both read whole and unchanged while
// read, the copy still so.
Bytes sameBytes(int dirFd, const char* name, int copyDir, const char* copyName, bool beginnings);

// The copy's item that the nameless private name entry an earlier viewer gave a long name holds
// the content of (a file's bytes, a link's target): only one of a name that got it.
std::optional<std::string> namelessOf(int dirFd, const std::string& entry, int copyDir,
                                      const std::vector<std::string>& copyNames);
}  // namespace RemovalProof
