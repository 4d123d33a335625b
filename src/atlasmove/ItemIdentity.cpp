#include "atlasmove/ItemIdentity.h"

#include <fcntl.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <algorithm>
#include <vector>

#include "atlasmove/ContentDigest.h"
#include "atlasmove/ItemTree.h"
#include "atlasmove/MoveSteps.h"
#include "common/BoundedInput.h"
#include "common/FileTools.h"

namespace {
using ItemTree::nanoseconds;

ItemIdentity::Identity identityOf(const struct stat& st) {
  ItemIdentity::Identity id;
  id.device = st.st_dev;
  id.inode = st.st_ino;
  id.kind = st.st_mode & S_IFMT;
  if (S_ISREG(st.st_mode)) id.size = st.st_size;
  id.modified = nanoseconds(st.st_mtim);
  id.changed = nanoseconds(st.st_ctim);
  return id;
}

using ItemTree::OpenFd;
using ItemTree::openFile;
using ItemTree::openFolder;

// A regular file's bytes, read without following a link or waiting on what is no file; empty
// unless the file is the one st says, and stays so while it is read.
QByteArray fileContent(const QByteArray& path, const struct stat& st) {
  const OpenFd in{openFile(AT_FDCWD, path.constData())};
  struct stat opened {};
  if (in.fd < 0 || ::fstat(in.fd, &opened) != 0 || !ItemTree::unchanged(opened, st)) return {};
  return ContentDigest::ofFile(in.fd);
}

// One line for each entry below item: its kind and name, and a file's bytes or a link's target.
void treeLines(QCryptographicHash& hash, const ItemTree::Counted& item,
               std::vector<QByteArray>::const_iterator& file) {
  for (const ItemTree::Counted& child : item.children) {
    const mode_t mode = child.st.st_mode;
    QByteArray line = QByteArray::number(mode & S_IFMT, 8) + ' ' +
                      QByteArray::fromStdString(child.name).toHex() + ' ';
    if (S_ISREG(mode)) line += *file++;
    if (S_ISLNK(mode)) line += QByteArray::fromStdString(child.target).toHex();
    hash.addData(line + '\n');
    treeLines(hash, child, file);
    hash.addData("end\n");
  }
}

std::size_t filesIn(const ItemTree::Counted& item) {
  std::size_t n = 0;
  for (const ItemTree::Counted& child : item.children)
    n += S_ISREG(child.st.st_mode) ? 1 : filesIn(child);
  return n;
}

// What the folder or link counted at path holds; empty when a file cannot be read whole, or
// anything below it changed while it was read.
QByteArray treeContent(const QString& path, const ItemTree::Counted& counted) {
  std::vector<QByteArray> digests;
  if (S_ISDIR(counted.st.st_mode)) {
    const OpenFd top{openFolder(AT_FDCWD, MoveSteps::bytesOf(path).constData())};
    struct stat st {};
    if (top.fd < 0 || ::fstat(top.fd, &st) != 0 || !ItemTree::unchanged(st, counted.st)) return {};
    digests = ContentDigest::ofFilesBelow(top.fd, counted);
  }
  // Nothing below it changed while it was read: each entry has the identity and times it had.
  ItemTree::Counted again;
  if (ItemTree::countInto(path, again) != 0 || ItemTree::digest(again) != ItemTree::digest(counted))
    return {};
  return ItemIdentity::contentFrom(counted, digests);
}

// What the item that st says is at path holds; with counted, as counted there.
QByteArray contentAt(const QString& path, const struct stat& st,
                     const ItemTree::Counted* counted = nullptr) {
  if (S_ISREG(st.st_mode)) return fileContent(MoveSteps::bytesOf(path), st);
  if (!S_ISDIR(st.st_mode) && !S_ISLNK(st.st_mode)) return {};
  ItemTree::Counted own;
  if (!counted) {
    if (ItemTree::countInto(path, own) != 0) return {};
    counted = &own;
  }
  if (!ItemTree::unchanged(counted->st, st)) return {};
  return treeContent(path, *counted);
}

// True when every entry below a (the folder open as aFd) is in b (open as bFd) too, each file
// with the same bytes, where b holds every entry of a; both read from their own folders.
bool filesHeld(int aFd, const ItemTree::Counted& a, int bFd, const ItemTree::Counted& b,
               int depth) {
  if (depth > FileTools::kMaxRemovalDepth) return false;
  for (const ItemTree::Counted& child : a.children) {
    // Both in name order.
    const auto in = std::lower_bound(
        b.children.begin(), b.children.end(), child,
        [](const ItemTree::Counted& x, const ItemTree::Counted& y) { return x.name < y.name; });
    if (in == b.children.end() || in->name != child.name) return false;
    const char* name = child.name.c_str();
    const mode_t mode = child.st.st_mode;
    if (!S_ISREG(mode) && !S_ISDIR(mode)) continue;
    const auto open = S_ISDIR(mode) ? openFolder : openFile;
    const OpenFd x{open(aFd, name)};
    const OpenFd y{x.fd < 0 ? -1 : open(bFd, name)};
    if (y.fd < 0) return false;
    if (S_ISREG(mode) ? !ItemIdentity::sameFileContent(x.fd, y.fd)
                      : !filesHeld(x.fd, child, y.fd, *in, depth + 1))
      return false;
  }
  return true;
}
}  // namespace

