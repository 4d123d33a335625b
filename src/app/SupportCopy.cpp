/*
 * Copies a file, link or folder tree as it was counted, and removes from the source only what is
 * proved unchanged or equal. count() builds a tree of stat data, link targets and sorted names;
 * makeTop() and then fill() rebuild the item from it, matches() checks the copy against it, and
 * removeCounted() uses it again to decide what may go. removeCopied() needs no count, as it
 * compares the source with the copy itself. Source folders are walked through open descriptors, so
 * a renamed parent or a link put in the way does not lead the walk elsewhere.
 */
#include "app/SupportCopy.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QFile>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>

#include "app/SupportMoveRecord.h"
#include "common/BoundedInput.h"
#include "common/FileTools.h"
#include "common/RuntimeException.h"

namespace {
QByteArray bytesOf(const QString& path) { return QFile::encodeName(path); }

// Closes its descriptor at the end of the scope; a negative one, from a failed open, is left
// alone. A "return errno" reads the value before this close can change it.
struct OpenFd {
  int fd;
  ~OpenFd() {
    if (fd >= 0) ::close(fd);
  }
};

// A link's target, read without following it; false, with errno set, when it cannot be read
// whole.
bool readLink(int dirFd, const char* name, std::string& target) {
  std::string buffer(PATH_MAX + 1, '\0');
  const ssize_t n = ::readlinkat(dirFd, name, buffer.data(), buffer.size());
  if (n < 0) return false;
  // readlinkat cuts a long target off without an error, so a result that fills the whole buffer
  // may be incomplete and is refused.
  if (static_cast<std::size_t>(n) >= buffer.size()) {
    errno = ENAMETOOLONG;
    return false;
  }
  target.assign(buffer.data(), static_cast<std::size_t>(n));
  return true;
}

// The names in the open folder fd besides "." and "..", in name order; false when it cannot be
// read.
bool entriesOf(int fd, std::vector<std::string>& names) {
  // closedir closes the descriptor it was given, so a duplicate is read and fd stays open for the
  // caller. The two share one read position, hence the rewind: without it a second listing of the
  // same fd would start where the first ended.
  const int own = ::dup(fd);
  if (own < 0) return false;
  DIR* dir = ::fdopendir(own);
  if (!dir) {
    ::close(own);
    return false;
  }
  ::rewinddir(dir);
  // readdir returns null both at the end and on an error; only errno, cleared beforehand, tells
  // them apart.
  errno = 0;
  while (const dirent* entry = ::readdir(dir))
    if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
      names.emplace_back(entry->d_name);
  const bool ok = errno == 0;
  ::closedir(dir);
  // The fixed order lets matches() compare two listings index by index and keeps the digest
  // independent of the file system's own order.
  std::sort(names.begin(), names.end());
  return ok;
}

// Fills item from the entry, then goes down into a folder's children; gives 0 or an error number.
// The depth limit bounds the recursion. A socket, pipe or device anywhere in the tree ends the
// count with ENOTSUP, so such a tree is refused before copying starts.
int countAt(int dirFd, const char* name, SupportCopy::Counted& item, int depth) {
  if (depth > FileTools::kMaxRemovalDepth) return ELOOP;
  if (::fstatat(dirFd, name, &item.st, AT_SYMLINK_NOFOLLOW) != 0) return errno;
  const mode_t mode = item.st.st_mode;
  if (S_ISLNK(mode)) return readLink(dirFd, name, item.target) ? 0 : errno;
  if (S_ISREG(mode)) return 0;
  if (!S_ISDIR(mode)) return ENOTSUP;
  const OpenFd folder{::openat(dirFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)};
  if (folder.fd < 0) return errno;
  std::vector<std::string> names;
  if (!entriesOf(folder.fd, names)) return errno ? errno : EIO;
  for (const std::string& child : names) {
    // The reference stays valid during the recursion, which adds only to the child's own list, not
    // to this one.
    SupportCopy::Counted& counted = item.children.emplace_back();
    counted.name = child;
    if (const int error = countAt(folder.fd, child.c_str(), counted, depth + 1)) return error;
  }
  return 0;
}

// Adds a line for the item, then its children, then an end mark. Hex keeps a space or line break
// in a name from passing for a separator. The end mark keeps nesting apart: b inside a gives a, b,
// end, end, while b beside a gives a, end, b, end.
void digestInto(QCryptographicHash& hash, const SupportCopy::Counted& item) {
  const struct stat& st = item.st;
  const QByteArray line = QByteArray::number(st.st_mode & S_IFMT, 8) + ' ' +
                          QByteArray::number(S_ISREG(st.st_mode) ? qint64(st.st_size) : 0) + ' ' +
                          QByteArray::number(qint64(st.st_mtim.tv_sec)) + '.' +
                          QByteArray::number(qint64(st.st_mtim.tv_nsec)) + ' ' +
                          QByteArray::fromStdString(item.name).toHex() + ' ' +
                          QByteArray::fromStdString(item.target).toHex() + '\n';
  hash.addData(line);
  for (const SupportCopy::Counted& child : item.children) digestInto(hash, child);
  hash.addData("end\n");
}

// Copies the regular file from into the open file out, checking that it is still the one
// counted.
int copyBytes(int fromDir, const char* fromName, int out, const struct stat& counted) {
  // O_NONBLOCK keeps the open from waiting for a writer should a pipe have taken the name since
  // the count.
  const OpenFd in{::openat(fromDir, fromName, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC)};
  if (in.fd < 0) return errno;
  struct stat st {};
  if (::fstat(in.fd, &st) != 0) return errno;
  if (st.st_dev != counted.st_dev || st.st_ino != counted.st_ino) return ESTALE;
  std::vector<char> buffer(1 << 20);
  for (;;) {
    const ssize_t n = ::read(in.fd, buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) break;
    // A write may take only part of the buffer, so the rest is offered again: of 1048576 bytes, a
    // first write of 4096 leaves 1044480.
    for (ssize_t done = 0; done < n;) {
      const ssize_t w = ::write(out, buffer.data() + done, static_cast<size_t>(n - done));
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) return w < 0 ? errno : EIO;
      done += w;
    }
  }
  // The mode is set last: makeAt() creates the file with 0600 so that fillAt() can open it for
  // writing even when the original is read-only.
  return ::fchmod(out, counted.st_mode & 07777) == 0 ? 0 : errno;
}

