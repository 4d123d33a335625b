#pragma once

#include <sys/stat.h>

#include <QByteArray>
#include <QHash>
#include <QString>
#include <vector>

#include "atlasmove/ItemTree.h"

// What proves that an item found under a name is one a move recorded: the same kind and, once
// known, the same size (of a regular file); then the same device and inode, unchanged since (a
// file with the same size and both its times, of modification and of change; a folder with the
// same time of modification and every entry below it with its identity and both its times), or
// the same content, wherever it lies and whatever its times: a file's bytes, a link's target, a
// folder's names and kinds with every file's bytes and every link's target below it. Two items of
// the same content hold the same bytes under the same names, so a copy or a restore of the home,
// which gives every item another inode and perhaps other times, proves what it copied, and
// nothing else does. Every read that proves bytes is guarded: what changes while it is read
// proves nothing.
namespace ItemIdentity {
struct Identity {
  quint64 device = 0;
  quint64 inode = 0;
  quint32 kind = 0;      // the file type bits; 0: nothing recorded
  qint64 size = -1;      // a regular file's; -1 while a copy is still being filled
  qint64 modified = -1;  // in nanoseconds since the epoch; -1 while a copy is being filled
  qint64 changed = -1;   // the time of its last change of any kind; -1 while not known
  // What it holds (contentOf); empty while unknown.
  QByteArray content;
  // A folder's entries below it as they were (ItemTree::digestBelow); empty while unknown.
  QByteArray below;
  bool known() const { return kind != 0; }
};

// What the item at path is (links not followed); unknown when nothing has that name.
Identity of(const QString& path);
// The same with a folder's entries below it.
Identity withBelow(const QString& path);
// The same with what it holds too.
Identity withContent(const QString& path);
// What a record keeps of an item a move renames: a file with its bytes, a link with its target,
// a folder with its entries below it but not their bytes, which its identity proves as long as it
// stays on its inode; a copy of it elsewhere is proven against it (provesAgainst).
Identity forRename(const QString& path);
// The recorded item, which before showed unchanged, renamed to now by the move itself: its time
// of change follows the rename, so that it is still proven by its identity. Nothing when it was
// not as recorded, or is no longer the same object of the same size and time of modification.
void followRename(Identity& recorded, const struct stat& before, const QString& now);
// What the item at path holds, in one line: a file's bytes, a link's target, a folder's names and
// kinds of everything below it with every file's bytes and every link's target (the files read
// side by side, each opened from its own folder). Empty when anything cannot be read whole, or
// changed while it was read.
QByteArray contentOf(const QString& path);
// What the counted item holds, in the same line, from the digests of its regular files in the
// order they were counted (ContentDigest); empty when one is missing.
QByteArray contentFrom(const ItemTree::Counted& counted, const std::vector<QByteArray>& files);
// True when the items at a and b (links not followed), or the open files a and b, are regular
// files that hold the same bytes, neither changed while it was read; with beginning, when a
// holds the first bytes of b (all of them, or those a copy cut off had written). *readA and
// *readB are the files as they were read.
bool sameFileContent(const QString& a, const QString& b);
bool sameFileContent(int a, int b, bool beginning = false, struct stat* readA = nullptr,
                     struct stat* readB = nullptr);
// True when everything below a (if a is there at all) is in b too: each folder, each file with
// the same bytes, each link with the same target.
bool heldWithin(const QString& a, const QString& b);

// The digests of contents already read, by the object they were read of as it was then (device,
// inode, size, time of last modification, a file's time of change and a folder's entries below
// it): a rename of a folder keeps them, a change of content does not.
using Contents = QHash<QByteArray, QByteArray>;

// True when st, the item at path, is the recorded one: by device and inode unchanged since, or by
// content (read once into contents when given).
bool proves(const QString& path, const struct stat& st, const Identity& recorded,
            Contents* contents = nullptr);
// True when the item at path is the recorded one.
bool proves(const QString& path, const Identity& recorded);
// True when now (with a folder's entries below it) is the item recorded as then, unchanged since:
// the same object of the same size, a file with both its times, a folder with its own time of
// modification and every entry below it (its own time of change moves with a rename, which
// changes nothing it holds), a link with its time; a copy's top recorded before it was filled,
// by its inode alone.
bool unchangedSince(const Identity& now, const Identity& then);
// True when what the record keeps of an item tells whether the very item changed since: a
// file's bytes or both its times, a folder's entries below it or what it holds, a link's target.
bool tellsChange(const Identity& recorded);
// True when st is the very item recorded, whatever it holds now: the same kind, device and inode
// with its own time of modification, which an inode number given again to an item made since
// does not have. A rename of it loses no byte; only a removal needs its bytes proven.
bool sameItem(const struct stat& st, const Identity& recorded);
// True when st, the item at path, holds what the item at original holds, where original is the
// very item recorded, on its inode: a copy of an item whose record keeps no content, as a copied
// home holds, is proven against the original it was copied from. Both read once into contents.
bool provesAgainst(const QString& path, const struct stat& st, const QString& original,
                   const Identity& recorded, Contents* contents = nullptr);
// True when st, the item at path, holds what the recorded one held, wherever it lies and whatever
// it is; by content alone (read once into contents when given).
bool holdsContent(const QString& path, const struct stat& st, const Identity& recorded,
                  Contents* contents = nullptr);
}  // namespace ItemIdentity