ItemIdentity::Identity ItemIdentity::of(const QString& path) {
  struct stat st {};
  if (::lstat(MoveSteps::bytesOf(path).constData(), &st) != 0) return {};
  return identityOf(st);
}

ItemIdentity::Identity ItemIdentity::withBelow(const QString& path) {
  struct stat st {};
  if (::lstat(MoveSteps::bytesOf(path).constData(), &st) != 0) return {};
  Identity id = identityOf(st);
  ItemTree::Counted counted;
  if (S_ISDIR(st.st_mode) && ItemTree::countInto(path, counted) == 0 &&
      ItemTree::sameObject(counted.st, st))
    id.below = ItemTree::digestBelow(counted);
  return id;
}

ItemIdentity::Identity ItemIdentity::forRename(const QString& path) {
  struct stat st {};
  if (::lstat(MoveSteps::bytesOf(path).constData(), &st) != 0) return {};
  return S_ISDIR(st.st_mode) ? withBelow(path) : withContent(path);
}

void ItemIdentity::followRename(Identity& recorded, const struct stat& before, const QString& now) {
  const Identity was = identityOf(before);
  struct stat after {};
  if (was.device != recorded.device || was.inode != recorded.inode || was.kind != recorded.kind ||
      was.size != recorded.size || was.modified != recorded.modified ||
      was.changed != recorded.changed ||
      ::lstat(MoveSteps::bytesOf(now).constData(), &after) != 0 ||
      !ItemTree::sameObject(after, before) || after.st_size != before.st_size ||
      nanoseconds(after.st_mtim) != nanoseconds(before.st_mtim))
    return;
  recorded.changed = nanoseconds(after.st_ctim);
}

ItemIdentity::Identity ItemIdentity::withContent(const QString& path) {
  struct stat st {};
  if (::lstat(MoveSteps::bytesOf(path).constData(), &st) != 0) return {};
  Identity id = identityOf(st);
  if (!S_ISDIR(st.st_mode)) {
    id.content = contentAt(path, st);
    return id;
  }
  ItemTree::Counted counted;
  if (ItemTree::countInto(path, counted) != 0) return id;
  id.below = ItemTree::digestBelow(counted);
  id.content = contentAt(path, st, &counted);
  return id;
}

bool ItemIdentity::sameFileContent(int a, int b, bool beginning, struct stat* readA,
                                   struct stat* readB) {
  struct stat sa {
  }, sb{};
  if (::fstat(a, &sa) != 0 || ::fstat(b, &sb) != 0 || !S_ISREG(sa.st_mode) ||
      !S_ISREG(sb.st_mode) || sa.st_size > sb.st_size || (!beginning && sa.st_size != sb.st_size))
    return false;
  const QByteArray content = ContentDigest::ofFile(a, -1, readA);
  // As many bytes of b as a holds.
  return !content.isEmpty() && content == ContentDigest::ofFile(b, sa.st_size, readB);
}

