#include "atlasmove/ItemIdentity.h"

#include <fcntl.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <algorithm>
#include <cerrno>
#include <vector>

#include "atlasmove/ItemTree.h"
#include "atlasmove/MoveSteps.h"

namespace {
qint64 nanoseconds(const struct timespec& t) { return qint64(t.tv_sec) * 1000000000 + t.tv_nsec; }

ItemIdentity::Identity identityOf(const struct stat& st) {
  ItemIdentity::Identity id;
  id.device = st.st_dev;
  id.inode = st.st_ino;
  id.kind = st.st_mode & S_IFMT;
  if (S_ISREG(st.st_mode)) id.size = st.st_size;
  id.modified = nanoseconds(st.st_mtim);
  return id;
}

// Files are read in chunks of this size: the digest of each goes into the file's, and a chunk
// that lies in a hole of a sparse file is known to hold zeros without reading it.
constexpr qint64 kChunk = 1 << 20;

QByteArray chunkDigest(const char* bytes, qsizetype size) {
  return QCryptographicHash::hash(QByteArrayView(bytes, size), QCryptographicHash::Blake2b_256);
}

// A regular file's bytes, read without following a link or waiting on what is no file.
QByteArray fileContent(const QByteArray& path, const struct stat& st) {
  static const QByteArray kZeros = chunkDigest(std::vector<char>(kChunk, 0).data(), kChunk);
  const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return {};
  struct stat opened {};
  QCryptographicHash hash(QCryptographicHash::Blake2b_256);
  bool whole = ::fstat(fd, &opened) == 0 && ItemIdentity::sameObject(opened, st);
  const qint64 size = opened.st_size;
  std::vector<char> buffer(kChunk);
  for (qint64 at = 0; whole && at < size;) {
    // Whole chunks before the next data of a sparse file hold zeros.
    const off_t data = ::lseek(fd, at, SEEK_DATA);
    const qint64 next = data < 0 ? size : qint64(data);
    for (; at + kChunk <= next; at += kChunk) hash.addData(kZeros);
    if (at >= size) break;
    const qint64 want = std::min(kChunk, size - at);
    qint64 got = 0;
    while (got < want) {
      const ssize_t n = ::pread(fd, buffer.data() + got, std::size_t(want - got), at + got);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      got += n;
    }
    whole = got == want;
    hash.addData(chunkDigest(buffer.data(), got));
    at += got;
  }
  ::close(fd);
  return whole ? "f" + hash.result().toHex() : QByteArray();
}

// What the item that st says is at path holds.
QByteArray contentAt(const QString& path, const struct stat& st) {
  if (S_ISREG(st.st_mode)) return fileContent(MoveSteps::bytesOf(path), st);
  if (!S_ISDIR(st.st_mode) && !S_ISLNK(st.st_mode)) return {};
  ItemTree::Counted counted;
  if (ItemTree::countInto(path, counted) != 0 || !ItemIdentity::sameObject(counted.st, st))
    return {};
  return (S_ISDIR(st.st_mode) ? "d" : "l") + ItemTree::shapeDigest(counted);
}
}  // namespace

ItemIdentity::Identity ItemIdentity::of(const QString& path) {
  struct stat st {};
  if (::lstat(MoveSteps::bytesOf(path).constData(), &st) != 0) return {};
  return identityOf(st);
}

ItemIdentity::Identity ItemIdentity::withContent(const QString& path) {
  struct stat st {};
  if (::lstat(MoveSteps::bytesOf(path).constData(), &st) != 0) return {};
  Identity id = identityOf(st);
  id.content = contentAt(path, st);
  return id;
}

QByteArray ItemIdentity::contentOf(const QString& path) {
  struct stat st {};
  if (::lstat(MoveSteps::bytesOf(path).constData(), &st) != 0) return {};
  return contentAt(path, st);
}

bool ItemIdentity::proves(const QString& path, const struct stat& st, const Identity& recorded,
                          Contents* contents) {
  if (!recorded.known() || (st.st_mode & S_IFMT) != recorded.kind) return false;
  const Identity now = identityOf(st);
  if (recorded.size >= 0 && now.size != recorded.size) return false;
  const bool sameInode = now.device == recorded.device && now.inode == recorded.inode;
  const bool sameTime = recorded.modified < 0 || now.modified == recorded.modified;
  if (sameInode && sameTime) return true;
  // Otherwise what it holds must prove it, with its time: a copy or a restore of the home keeps
  // both, while an item made since on a freed inode number, even with the same bytes, has
  // another time. A folder keeps its inode when it is touched or something below it changes.
  if (recorded.content.isEmpty() || (!sameTime && !(sameInode && S_ISDIR(st.st_mode))))
    return false;
  const QByteArray key = QByteArray::number(now.device) + ':' + QByteArray::number(now.inode) +
                         ':' + QByteArray::number(now.size) + ':' +
                         QByteArray::number(now.modified);
  if (contents && contents->contains(key)) return contents->value(key) == recorded.content;
  const QByteArray content = contentAt(path, st);
  if (contents && !content.isEmpty()) contents->insert(key, content);
  return !content.isEmpty() && content == recorded.content;
}

bool ItemIdentity::proves(const QString& path, const Identity& recorded) {
  struct stat st {};
  return ::lstat(MoveSteps::bytesOf(path).constData(), &st) == 0 && proves(path, st, recorded);
}

bool ItemIdentity::sameObject(const struct stat& a, const struct stat& b) {
  return (a.st_mode & S_IFMT) == (b.st_mode & S_IFMT) && a.st_dev == b.st_dev &&
         a.st_ino == b.st_ino;
}

bool ItemIdentity::unchanged(const struct stat& now, const struct stat& then) {
  return sameObject(now, then) && now.st_size == then.st_size &&
         nanoseconds(now.st_mtim) == nanoseconds(then.st_mtim) &&
         nanoseconds(now.st_ctim) == nanoseconds(then.st_ctim);
}
