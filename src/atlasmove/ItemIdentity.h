#pragma once

#include <sys/stat.h>

#include <QByteArray>
#include <QHash>
#include <QString>

// What proves that an item found under a name is one a move recorded: the same kind and, once
// known, the same size (of a regular file); then the same device and inode, unchanged since (the
// same time of last modification and, for a folder, every entry below it with its identity and
// both its times), or the same content, wherever it lies and whatever its times: a file's bytes,
// a link's target, a folder's names and kinds with every file's bytes and every link's target
// below it. Two items of the same content hold the same bytes under the same names, so a copy or
// a restore of the home, which gives every item another inode and perhaps other times, proves
// what it copied, and nothing else does.
namespace ItemIdentity {
struct Identity {
  quint64 device = 0;
  quint64 inode = 0;
  quint32 kind = 0;      // the file type bits; 0: nothing recorded
  qint64 size = -1;      // a regular file's; -1 while a copy is still being filled
  qint64 modified = -1;  // in nanoseconds since the epoch; -1 while a copy is being filled
  // What it holds (contentOf); empty while unknown.
  QByteArray content;
  // A folder's entries below it as they were (ItemTree::digestBelow); empty while unknown.
  QByteArray below;
  bool known() const { return kind != 0; }
};

// What the item at path is (links not followed); unknown when nothing has that name.
Identity of(const QString& path);
// The same with what it holds, and a folder's entries below it.
Identity withContent(const QString& path);
// What the item at path holds, in one line: a file's bytes, a link's target, a folder's names and
// kinds of everything below it with every file's bytes and every link's target (the files read
// side by side). Empty when anything cannot be read whole, or changed while it was read.
QByteArray contentOf(const QString& path);
// The same of the regular file open as fd, which st says it is; read from its start.
QByteArray contentOfFile(int fd, const struct stat& st);
// True when the items at a and b (links not followed), or the open files a and b, are regular
// files that hold the same bytes; with beginning, when a holds the first bytes of b (all of them,
// or those a copy cut off had written).
bool sameFileContent(const QString& a, const QString& b);
bool sameFileContent(int a, int b, bool beginning = false);
// True when everything below a (if a is there at all) is in b too: each folder, each file with
// the same bytes, each link with the same target.
bool heldWithin(const QString& a, const QString& b);

// The digests of contents already read, by the object they were read of as it was then (device,
// inode, size, time of last modification and a folder's entries below it): a rename keeps them,
// a change of content does not.
using Contents = QHash<QByteArray, QByteArray>;

// True when st, the item at path, is the recorded one: by device and inode unchanged since, or by
// content (read once into contents when given).
bool proves(const QString& path, const struct stat& st, const Identity& recorded,
            Contents* contents = nullptr);
// True when the item at path is the recorded one.
bool proves(const QString& path, const Identity& recorded);
// True when st, the item at path, holds what the recorded one held, wherever it lies and whatever
// it is; by content alone (read once into contents when given).
bool holdsContent(const QString& path, const struct stat& st, const Identity& recorded,
                  Contents* contents = nullptr);

// The same object on disk: the same kind, device and inode.
bool sameObject(const struct stat& a, const struct stat& b);
// The same object, neither written nor changed in any other way between the two looks.
bool unchanged(const struct stat& now, const struct stat& then);
}  // namespace ItemIdentity