// A folder copy is always its owner's to fill and later remove, whatever the original's
// permissions: read-only media hold folders that nobody may write.
mode_t folderMode(const struct stat& st) { return (st.st_mode & 07777) | S_IRWXU; }

// Makes the item under a name that must be free: each of the three ways fails with EEXIST rather
// than take over what is there. A link is complete after this, so fillAt() has nothing to do for
// it.
int makeAt(int dirFd, const char* name, const SupportCopy::Counted& item) {
  const mode_t mode = item.st.st_mode;
  if (S_ISLNK(mode)) return ::symlinkat(item.target.c_str(), dirFd, name) == 0 ? 0 : errno;
  if (S_ISDIR(mode)) {
    if (::mkdirat(dirFd, name, 0700) != 0) return errno;
    // The umask cuts the mode given to mkdirat, so a second call sets it: an original of 0555
    // gives a copy of 0755.
    return ::fchmodat(dirFd, name, folderMode(item.st), 0) == 0 ? 0 : errno;
  }
  const int fd = ::openat(dirFd, name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return errno;
  ::close(fd);
  return 0;
}

// Puts the content into what makeAt() made under toName. Children come from the count, not from a
// new listing: what was added to the source since is not copied, and a file or folder that has
// gone since ends the copy with an error.
int fillAt(int fromDir, const char* fromName, int toDir, const char* toName,
           const SupportCopy::Counted& item) {
  const mode_t mode = item.st.st_mode;
  if (S_ISLNK(mode)) return 0;
  if (S_ISREG(mode)) {
    const OpenFd out{::openat(toDir, toName, O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC)};
    if (out.fd < 0) return errno;
    return copyBytes(fromDir, fromName, out.fd, item.st);
  }
  const OpenFd from{::openat(fromDir, fromName, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)};
  if (from.fd < 0) return errno;
  const OpenFd to{::openat(toDir, toName, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)};
  if (to.fd < 0) return errno;
  for (const SupportCopy::Counted& child : item.children) {
    const char* name = child.name.c_str();
    if (const int error = makeAt(to.fd, name, child)) return error;
    if (const int error = fillAt(from.fd, name, to.fd, name, child)) return error;
  }
  return 0;
}

// Still the same object, though its content may have changed. The kind is compared too, as an
// inode number can be used again after a removal.
bool sameItem(const struct stat& a, const struct stat& b) {
  return (a.st_mode & S_IFMT) == (b.st_mode & S_IFMT) && a.st_dev == b.st_dev &&
         a.st_ino == b.st_ino;
}

// The same file or link, neither written nor changed in any other way since it was counted.
bool unchanged(const struct stat& now, const struct stat& counted) {
  // The change time is compared as well because a program can set the modification time back after
  // writing.
  return sameItem(now, counted) && now.st_size == counted.st_size &&
         now.st_mtim.tv_sec == counted.st_mtim.tv_sec &&
         now.st_mtim.tv_nsec == counted.st_mtim.tv_nsec &&
         now.st_ctim.tv_sec == counted.st_ctim.tv_sec &&
         now.st_ctim.tv_nsec == counted.st_ctim.tv_nsec;
}

// True when the two open regular files hold the same bytes.
bool sameBytes(int a, int b) {
  std::vector<char> x(1 << 20), y(1 << 20);
  for (;;) {
    const ssize_t n = ::read(a, x.data(), x.size());
    if (n < 0) return false;
    // One read of b may return less than a gave: with n 1000 and a first read of 600, the next
    // asks for 400. An earlier end of b is a difference.
    ssize_t got = 0;
    while (got < n) {
      const ssize_t m = ::read(b, y.data() + got, static_cast<size_t>(n - got));
      if (m <= 0) return false;
      got += m;
    }
    // a has ended, so b must have ended too, or a is only its beginning.
    if (n == 0) return ::read(b, y.data(), 1) == 0;
    if (std::memcmp(x.data(), y.data(), static_cast<size_t>(n)) != 0) return false;
  }
}

// A removal walks the source through open folders, never through a link; each step that changes
// the disk is one the step hook sees.
class Remover {
 public:
  // Filled by left() and failed(). Both walks return true to go on, even after an item was left,
  // and false once an error is recorded, which every level above passes up at once.
  SupportCopy::Removal result;

  // The counted way: what is unchanged since it was counted goes.
  bool counted(int dirFd, const char* name, const QByteArray& path,
               const SupportCopy::Counted& item) {
    struct stat st {};
    if (::fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
      return errno == ENOENT || failed(errno, path);
    if (!S_ISDIR(item.st.st_mode)) {
      std::string target;
      if (!unchanged(st, item.st) ||
          (S_ISLNK(st.st_mode) && !(readLink(dirFd, name, target) && target == item.target)))
        return left(path);
      return unlink(dirFd, name, path, 0);
    }
    if (!sameItem(st, item.st)) return left(path);
    const OpenFd folder{openFolder(dirFd, name)};
    if (folder.fd < 0) return errno == ENOENT || gone(errno, path);
    // The name may have come to mean another folder between the look and the open, so the folder
    // actually opened is checked before anything in it is removed.
    struct stat opened {};
    if (::fstat(folder.fd, &opened) != 0 || !sameItem(opened, item.st)) return left(path);
    // Only counted children are visited. An entry added since is not touched, and it keeps
    // removeFolder() from removing the folder.
    for (const SupportCopy::Counted& child : item.children)
      if (!counted(folder.fd, child.name.c_str(), path + '/' + child.name.c_str(), child))
        return false;
    return removeFolder(dirFd, name, path, folder.fd);
  }

  // The copied way: what the copy holds byte for byte goes.
  bool copied(int dirFd, const char* name, const QByteArray& path, const QByteArray& copy,
              int depth) {
    struct stat st {
    }, there{};
    if (::fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
      return errno == ENOENT || failed(errno, path);
    // An item that is missing from the copy, or is of another kind there, is not proved to be
    // copied and stays.
    if (::lstat(copy.constData(), &there) != 0 || (st.st_mode & S_IFMT) != (there.st_mode & S_IFMT))
      return left(path);
    if (S_ISLNK(st.st_mode)) {
      std::string a, b;
      if (!readLink(dirFd, name, a) || !readLink(AT_FDCWD, copy.constData(), b) || a != b)
        return left(path);
      return unlink(dirFd, name, path, 0);
    }
    if (S_ISREG(st.st_mode)) {
      const OpenFd mine{::openat(dirFd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC)};
      const OpenFd theirs{::open(copy.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC)};
      // A file that cannot be opened on either side stays as unproved rather than ending the walk.
      // Sizes come first, which spares reading files that must differ.
      if (mine.fd < 0 || theirs.fd < 0 || st.st_size != there.st_size ||
          !sameBytes(mine.fd, theirs.fd))
        return left(path);
      return unlink(dirFd, name, path, 0);
    }
    if (!S_ISDIR(st.st_mode) || depth > FileTools::kMaxRemovalDepth) return left(path);
    const OpenFd folder{openFolder(dirFd, name)};
    if (folder.fd < 0) return errno == ENOENT || gone(errno, path);
    std::vector<std::string> names;
    if (!entriesOf(folder.fd, names)) return failed(errno ? errno : EIO, path);
    for (const std::string& child : names)
      if (!copied(folder.fd, child.c_str(), path + '/' + child.c_str(), copy + '/' + child.c_str(),
                  depth + 1))
        return false;
    return removeFolder(dirFd, name, path, folder.fd);
  }

 private:
  bool left(const QByteArray& path) {
    if (result.firstLeft.isEmpty()) result.firstLeft = FileTools::ReadableName(path);
    return true;
  }
  bool failed(int error, const QByteArray& path) {
    result.error = error;
    result.failedItem = FileTools::ReadableName(path);
    return false;
  }
  static int openFolder(int dirFd, const char* name) {
    return ::openat(dirFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  }
  // A folder that could not be opened: replaced by a link or a file since it was looked at.
  bool gone(int error, const QByteArray& path) {
    if (error == ELOOP || error == ENOTDIR) return left(path);
    return failed(error, path);
  }
  bool unlink(int dirFd, const char* name, const QByteArray& path, int flags) {
    // A nonzero answer from the step hook ends the removal before this item is touched.
    if (const int error = SupportMoveRecord::beforeStep("remove " + QFile::decodeName(path)))
      return failed(error, path);
    return ::unlinkat(dirFd, name, flags) == 0 || errno == ENOENT || failed(errno, path);
  }
  bool removeFolder(int dirFd, const char* name, const QByteArray& path, int fd) {
    if (const int error = SupportMoveRecord::beforeStep("remove " + QFile::decodeName(path)))
      return failed(error, path);
    if (::unlinkat(dirFd, name, AT_REMOVEDIR) == 0 || errno == ENOENT) return true;
    const int error = errno;
    // A folder that is not empty is no error: something in it was left or added. Its first
    // remaining name is reported, or the folder itself when the new listing gives none.
    if (error != ENOTEMPTY && error != EEXIST) return failed(error, path);
    std::vector<std::string> rest;
    entriesOf(fd, rest);
    return left(rest.empty() ? path : path + '/' + rest.front().c_str());
  }
};
}  // namespace

SupportCopy::Counted SupportCopy::count(const QString& path) {
  Counted item;
  const QByteArray bytes = bytesOf(path);
  item.name = bytes.toStdString();
  // The first item that cannot be counted throws, so a count that is returned is complete.
  if (const int error = countAt(AT_FDCWD, bytes.constData(), item, 0))
    throw IOException("Copying " + path + " failed: " + FileTools::ErrorText(error), error);
  return item;
}

// moveGroupInto() puts this digest into the move's record, so a change to its format would make
// recorded digests differ from new ones.
QByteArray SupportCopy::digest(const Counted& item) {
  QCryptographicHash hash(QCryptographicHash::Sha256);
  Counted top = item;
  top.name.clear();  // the same source counted again, wherever it is named from
  top.children.clear();
  digestInto(hash, top);
  for (const Counted& child : item.children) digestInto(hash, child);
  return hash.result().toHex();
}

int SupportCopy::makeTop(const Counted& item, const QString& to) {
  return makeAt(AT_FDCWD, bytesOf(to).constData(), item);
}

int SupportCopy::fill(const QString& from, const QString& to, const Counted& item) {
  return fillAt(AT_FDCWD, bytesOf(from).constData(), AT_FDCWD, bytesOf(to).constData(), item);
}

// Judges a regular file by its size alone; sameContents() and removeCopied() are the ones that
// read bytes.
bool SupportCopy::matches(const Counted& item, const QString& copy) {
  const QByteArray path = bytesOf(copy);
  struct stat st {};
  if (::lstat(path.constData(), &st) != 0) return false;
  if ((st.st_mode & S_IFMT) != (item.st.st_mode & S_IFMT)) return false;
  if (S_ISREG(st.st_mode)) return st.st_size == item.st.st_size;
  if (S_ISLNK(st.st_mode)) {
    std::string target;
    return readLink(AT_FDCWD, path.constData(), target) && target == item.target;
  }
  const OpenFd folder{::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)};
  std::vector<std::string> names;
  if (folder.fd < 0 || !entriesOf(folder.fd, names) || names.size() != item.children.size())
    return false;
  // Both lists are in name order and equally long here, so an added, lost or renamed item shows as
  // a difference at some index.
  for (std::size_t i = 0; i < names.size(); ++i)
    if (names[i] != item.children[i].name ||
        !matches(item.children[i], copy + "/" + QFile::decodeName(names[i].c_str())))
      return false;
  return true;
}

SupportCopy::Removal SupportCopy::removeCounted(const QString& source, const Counted& item) {
  Remover r;
  const QByteArray path = bytesOf(source);
  // The walk's own answer can be dropped, as the result holds any error as well.
  r.counted(AT_FDCWD, path.constData(), path, item);
  return r.result;
}

SupportCopy::Removal SupportCopy::removeCopied(const QString& source, const QString& copy) {
  Remover r;
  const QByteArray path = bytesOf(source);
  r.copied(AT_FDCWD, path.constData(), path, bytesOf(copy), 0);
  return r.result;
}

QList<SupportCopy::Left> SupportCopy::removeSources(
    const QStringList& sources, const std::function<Removal(qsizetype index)>& removeOne) {
  QList<Left> left;
  // Counting down brings index 0 last, when it is known whether the others went. If index 2 of
  // three stays, index 1 is still tried, but index 0 is held back without a call of removeOne.
  for (qsizetype i = sources.size() - 1; i >= 0; --i) {
    // An item that was no copy, or a source that is already gone, does not hold the first one
    // back.
    if (sources[i].isEmpty() || !BoundedInput::entryExists(sources[i])) continue;
    if (i == 0 && !left.isEmpty()) {
      left.append({sources[i], {}, true});
      continue;
    }
    const Removal removal = removeOne(i);
    if (!removal.whole()) left.append({sources[i], removal, false});
  }
  return left;
}

QString SupportCopy::leftSentence(const Left& left) {
  const QString& source = left.source;
  if (left.heldBack)
    return source + " stays where it was too, as it goes only once all that came with it has gone.";
  const QString copied = "The copy of " + source + " is in the support folder, but ";
  // An error is told before an item left, as a removal can have both.
  const Removal& r = left.removal;
  if (r.error != 0) {
    const QString why = FileTools::ErrorText(r.error);
    if (r.failedItem == source)
      return copied + source + " could not be removed: " + why + ", so it stays where it was.";
    return copied + "removing " + source + " stopped at " + r.failedItem + ": " + why +
           ", so what was not yet removed of it stays there.";
  }
  QString text = copied + source + " was left because it changed during the move.";
  // When the item left lies inside the source, it is named as an example; only the first was kept.
  if (r.firstLeft != source)
    text += " What was added or changed after the copy was checked, such as " + r.firstLeft +
            ", is still there.";
  return text;
}

bool SupportCopy::sameContents(const QString& a, const QString& b) {
  const OpenFd x{::open(bytesOf(a).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC)};
  const OpenFd y{::open(bytesOf(b).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC)};
  struct stat sx {
  }, sy{};
  // The kinds and sizes are taken from the opened files, so what is tested is what is read. A path
  // that cannot be opened gives false; two empty files are the same.
  return x.fd >= 0 && y.fd >= 0 && ::fstat(x.fd, &sx) == 0 && ::fstat(y.fd, &sy) == 0 &&
         S_ISREG(sx.st_mode) && S_ISREG(sy.st_mode) && sx.st_size == sy.st_size &&
         sameBytes(x.fd, y.fd);
}
