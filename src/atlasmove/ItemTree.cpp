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
#include <system_error>
#include <thread>

#include "atlasmove/MoveSteps.h"
#include "common/FileTools.h"
#include "common/RuntimeException.h"

namespace {
struct Counting {
  // Goes on past what no count gets through, noting it where it is.
  bool seeing = false;
  std::atomic<int> entries{0};
  // The entry that stopped the count, below the item.
  std::mutex stopping;
  std::string stoppedAt;
};

// Where an entry lies: its name and the entry that holds it, spelled out only when a count stops
// there.
struct Where {
  const Where* holder;
  const std::string* name;
  std::string path() const { return holder ? holder->path() + '/' + *name : *name; }
};

int countAt(int dirFd, const char* name, ItemTree::Counted& item, int depth, Counting& c,
            const Where& at);

// Counts the entries of the open folder into item's children; the top folder's side by side, a
// few threads at most, as a folder of series holds many folders of pictures.
int countChildren(int folder, const std::vector<std::string>& names, ItemTree::Counted& item,
                  int depth, Counting& c, const Where& at) {
  item.children.resize(names.size());
  std::vector<int> errors(names.size(), 0);
  std::atomic<std::size_t> next{0};
  std::atomic<bool> stopped{false};
  const auto work = [&] {
    for (std::size_t i; !stopped && (i = next++) < names.size();) {
      item.children[i].name = names[i];
      errors[i] =
          countAt(folder, names[i].c_str(), item.children[i], depth + 1, c, Where{&at, &names[i]});
      if (errors[i] != 0) stopped = true;
    }
  };
  std::vector<std::thread> workers;
  if (depth == 0) {
    try {
      while (workers.size() + 1 < std::min(ItemTree::mostThreads(), names.size()))
        workers.emplace_back(work);
    } catch (const std::system_error&) {
    }
  }
  work();
  for (std::thread& worker : workers) worker.join();
  for (const int error : errors)
    if (error != 0) return error;
  return 0;
}

int countAt(int dirFd, const char* name, ItemTree::Counted& item, int depth, Counting& c,
            const Where& at) {
  const auto stop = [&](int error) {
    const std::lock_guard<std::mutex> lock(c.stopping);
    if (c.stoppedAt.empty()) c.stoppedAt = at.path();
    return error;
  };
  // What a walk that sees all notes and goes past; what stops a count.
  const auto unseen = [&](int error) {
    if (!c.seeing) return stop(error);
    item.unseen = error;
    return 0;
  };
  if (++c.entries > ItemTree::kMaxEntries) return stop(EFBIG);
  if (depth > FileTools::kMaxRemovalDepth) {
    if (!c.seeing) return stop(ELOOP);
    ::fstatat(dirFd, name, &item.st, AT_SYMLINK_NOFOLLOW);
    return unseen(ELOOP);
  }
  if (::fstatat(dirFd, name, &item.st, AT_SYMLINK_NOFOLLOW) != 0) return unseen(errno);
  const mode_t mode = item.st.st_mode;
  if (S_ISLNK(mode)) return ItemTree::readLink(dirFd, name, item.target) ? 0 : unseen(errno);
  if (S_ISREG(mode)) return 0;
  if (!S_ISDIR(mode)) return c.seeing ? 0 : stop(ENOTSUP);
  const ItemTree::OpenFd folder{ItemTree::openFolder(dirFd, name)};
  if (folder.fd < 0) return unseen(errno);
  std::vector<std::string> names;
  return ItemTree::entriesOf(folder.fd, names) ? countChildren(folder.fd, names, item, depth, c, at)
                                               : unseen(errno ? errno : EIO);
}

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

// One line of an entry and of everything below it.
void digestInto(QCryptographicHash& hash, const ItemTree::Counted& item, std::string& line) {
  const struct stat& st = item.st;
  line.clear();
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
  hash.addData(QByteArrayView(line.data(), qsizetype(line.size())));
  for (const ItemTree::Counted& child : item.children) digestInto(hash, child, line);
  hash.addData("end\n");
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

bool sameEntry(const ItemTree::Counted& a, const ItemTree::Counted& b) {
  const mode_t kind = a.st.st_mode & S_IFMT;
  return kind == (b.st.st_mode & S_IFMT) && (!S_ISREG(kind) || a.st.st_size == b.st.st_size) &&
         a.target == b.target;
}
}  // namespace

int ItemTree::countSeen(const QString& path, Counted& item) {
  const QByteArray bytes = MoveSteps::bytesOf(path);
  item = Counted();
  item.name = bytes.toStdString();
  Counting c;
  c.seeing = true;
  return countAt(AT_FDCWD, bytes.constData(), item, 0, c, Where{nullptr, &item.name});
}

int ItemTree::countInto(const QString& path, Counted& item, QString* stoppedAt) {
  const QByteArray bytes = MoveSteps::bytesOf(path);
  item = Counted();
  item.name = bytes.toStdString();
  Counting c;
  const int error = countAt(AT_FDCWD, bytes.constData(), item, 0, c, Where{nullptr, &item.name});
  if (stoppedAt) *stoppedAt = QFile::decodeName(QByteArray::fromStdString(c.stoppedAt));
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
  constexpr auto kHash = QCryptographicHash::Blake2b_256;
  std::vector<QByteArray> parts(item.children.size());
  std::atomic<std::size_t> next{0};
  const auto work = [&] {
    std::string line;
    for (std::size_t i; (i = next++) < parts.size();) {
      QCryptographicHash hash(kHash);
      digestInto(hash, item.children[i], line);
      parts[i] = hash.result();
    }
  };
  std::vector<std::thread> workers;
  try {
    while (workers.size() + 1 < std::min(mostThreads(), parts.size())) workers.emplace_back(work);
  } catch (const std::system_error&) {
  }
  work();
  for (std::thread& worker : workers) worker.join();
  QCryptographicHash hash(kHash);
  std::string line;
  Counted top;
  top.st = item.st;
  top.target = item.target;
  top.unseen = item.unseen;
  digestInto(hash, top, line);
  for (const QByteArray& part : parts) hash.addData(part);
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
