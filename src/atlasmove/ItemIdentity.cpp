#include "atlasmove/ItemIdentity.h"

#include <fcntl.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <algorithm>
#include <cerrno>
#include <system_error>
#include <thread>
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

// Chunks read at once and digested side by side, a thread each: the digest of a large file
// costs what reading it costs, not what one core digests.
std::size_t batchSize() {
  static const std::size_t size = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
  return size;
}

// One buffer for every batch a thread reads, however many files it reads.
std::vector<char>& batchBuffer() {
  thread_local std::vector<char> buffer(std::size_t(kChunk) * batchSize());
  return buffer;
}

// Reads want bytes at offset into to; the bytes read.
qint64 readAt(int fd, char* to, qint64 want, qint64 offset) {
  qint64 got = 0;
  while (got < want) {
    const ssize_t n = ::pread(fd, to + got, std::size_t(want - got), offset + got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += n;
  }
  return got;
}

// A chunk of a batch: where its bytes are in the buffer (none for one known to hold zeros), and
// its digest.
struct Chunk {
  const char* bytes = nullptr;
  qint64 size = 0;
  QByteArray digest;
};

// Digests the chunks that hold bytes, side by side; on the calling thread alone where no other
// can be started.
void digestAll(std::vector<Chunk>& chunks) {
  std::vector<std::thread> workers;
  std::size_t next = 0;
  try {
    for (; next + 1 < chunks.size(); ++next)
      if (chunks[next].bytes)
        workers.emplace_back([&c = chunks[next]] { c.digest = chunkDigest(c.bytes, c.size); });
  } catch (const std::system_error&) {
  }
  for (; next < chunks.size(); ++next)
    if (chunks[next].bytes)
      chunks[next].digest = chunkDigest(chunks[next].bytes, chunks[next].size);
  for (std::thread& worker : workers) worker.join();
}

// Where the next data at or after at lies: the file system's answer, the end of the file when it
// says that no data follows (ENXIO), or at itself when it cannot tell.
qint64 nextData(int fd, qint64 at, qint64 size) {
  const off_t data = ::lseek(fd, at, SEEK_DATA);
  if (data >= 0) return qint64(data);
  return errno == ENXIO ? size : at;
}

// A regular file's bytes, read without following a link or waiting on what is no file.
QByteArray fileContent(const QByteArray& path, const struct stat& st) {
  const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return {};
  struct stat opened {};
  QByteArray content;
  if (::fstat(fd, &opened) == 0 && ItemIdentity::sameObject(opened, st))
    content = ItemIdentity::contentOfFile(fd, opened);
  ::close(fd);
  return content;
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

QByteArray ItemIdentity::contentOfFile(int fd, const struct stat& st) {
  static const QByteArray kZeros = chunkDigest(std::vector<char>(kChunk, 0).data(), kChunk);
  QCryptographicHash hash(QCryptographicHash::Blake2b_256);
  std::vector<char>& buffer = batchBuffer();
  const qint64 size = st.st_size;
  std::vector<Chunk> batch;
  for (qint64 at = 0; at < size;) {
    batch.clear();
    for (std::size_t slot = 0; at < size && batch.size() < batchSize(); at += batch.back().size) {
      // A whole chunk before the next data of a sparse file holds zeros.
      if (at + kChunk <= nextData(fd, at, size)) {
        batch.push_back({nullptr, kChunk, kZeros});
        continue;
      }
      const qint64 want = std::min(kChunk, size - at);
      char* bytes = buffer.data() + std::size_t(kChunk) * slot++;
      if (readAt(fd, bytes, want, at) != want) return {};
      batch.push_back({bytes, want, {}});
    }
    digestAll(batch);
    for (const Chunk& chunk : batch) hash.addData(chunk.digest);
  }
  return "f" + hash.result().toHex();
}

bool ItemIdentity::sameFileContent(int a, int b) {
  struct stat sa {
  }, sb{};
  if (::fstat(a, &sa) != 0 || ::fstat(b, &sb) != 0 || !S_ISREG(sa.st_mode) ||
      !S_ISREG(sb.st_mode) || sa.st_size != sb.st_size)
    return false;
  const QByteArray content = contentOfFile(a, sa);
  return !content.isEmpty() && content == contentOfFile(b, sb);
}

bool ItemIdentity::sameFileContent(const QString& a, const QString& b) {
  constexpr int kFlags = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
  const int x = ::open(MoveSteps::bytesOf(a).constData(), kFlags);
  const int y = x < 0 ? -1 : ::open(MoveSteps::bytesOf(b).constData(), kFlags);
  const bool same = y >= 0 && sameFileContent(x, y);
  if (y >= 0) ::close(y);
  if (x >= 0) ::close(x);
  return same;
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
  if (now.device == recorded.device && now.inode == recorded.inode &&
      (recorded.modified < 0 || now.modified == recorded.modified))
    return true;
  // Otherwise what it holds proves it, wherever it lies and whatever its times: the same bytes
  // (or entries, or target) cannot be told apart.
  if (recorded.content.isEmpty()) return false;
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
