#include "atlasmove/ItemIdentity.h"

#include <fcntl.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QFile>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <system_error>
#include <thread>
#include <vector>

#include "atlasmove/ItemTree.h"
#include "atlasmove/MoveSteps.h"
#include "common/BoundedInput.h"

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

// A regular file's bytes, read without following a link or waiting on what is no file; empty
// unless the file is the one st says, and stays so while it is read.
QByteArray fileContent(const QByteArray& path, const struct stat& st) {
  const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return {};
  struct stat opened {
  }, after{};
  QByteArray content;
  if (::fstat(fd, &opened) == 0 && ItemIdentity::unchanged(opened, st))
    content = ItemIdentity::contentOfFile(fd, opened);
  if (::fstat(fd, &after) != 0 || !ItemIdentity::unchanged(after, opened)) content.clear();
  ::close(fd);
  return content;
}

// The files below a counted folder, in the order they were counted, with their paths.
void filesBelow(const ItemTree::Counted& item, const QByteArray& path,
                std::vector<std::pair<QByteArray, const ItemTree::Counted*>>& files) {
  for (const ItemTree::Counted& child : item.children) {
    const QByteArray at = path + '/' + QByteArray::fromStdString(child.name);
    if (S_ISREG(child.st.st_mode)) files.emplace_back(at, &child);
    filesBelow(child, at, files);
  }
}

