#pragma once

#include <sys/stat.h>

#include <QByteArray>
#include <QCryptographicHash>
#include <QString>
#include <cstddef>
#include <string>
#include <vector>

#include "atlasmove/FolderEntries.h"
#include "atlasmove/TreeWalk.h"

// An item as it is on disk, counted without following a link: a file, a link, or a folder with
// everything in it. What a move copies, and what tells whether anything in it changed.
namespace ItemTree {
// Entries one count reads at most, however many a folder holds: an atlas's picture folder holds
// far fewer.
inline constexpr int kMaxEntries = 200000;

// An entry as counted, with everything below it (TreeWalk::Entry).
using Counted = TreeWalk::Entry;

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
// The same, telling watcher of what it looks at: it stops where watcher ends it.
int countSeen(const QString& path, Counted& item, TreeWalk::Watcher& watcher);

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

// How a count opens and reads what it counts, for what works beside it.
using FolderEntries::entriesListed;
using FolderEntries::entriesOf;
using FolderEntries::OpenFd;
using FolderEntries::openFile;
using FolderEntries::openFolder;
using FolderEntries::readLink;

// The most threads one count or one read of contents runs side by side.
std::size_t mostThreads();
}  // namespace ItemTree
