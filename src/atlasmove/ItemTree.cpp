#include "atlasmove/ItemTree.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QFile>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>

#include "atlasmove/MoveSteps.h"
#include "common/FileTools.h"
#include "common/RuntimeException.h"

namespace {
struct Counting {
  int entries = 0;
  // The entry that stopped the count, below the item.
  std::string stoppedAt;
};

int countAt(int dirFd, const char* name, ItemTree::Counted& item, int depth, Counting& c,
            const std::string& at) {
  const auto stop = [&](int error) {
    if (c.stoppedAt.empty()) c.stoppedAt = at;
    return error;
  };
  if (depth > FileTools::kMaxRemovalDepth) return stop(ELOOP);
  if (++c.entries > ItemTree::kMaxEntries) return stop(EFBIG);
  if (::fstatat(dirFd, name, &item.st, AT_SYMLINK_NOFOLLOW) != 0) return stop(errno);
  const mode_t mode = item.st.st_mode;
  if (S_ISLNK(mode)) return ItemTree::readLink(dirFd, name, item.target) ? 0 : stop(errno);
  if (S_ISREG(mode)) return 0;
  if (!S_ISDIR(mode)) return stop(ENOTSUP);
  const int folder = ::openat(dirFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (folder < 0) return stop(errno);
  std::vector<std::string> names;
  int error = ItemTree::entriesOf(folder, names) ? 0 : stop(errno ? errno : EIO);
  for (std::size_t i = 0; error == 0 && i < names.size(); ++i) {
    ItemTree::Counted& counted = item.children.emplace_back();
    counted.name = names[i];
    error = countAt(folder, names[i].c_str(), counted, depth + 1, c, at + '/' + names[i]);
  }
  ::close(folder);
  return error;
}

// One line of an entry and of everything below it.
void digestInto(QCryptographicHash& hash, const ItemTree::Counted& item) {
  const struct stat& st = item.st;
  const QByteArray line = QByteArray::number(st.st_mode & S_IFMT, 8) + ' ' +
                          QByteArray::number(S_ISREG(st.st_mode) ? qint64(st.st_size) : 0) + ' ' +
                          QByteArray::number(quint64(st.st_dev)) + ' ' +
                          QByteArray::number(quint64(st.st_ino)) + ' ' +
                          QByteArray::number(ItemTree::nanoseconds(st.st_mtim)) + ' ' +
                          QByteArray::number(ItemTree::nanoseconds(st.st_ctim)) + ' ' +
                          QByteArray::fromStdString(item.name).toHex() + ' ' +
                          QByteArray::fromStdString(item.target).toHex() + '\n';
  hash.addData(line);
  for (const ItemTree::Counted& child : item.children) digestInto(hash, child);
  hash.addData("end\n");
}

QByteArray digestOf(const ItemTree::Counted& item, bool withTop) {
  QCryptographicHash hash(QCryptographicHash::Sha256);
  if (withTop) {
    ItemTree::Counted top;
    top.st = item.st;  // the same item counted again, wherever it is named from
    top.target = item.target;
    digestInto(hash, top);
  }
  for (const ItemTree::Counted& child : item.children) digestInto(hash, child);
  return hash.result().toHex();
}

bool sameEntry(const ItemTree::Counted& a, const ItemTree::Counted& b) {
  const mode_t kind = a.st.st_mode & S_IFMT;
  return kind == (b.st.st_mode & S_IFMT) && (!S_ISREG(kind) || a.st.st_size == b.st.st_size) &&
         a.target == b.target;
}
}  // namespace

int ItemTree::countInto(const QString& path, Counted& item, QString* stoppedAt) {
  const QByteArray bytes = MoveSteps::bytesOf(path);
  item = Counted();
  item.name = bytes.toStdString();
  Counting c;
  const int error = countAt(AT_FDCWD, bytes.constData(), item, 0, c, item.name);
  if (stoppedAt) *stoppedAt = QFile::decodeName(QByteArray::fromStdString(c.stoppedAt));
  return error;
}

ItemTree::Counted ItemTree::count(const QString& path) {
  Counted item;
  if (const int error = countInto(path, item))
    throw IOException("Counting " + path + " failed: " + FileTools::ErrorText(error), error);
  return item;
}

QByteArray ItemTree::digest(const Counted& item) { return digestOf(item, true); }

QByteArray ItemTree::digestBelow(const Counted& item) { return digestOf(item, false); }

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
