#include "atlasmove/ItemTree.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QFile>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstring>
#include <mutex>
#include <optional>
#include <thread>

#include "atlasmove/MoveSteps.h"
#include "atlasmove/TreeWalk.h"
#include "atlasmove/WorkShare.h"
#include "common/FileTools.h"
#include "common/RuntimeException.h"

namespace {
// Appends n in base to line.
template <typename Number>
void appendNumber(std::string& line, Number n, int base = 10) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, n, base).ptr;
  line.append(digits, end);
}

void appendHex(std::string& line, const std::string& bytes) {
  static const char kHex[] = "0123456789abcdef";
  for (const unsigned char b : bytes) {
    line += kHex[b >> 4];
    line += kHex[b & 15];
  }
}

// Appends the line of an entry alone.
void appendLine(std::string& line, const ItemTree::Counted& item) {
  const struct stat& st = item.st;
  appendNumber(line, unsigned(st.st_mode & S_IFMT), 8);
  line += ' ';
  appendNumber(line, S_ISREG(st.st_mode) ? qint64(st.st_size) : qint64(0));
  line += ' ';
  appendNumber(line, quint64(st.st_dev));
  line += ' ';
  appendNumber(line, quint64(st.st_ino));
  line += ' ';
  appendNumber(line, ItemTree::nanoseconds(st.st_mtim));
  line += ' ';
  appendNumber(line, ItemTree::nanoseconds(st.st_ctim));
  line += ' ';
  appendHex(line, item.name);
  line += ' ';
  appendHex(line, item.target);
  if (item.unseen != 0) {
    line += " unseen ";
    appendNumber(line, item.unseen);
  }
  line += '\n';
}

const char kEnd[] = "end\n";

// One line of an entry and of everything below it.
void digestInto(QCryptographicHash& hash, const ItemTree::Counted& item, std::string& line) {
  line.clear();
  appendLine(line, item);
  hash.addData(QByteArrayView(line.data(), qsizetype(line.size())));
  for (const ItemTree::Counted& child : item.children) digestInto(hash, child, line);
  hash.addData(kEnd);
}

QByteArray digestOf(const ItemTree::Counted& item, bool withTop,
                    QCryptographicHash::Algorithm algorithm = QCryptographicHash::Sha256) {
  QCryptographicHash hash(algorithm);
  std::string line;
  if (withTop) {
    ItemTree::Counted top;
    top.st = item.st;  // the same item counted again, wherever it is named from
    top.target = item.target;
    digestInto(hash, top, line);
  }
  for (const ItemTree::Counted& child : item.children) digestInto(hash, child, line);
  return hash.result().toHex();
}

// Appends an entry and everything below it in the order of their lines: the entry where its line
// goes, none where its end goes.
void lineOrder(const ItemTree::Counted& item, std::vector<const ItemTree::Counted*>& order) {
  order.push_back(&item);
  for (const ItemTree::Counted& child : item.children) lineOrder(child, order);
  order.push_back(nullptr);
}

constexpr auto kQuickHash = QCryptographicHash::Blake2b_256;
// Entries whose lines one thread formats at a time.
constexpr std::size_t kPieceEntries = 1024;

// Each entry below the item with everything below it, digested alone as digestInto hashes it:
// its lines in order, that is. The lines are cut into pieces formatted side by side, and each
// entry's pieces are hashed in order by whichever thread finds the next one ready, so that one
// entry holding nearly all is digested as quickly as many small ones.
std::vector<QByteArray> quickParts(const ItemTree::Counted& item) {
  std::vector<const ItemTree::Counted*> order;
  struct Piece {
    std::size_t part, from, to;  // of order
    std::string text;
    bool ready = false;
  };
  struct Part {
    std::mutex hashing;
    std::size_t next = 0, end = 0;  // pieces
    bool busy = false;              // a thread hashes its pieces
    std::optional<QCryptographicHash> hash;
  };
  std::vector<Piece> pieces;
  std::vector<Part> parts(item.children.size());
  for (std::size_t p = 0; p < parts.size(); ++p) {
    const std::size_t from = order.size();
    lineOrder(item.children[p], order);
    parts[p].next = pieces.size();
    for (std::size_t at = from; at < order.size(); at += 2 * kPieceEntries)
      pieces.push_back({p, at, std::min(at + 2 * kPieceEntries, order.size()), {}, false});
    parts[p].end = pieces.size();
    parts[p].hash.emplace(kQuickHash);
  }
  std::vector<QByteArray> digests(parts.size());
  // Hashes the pieces of a part that are ready, in order, unless another thread does.
  const auto hashReady = [&](Part& part, std::size_t p) {
    std::unique_lock<std::mutex> lock(part.hashing);
    if (part.busy) return;
    part.busy = true;
    while (part.next < part.end && pieces[part.next].ready) {
      std::string& text = pieces[part.next].text;
      lock.unlock();
      part.hash->addData(QByteArrayView(text.data(), qsizetype(text.size())));
      std::string().swap(text);
      lock.lock();
      ++part.next;
    }
    part.busy = false;
    if (part.next == part.end) digests[p] = part.hash->result();
  };
  std::atomic<std::size_t> next{0};
  const auto work = [&] {
    for (std::size_t i; (i = next++) < pieces.size();) {
      Piece& piece = pieces[i];
      piece.text.reserve((piece.to - piece.from) * 64);
      for (std::size_t at = piece.from; at < piece.to; ++at)
        if (order[at])
          appendLine(piece.text, *order[at]);
        else
          piece.text += kEnd;
      Part& part = parts[piece.part];
      {
        const std::lock_guard<std::mutex> lock(part.hashing);
        piece.ready = true;
        if (i != part.next) continue;
      }
      hashReady(part, piece.part);
    }
  };
  WorkShare share(ItemTree::mostThreads());
  share.run([&] {
    for (std::size_t n = 1; n < std::min(ItemTree::mostThreads(), pieces.size()); ++n)
      share.handOn(work);
    work();
  });
  return digests;
}