bool ItemIdentity::sameFileContent(const QString& a, const QString& b) {
  const OpenFd x{openFile(AT_FDCWD, MoveSteps::bytesOf(a).constData())};
  const OpenFd y{x.fd < 0 ? -1 : openFile(AT_FDCWD, MoveSteps::bytesOf(b).constData())};
  return y.fd >= 0 && sameFileContent(x.fd, y.fd);
}

bool ItemIdentity::heldWithin(const QString& a, const QString& b) {
  if (!BoundedInput::entryExists(a)) return true;
  ItemTree::Counted x, y;
  // What differs in shape is not held; only the bytes prove what is.
  if (ItemTree::countInto(a, x) != 0 || ItemTree::countInto(b, y) != 0 ||
      !ItemTree::shapeWithin(x, y))
    return false;
  if (S_ISREG(x.st.st_mode)) return sameFileContent(a, b);
  if (!S_ISDIR(x.st.st_mode)) return true;
  const OpenFd xd{openFolder(AT_FDCWD, MoveSteps::bytesOf(a).constData())};
  const OpenFd yd{xd.fd < 0 ? -1 : openFolder(AT_FDCWD, MoveSteps::bytesOf(b).constData())};
  return yd.fd >= 0 && filesHeld(xd.fd, x, yd.fd, y, 0);
}

QByteArray ItemIdentity::contentFrom(const ItemTree::Counted& counted,
                                     const std::vector<QByteArray>& files) {
  if (S_ISREG(counted.st.st_mode)) return files.size() == 1 ? files.front() : QByteArray();
  if (files.size() != filesIn(counted) ||
      std::any_of(files.begin(), files.end(), [](const QByteArray& f) { return f.isEmpty(); }))
    return {};
  QCryptographicHash hash(QCryptographicHash::Blake2b_256);
  hash.addData(S_ISLNK(counted.st.st_mode)
                   ? "link " + QByteArray::fromStdString(counted.target).toHex()
                   : QByteArray("folder"));
  hash.addData("\n");
  auto file = files.cbegin();
  treeLines(hash, counted, file);
  return (S_ISDIR(counted.st.st_mode) ? "d" : "l") + hash.result().toHex();
}

QByteArray ItemIdentity::contentOf(const QString& path) {
  struct stat st {};
  if (::lstat(MoveSteps::bytesOf(path).constData(), &st) != 0) return {};
  return contentAt(path, st);
}

namespace {
// The item st is at path, and a folder's entries below it as they are now.
struct Looked {
  ItemTree::Counted counted;
  QByteArray below;
};

bool look(const QString& path, const struct stat& st, Looked& looked) {
  if (!S_ISDIR(st.st_mode)) return true;
  if (ItemTree::countInto(path, looked.counted) != 0 ||
      !ItemTree::sameObject(looked.counted.st, st))
    return false;
  looked.below = ItemTree::digestBelow(looked.counted);
  return true;
}

bool sameKind(const struct stat& st, const ItemIdentity::Identity& recorded) {
  return recorded.known() && (st.st_mode & S_IFMT) == recorded.kind &&
         (recorded.size < 0 || !S_ISREG(st.st_mode) || st.st_size == recorded.size);
}

// What the item st, at path, holds, read once into contents: by the object it is as it is now.
QByteArray contentKnown(const QString& path, const struct stat& st, const Looked& looked,
                        ItemIdentity::Contents* contents) {
  // A rename moves a file's time of change too: only a folder's is left out.
  const QByteArray key =
      QByteArray::number(quint64(st.st_dev)) + ':' + QByteArray::number(quint64(st.st_ino)) + ':' +
      QByteArray::number(qint64(st.st_size)) + ':' + QByteArray::number(nanoseconds(st.st_mtim)) +
      ':' + (S_ISDIR(st.st_mode) ? looked.below : QByteArray::number(nanoseconds(st.st_ctim)));
  if (contents && contents->contains(key)) return contents->value(key);
  const QByteArray content = contentAt(path, st, S_ISDIR(st.st_mode) ? &looked.counted : nullptr);
  if (contents && !content.isEmpty()) contents->insert(key, content);
  return content;
}

bool contentMatches(const QString& path, const struct stat& st, const Looked& looked,
                    const ItemIdentity::Identity& recorded, ItemIdentity::Contents* contents) {
  if (recorded.content.isEmpty()) return false;
  const QByteArray content = contentKnown(path, st, looked, contents);
  return !content.isEmpty() && content == recorded.content;
}
}  // namespace

