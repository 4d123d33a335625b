#pragma once

#include <sys/stat.h>

#include <QByteArray>
#include <QCryptographicHash>
#include <QString>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

// An item as it is on disk, counted without following a link: a file, a link, or a folder with
// everything in it. What a move copies, and what tells whether anything in it changed.
namespace ItemTree {
// Entries one count reads at most, however many a folder holds: an atlas's picture folder holds
// far fewer.
inline constexpr int kMaxEntries = 200000;

struct Counted {
  std::string name;  // in its folder; the whole path for the item itself
  struct stat st {};
  std::string target;             // a link's
  std::vector<Counted> children;  // a folder's, in name order
  // What kept a walk that sees all (countSeen) from going into or past the entry: an error
  // number; 0 for none.
  int unseen = 0;
};

// Counts a file, a link or a folder with everything in it; throws IOException (a folder nested
// too deep or holding too many entries is one).
Counted count(const QString& path);
// The same, with the error number instead of an exception; 0 when counted. *stoppedAt is then
// the path of the entry that stopped the count.
int countInto(const QString& path, Counted& item, QString* stoppedAt = nullptr);

// Walks as countInto counts, but goes on past what stops a count, noting it where it is: an entry
// neither file, folder nor link, a folder that cannot be read or lies deeper than a count goes, an
// entry that vanished. 0, or EFBIG when it holds more entries than a count reads (item is then
// partial). Two walks of what did not change give the same digest.
int countSeen(const QString& path, Counted& item);

// What was counted in one line: each entry's name, kind, size, link target, device, inode and
// both times (of its last modification and of its last change of any kind). The same digest of a
// later count proves every entry unchanged between the two looks: a file rewritten with its
// modification time put back still has a new time of change. Records keep SHA-256 digests; a
// key that is only compared at the next start may take a quicker hash.
QByteArray digest(const Counted& item,
                  QCryptographicHash::Algorithm algorithm = QCryptographicHash::Sha256);
// A digest of what was counted for a key compared only at a later start: each entry of the item
// as digest() takes it, its lines made on a few threads however the entries lie below the item.
QByteArray quickDigest(const Counted& item);
// The same of what lies below a folder, not of the folder itself, whose time of change a rename
// moves on.
QByteArray digestBelow(const Counted& item);
// True when every entry of a (below it) is in b too, of the same kind, a file of the same size
// and a link of the same target; with whole, b holds nothing else either. What differs in shape
// differs in content, so this rules out quickly; it never proves the same content.
bool shapeWithin(const Counted& a, const Counted& b, bool whole = false);

// A time as nanoseconds since the epoch.
qint64 nanoseconds(const struct timespec& t);
// The same object on disk: the same kind, device and inode.
bool sameObject(const struct stat& a, const struct stat& b);
// The same object, neither written nor changed in any other way between the two looks: its size
// and both its times (of its last modification and of its last change of any kind) the same.
bool unchanged(const struct stat& now, const struct stat& then);

// A link's target, read without following it; false, with errno set, when it cannot be read
// whole.
bool readLink(int dirFd, const char* name, std::string& target);
// The names in the open folder fd besides "." and "..", in name order; false when it cannot be
// read.
bool entriesOf(int fd, std::vector<std::string>& names);
// Gives each name to each in the order the folder gives them; false, with errno set, when the
// folder cannot be read.
bool entriesListed(int fd, const std::function<void(const char* name)>& each);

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

// The most threads one count or one read of contents runs side by side.
std::size_t mostThreads();
}  // namespace ItemTree