bool sameEntry(const ItemTree::Counted& a, const ItemTree::Counted& b) {
  const mode_t kind = a.st.st_mode & S_IFMT;
  return kind == (b.st.st_mode & S_IFMT) && (!S_ISREG(kind) || a.st.st_size == b.st.st_size) &&
         a.target == b.target;
}
}  // namespace

int ItemTree::countSeen(const QString& path, Counted& item) {
  return TreeWalk(true).count(MoveSteps::bytesOf(path), item);
}

int ItemTree::countInto(const QString& path, Counted& item, QString* stoppedAt) {
  TreeWalk walk(false);
  const int error = walk.count(MoveSteps::bytesOf(path), item);
  if (stoppedAt) *stoppedAt = QFile::decodeName(QByteArray::fromStdString(walk.stoppedAt()));
  return error;
}

ItemTree::Counted ItemTree::count(const QString& path) {
  Counted item;
  if (const int error = countInto(path, item))
    throw IOException("Counting " + path + " failed: " + FileTools::ErrorText(error), error);
  return item;
}

QByteArray ItemTree::digest(const Counted& item, QCryptographicHash::Algorithm algorithm) {
  return digestOf(item, true, algorithm);
}

QByteArray ItemTree::digestBelow(const Counted& item) { return digestOf(item, false); }

QByteArray ItemTree::quickDigest(const Counted& item) {
  QCryptographicHash hash(kQuickHash);
  std::string line;
  Counted top;
  top.st = item.st;
  top.target = item.target;
  top.unseen = item.unseen;
  digestInto(hash, top, line);
  for (const QByteArray& part : quickParts(item)) hash.addData(part);
  return hash.result().toHex();
}

bool ItemTree::shapeWithin(const Counted& a, const Counted& b, bool whole) {
  if (!sameEntry(a, b)) return false;
  if (whole && a.children.size() != b.children.size()) return false;
  // Both in name order.
  auto bi = b.children.begin();
  for (const Counted& child : a.children) {
    bi = std::lower_bound(bi, b.children.end(), child,
                          [](const Counted& x, const Counted& y) { return x.name < y.name; });
    if (bi == b.children.end() || bi->name != child.name || !shapeWithin(child, *bi, whole))
      return false;
  }
  return true;
}

qint64 ItemTree::nanoseconds(const struct timespec& t) {
  return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

bool ItemTree::sameObject(const struct stat& a, const struct stat& b) {
  return (a.st_mode & S_IFMT) == (b.st_mode & S_IFMT) && a.st_dev == b.st_dev &&
         a.st_ino == b.st_ino;
}

bool ItemTree::unchanged(const struct stat& now, const struct stat& then) {
  return sameObject(now, then) && now.st_size == then.st_size &&
         nanoseconds(now.st_mtim) == nanoseconds(then.st_mtim) &&
         nanoseconds(now.st_ctim) == nanoseconds(then.st_ctim);
}

bool ItemTree::readLink(int dirFd, const char* name, std::string& target) {
  std::string buffer(PATH_MAX + 1, '\0');
  const ssize_t n = ::readlinkat(dirFd, name, buffer.data(), buffer.size());
  if (n < 0) return false;
  if (static_cast<std::size_t>(n) >= buffer.size()) {
    errno = ENAMETOOLONG;
    return false;
  }
  target.assign(buffer.data(), static_cast<std::size_t>(n));
  return true;
}

ItemTree::OpenFd::~OpenFd() {
  if (fd >= 0) ::close(fd);
}

int ItemTree::openFile(int dirFd, const char* name) {
  return ::openat(dirFd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
}

int ItemTree::openFolder(int dirFd, const char* name) {
  return ::openat(dirFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

std::size_t ItemTree::mostThreads() {
  static const std::size_t most = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
  return most;
}

bool ItemTree::entriesOf(int fd, std::vector<std::string>& names) {
  const int own = ::dup(fd);
  if (own < 0) return false;
  DIR* dir = ::fdopendir(own);
  if (!dir) {
    ::close(own);
    return false;
  }
  ::rewinddir(dir);
  errno = 0;
  while (const dirent* entry = ::readdir(dir))
    if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
      names.emplace_back(entry->d_name);
  const bool ok = errno == 0;
  ::closedir(dir);
  std::sort(names.begin(), names.end());
  return ok;
}