bool ItemIdentity::proves(const QString& path, const struct stat& st, const Identity& recorded,
                          Contents* contents) {
  if (!sameKind(st, recorded)) return false;
  // What is not the recorded object, or changed in its own times, is proven only by what it
  // holds: a folder is counted only where that may prove it.
  const bool same = sameItem(st, recorded);
  if (!same && recorded.content.isEmpty()) return false;
  Looked looked;
  if (!look(path, st, looked)) return false;
  Identity now = identityOf(st);
  now.below = looked.below;
  // Otherwise what it holds proves it, wherever it lies and whatever its times.
  return (same && unchangedSince(now, recorded)) ||
         contentMatches(path, st, looked, recorded, contents);
}

bool ItemIdentity::unchangedSince(const Identity& now, const Identity& then) {
  if (!now.known() || now.kind != then.kind || now.device != then.device || now.inode != then.inode)
    return false;
  // A copy's top recorded before it was filled is known by its inode alone.
  if (then.modified < 0) return true;
  if (now.size != then.size || now.modified != then.modified) return false;
  if (now.kind == S_IFDIR) return !now.below.isEmpty() && now.below == then.below;
  return now.kind != S_IFREG || now.changed == then.changed;
}

bool ItemIdentity::tellsChange(const Identity& recorded) {
  if (!recorded.content.isEmpty()) return true;
  if (recorded.kind == S_IFDIR) return !recorded.below.isEmpty();
  return recorded.kind == S_IFREG && recorded.changed >= 0 && recorded.modified >= 0;
}

bool ItemIdentity::sameItem(const struct stat& st, const Identity& recorded) {
  return recorded.known() && (st.st_mode & S_IFMT) == recorded.kind &&
         st.st_dev == recorded.device && st.st_ino == recorded.inode &&
         (recorded.modified < 0 || nanoseconds(st.st_mtim) == recorded.modified);
}

bool ItemIdentity::provesAgainst(const QString& path, const struct stat& st,
                                 const QString& original, const Identity& recorded,
                                 Contents* contents) {
  struct stat there {};
  if (!recorded.known() || ::lstat(MoveSteps::bytesOf(original).constData(), &there) != 0 ||
      !sameItem(there, recorded) || ItemTree::sameObject(there, st))
    return false;
  Looked atOriginal;
  if (!look(original, there, atOriginal)) return false;
  Identity holds = recorded;
  holds.content = contentKnown(original, there, atOriginal, contents);
  Looked here;
  return !holds.content.isEmpty() && sameKind(st, holds) && look(path, st, here) &&
         contentMatches(path, st, here, holds, contents);
}

bool ItemIdentity::holdsContent(const QString& path, const struct stat& st,
                                const Identity& recorded, Contents* contents) {
  Looked looked;
  return sameKind(st, recorded) && look(path, st, looked) &&
         contentMatches(path, st, looked, recorded, contents);
}

bool ItemIdentity::proves(const QString& path, const Identity& recorded) {
  struct stat st {};
  return ::lstat(MoveSteps::bytesOf(path).constData(), &st) == 0 && proves(path, st, recorded);
}