// The digests of the files, read side by side a file a thread: a picture folder is many small
// files, each one chunk; empty when one cannot be read whole.
std::vector<QByteArray> fileContents(
    const std::vector<std::pair<QByteArray, const ItemTree::Counted*>>& files) {
  std::vector<QByteArray> digests(files.size());
  std::atomic<std::size_t> next{0};
  std::atomic<bool> failed{false};
  const auto work = [&] {
    for (std::size_t i; !failed && (i = next++) < files.size();) {
      digests[i] = fileContent(files[i].first, files[i].second->st);
      if (digests[i].isEmpty()) failed = true;
    }
  };
  std::vector<std::thread> workers;
  try {
    while (workers.size() + 1 < std::min(batchSize(), files.size())) workers.emplace_back(work);
  } catch (const std::system_error&) {
  }
  work();
  for (std::thread& worker : workers) worker.join();
  if (failed) return {};
  return digests;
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

// What the folder or link counted at path holds; empty when a file cannot be read whole, or
// anything below it changed while it was read.
QByteArray treeContent(const QString& path, const ItemTree::Counted& counted) {
  std::vector<std::pair<QByteArray, const ItemTree::Counted*>> files;
  filesBelow(counted, MoveSteps::bytesOf(path), files);
  const std::vector<QByteArray> digests = fileContents(files);
  if (digests.size() != files.size()) return {};
  ItemTree::Counted again;
  if (ItemTree::countInto(path, again) != 0 || ItemTree::digest(again) != ItemTree::digest(counted))
    return {};
  QCryptographicHash hash(QCryptographicHash::Blake2b_256);
  hash.addData(S_ISLNK(counted.st.st_mode)
                   ? "link " + QByteArray::fromStdString(counted.target).toHex()
                   : QByteArray("folder"));
  hash.addData("\n");
  auto file = digests.cbegin();
  treeLines(hash, counted, file);
  return (S_ISDIR(counted.st.st_mode) ? "d" : "l") + hash.result().toHex();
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
  if (!ItemIdentity::unchanged(counted->st, st)) return {};
  return treeContent(path, *counted);
}

// True when every file below a is in b with the same bytes, where b holds every entry of a.
bool filesHeld(const ItemTree::Counted& a, const QByteArray& atA, const ItemTree::Counted& b,
               const QByteArray& atB) {
  for (const ItemTree::Counted& child : a.children) {
    // Both in name order.
    const auto in = std::lower_bound(
        b.children.begin(), b.children.end(), child,
        [](const ItemTree::Counted& x, const ItemTree::Counted& y) { return x.name < y.name; });
    if (in == b.children.end() || in->name != child.name) return false;
    const QByteArray name = '/' + QByteArray::fromStdString(child.name);
    if (S_ISREG(child.st.st_mode) && !ItemIdentity::sameFileContent(QFile::decodeName(atA + name),
                                                                    QFile::decodeName(atB + name)))
      return false;
    if (!filesHeld(child, atA + name, *in, atB + name)) return false;
  }
  return true;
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

bool ItemIdentity::sameFileContent(int a, int b, bool beginning) {
  struct stat sa {
  }, sb{};
  if (::fstat(a, &sa) != 0 || ::fstat(b, &sb) != 0 || !S_ISREG(sa.st_mode) ||
      !S_ISREG(sb.st_mode) || sa.st_size > sb.st_size || (!beginning && sa.st_size != sb.st_size))
    return false;
  const QByteArray content = contentOfFile(a, sa);
  // As many bytes of b as a holds.
  sb.st_size = sa.st_size;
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

bool ItemIdentity::heldWithin(const QString& a, const QString& b) {
  if (!BoundedInput::entryExists(a)) return true;
  ItemTree::Counted x, y;
  // What differs in shape is not held; only the bytes prove what is.
  return ItemTree::countInto(a, x) == 0 && ItemTree::countInto(b, y) == 0 &&
         ItemTree::shapeWithin(x, y) &&
         (S_ISREG(x.st.st_mode) ? sameFileContent(a, b)
                                : filesHeld(x, MoveSteps::bytesOf(a), y, MoveSteps::bytesOf(b)));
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
      !ItemIdentity::sameObject(looked.counted.st, st))
    return false;
  looked.below = ItemTree::digestBelow(looked.counted);
  return true;
}

bool sameKind(const struct stat& st, const ItemIdentity::Identity& recorded) {
  return recorded.known() && (st.st_mode & S_IFMT) == recorded.kind &&
         (recorded.size < 0 || !S_ISREG(st.st_mode) || st.st_size == recorded.size);
}

bool contentMatches(const QString& path, const struct stat& st, const Looked& looked,
                    const ItemIdentity::Identity& recorded, ItemIdentity::Contents* contents) {
  if (recorded.content.isEmpty()) return false;
  const ItemIdentity::Identity now = identityOf(st);
  const QByteArray key = QByteArray::number(now.device) + ':' + QByteArray::number(now.inode) +
                         ':' + QByteArray::number(now.size) + ':' +
                         QByteArray::number(now.modified) + ':' + looked.below;
  if (contents && contents->contains(key)) return contents->value(key) == recorded.content;
  const QByteArray content = contentAt(path, st, S_ISDIR(st.st_mode) ? &looked.counted : nullptr);
  if (contents && !content.isEmpty()) contents->insert(key, content);
  return !content.isEmpty() && content == recorded.content;
}
}  // namespace

bool ItemIdentity::proves(const QString& path, const struct stat& st, const Identity& recorded,
                          Contents* contents) {
  Looked looked;
  if (!sameKind(st, recorded) || !look(path, st, looked)) return false;
  if (st.st_dev == recorded.device && st.st_ino == recorded.inode) {
    // A copy's top recorded before it was filled is known by its inode alone.
    if (recorded.modified < 0) return true;
    // A folder's own time does not change when a file in it is rewritten: every entry below it
    // is looked at too.
    if (identityOf(st).modified == recorded.modified &&
        (!S_ISDIR(st.st_mode) || looked.below == recorded.below))
      return true;
  }
  // Otherwise what it holds proves it, wherever it lies and whatever its times.
  return contentMatches(path, st, looked, recorded, contents);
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

bool ItemIdentity::sameObject(const struct stat& a, const struct stat& b) {
  return (a.st_mode & S_IFMT) == (b.st_mode & S_IFMT) && a.st_dev == b.st_dev &&
         a.st_ino == b.st_ino;
}

bool ItemIdentity::unchanged(const struct stat& now, const struct stat& then) {
  return sameObject(now, then) && now.st_size == then.st_size &&
         nanoseconds(now.st_mtim) == nanoseconds(then.st_mtim) &&
         nanoseconds(now.st_ctim) == nanoseconds(then.st_ctim);
}
