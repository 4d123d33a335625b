#include "atlasmove/SupportCopy.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <memory>
#include <vector>

#include "atlasmove/ContentDigest.h"
#include "atlasmove/ItemIdentity.h"
#include "atlasmove/MoveSteps.h"
#include "common/BoundedInput.h"
#include "common/FileTools.h"
#include "common/RuntimeException.h"

namespace {
using MoveSteps::bytesOf;

using ItemTree::OpenFd;
using ItemTree::openFile;
using ItemTree::openFolder;

// One buffer for every file a thread copies: a chunk, or the file when it is smaller.
char* copyBuffer(qint64 size) {
  thread_local ContentDigest::Buffer buffer;
  return buffer.of(size);
}

// Copies the regular file from into the open file out, checking that it is still the one
// counted; *digest is what it held as it was read (ContentDigest), empty when it changed meanwhile.
int copyBytes(int fromDir, const char* fromName, int out, const struct stat& counted,
              QByteArray* digest, bool& sourceSide) {
  sourceSide = true;
  const OpenFd in{openFile(fromDir, fromName)};
  if (in.fd < 0) return errno;
  struct stat st {
  }, after{};
  if (::fstat(in.fd, &st) != 0) return errno;
  if (st.st_dev != counted.st_dev || st.st_ino != counted.st_ino) return ESTALE;
  ContentDigest::Stream stream;
  char* buffer = copyBuffer(std::min(ContentDigest::kChunk, qint64(st.st_size)));
  for (qint64 at = 0; at < st.st_size;) {
    sourceSide = true;
    const qint64 n =
        ContentDigest::readAt(in.fd, buffer, std::min(ContentDigest::kChunk, st.st_size - at), at);
    if (n < 0) return errno;
    if (n == 0) break;
    stream.add(buffer, n);
    sourceSide = false;
    for (qint64 done = 0; done < n;) {
      const ssize_t w = ::write(out, buffer + done, static_cast<size_t>(n - done));
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) return w < 0 ? errno : EIO;
      done += w;
    }
    at += n;
  }
  const bool whole = ::fstat(in.fd, &after) == 0 && ItemTree::unchanged(after, st) &&
                     ItemTree::unchanged(st, counted);
  *digest = whole ? stream.result() : QByteArray();
  sourceSide = false;
  return ::fchmod(out, counted.st_mode & 07777) == 0 ? 0 : errno;
}

// A folder copy is always its owner's to fill and later remove, whatever the original's
// permissions: read-only media hold folders that nobody may write.
mode_t folderMode(const struct stat& st) { return (st.st_mode & 07777) | S_IRWXU; }

int makeAt(int dirFd, const char* name, const ItemTree::Counted& item) {
  const mode_t mode = item.st.st_mode;
  if (S_ISLNK(mode)) return ::symlinkat(item.target.c_str(), dirFd, name) == 0 ? 0 : errno;
  if (S_ISDIR(mode)) {
    if (::mkdirat(dirFd, name, 0700) != 0) return errno;
    return ::fchmodat(dirFd, name, folderMode(item.st), 0) == 0 ? 0 : errno;
  }
  const int fd = ::openat(dirFd, name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return errno;
  ::close(fd);
  return 0;
}

// Fills what was counted of from; the digest of each file copied goes into digests, in the
// order counted.
int fillAt(int fromDir, const char* fromName, int toDir, const char* toName,
           const ItemTree::Counted& item, std::vector<QByteArray>& digests, bool& sourceSide) {
  const mode_t mode = item.st.st_mode;
  sourceSide = false;
  if (S_ISLNK(mode)) return 0;
  if (S_ISREG(mode)) {
    const OpenFd out{::openat(toDir, toName, O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC)};
    if (out.fd < 0) return errno;
    return copyBytes(fromDir, fromName, out.fd, item.st, &digests.emplace_back(), sourceSide);
  }
  const OpenFd from{openFolder(fromDir, fromName)};
  if (from.fd < 0) {
    sourceSide = true;
    return errno;
  }
  const OpenFd to{openFolder(toDir, toName)};
  if (to.fd < 0) return errno;
  for (const ItemTree::Counted& child : item.children) {
    const char* name = child.name.c_str();
    if (const int error = makeAt(to.fd, name, child)) return error;
    if (const int error = fillAt(from.fd, name, to.fd, name, child, digests, sourceSide))
      return error;
  }
  return 0;
}

// Writes what was counted at name of the open folder dirFd to disk, the folder after what is in
// it; a link is written with the folder that holds it.
int syncAt(int dirFd, const char* name, const QByteArray& path, const ItemTree::Counted& item) {
  const mode_t mode = item.st.st_mode;
  if (S_ISLNK(mode)) return 0;
  const OpenFd fd{S_ISDIR(mode) ? openFolder(dirFd, name) : openFile(dirFd, name)};
  if (fd.fd < 0) return errno;
  for (const ItemTree::Counted& child : item.children)
    if (const int error = syncAt(fd.fd, child.name.c_str(), path + '/' + child.name.c_str(), child))
      return error;
  if (const int error = MoveSteps::before("sync " + QFile::decodeName(path))) return error;
  return ::fsync(fd.fd) == 0 ? 0 : errno;
}

// A removal walks the source and its copy side by side through open folders, never through a
// link; each step that changes the disk is one the step hook sees.
class Remover {
 public:
  SupportCopy::Removal result;
  // Only looks: what would be left, nothing removed.
  bool dryRun = false;
  // A file that holds the first bytes of the copy's goes too.
  bool beginnings = false;

  // The copied way: what the copy (copyName in the folder open as copyDir) holds byte for byte
  // goes.
  bool copied(int dirFd, const char* name, const QByteArray& path, int copyDir,
              const char* copyName, int depth) {
    struct stat st {
    }, there{};
    if (::fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
      return errno == ENOENT || failed(errno, path);
    if (::fstatat(copyDir, copyName, &there, AT_SYMLINK_NOFOLLOW) != 0 ||
        (st.st_mode & S_IFMT) != (there.st_mode & S_IFMT))
      return left(path);
    if (S_ISLNK(st.st_mode)) {
      std::string a, b;
      if (!ItemTree::readLink(dirFd, name, a) || !ItemTree::readLink(copyDir, copyName, b) ||
          a != b)
        return left(path);
      return unlink(dirFd, name, path, st, copyDir, copyName, there);
    }
    if (S_ISREG(st.st_mode)) {
      const OpenFd mine{openFile(dirFd, name)};
      const OpenFd theirs{openFile(copyDir, copyName)};
      struct stat readMine {
      }, readTheirs{};
      if (mine.fd < 0 || theirs.fd < 0 ||
          !ItemIdentity::sameFileContent(mine.fd, theirs.fd, beginnings, &readMine, &readTheirs))
        return left(path);
      return unlink(dirFd, name, path, readMine, copyDir, copyName, readTheirs);
    }
    if (!S_ISDIR(st.st_mode) || depth > FileTools::kMaxRemovalDepth) return left(path);
    // A copy going back may have taken a read-only original's permissions.
    if (beginnings && !dryRun) FileTools::UnlockFolder(dirFd, name);
    const OpenFd folder{openFolder(dirFd, name)};
    if (folder.fd < 0) return errno == ENOENT || gone(errno, path);
    const OpenFd copyFolder{openFolder(copyDir, copyName)};
    if (copyFolder.fd < 0) return left(path);
    std::vector<std::string> names;
    if (!ItemTree::entriesOf(folder.fd, names)) return failed(errno ? errno : EIO, path);
    for (const std::string& child : names)
      if (!copied(folder.fd, child.c_str(), path + '/' + child.c_str(), copyFolder.fd,
                  child.c_str(), depth + 1))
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
  // A folder that could not be opened: replaced by a link or a file since it was looked at.
  bool gone(int error, const QByteArray& path) {
    if (error == ELOOP || error == ENOTDIR) return left(path);
    return failed(error, path);
  }
  // Removes the very item read (as read), only while it and its copy are unchanged since: what
  // was written meanwhile is no longer what the copy holds.
  bool unlink(int dirFd, const char* name, const QByteArray& path, const struct stat& read,
              int copyDir, const char* copyName, const struct stat& copyRead) {
    if (dryRun) return true;
    if (const int error = MoveSteps::before("remove " + QFile::decodeName(path)))
      return failed(error, path);
    struct stat now {
    }, copyNow{};
    if (::fstatat(dirFd, name, &now, AT_SYMLINK_NOFOLLOW) != 0)
      return errno == ENOENT || failed(errno, path);
    if (!ItemTree::unchanged(now, read) ||
        ::fstatat(copyDir, copyName, &copyNow, AT_SYMLINK_NOFOLLOW) != 0 ||
        !ItemTree::unchanged(copyNow, copyRead))
      return left(path);
    return ::unlinkat(dirFd, name, 0) == 0 || errno == ENOENT || failed(errno, path);
  }
  bool removeFolder(int dirFd, const char* name, const QByteArray& path, int fd) {
    if (dryRun) return true;
    if (const int error = MoveSteps::before("remove " + QFile::decodeName(path)))
      return failed(error, path);
    if (::unlinkat(dirFd, name, AT_REMOVEDIR) == 0 || errno == ENOENT) return true;
    const int error = errno;
    if (error != ENOTEMPTY && error != EEXIST) return failed(error, path);
    std::vector<std::string> rest;
    ItemTree::entriesOf(fd, rest);
    return left(rest.empty() ? path : path + '/' + rest.front().c_str());
  }
};
}  // namespace

int SupportCopy::makeTop(const Counted& item, const QString& to) {
  return makeAt(AT_FDCWD, bytesOf(to).constData(), item);
}

SupportCopy::Filled SupportCopy::fill(const QString& from, const QString& to, const Counted& item) {
  Filled filled;
  std::vector<QByteArray> digests;
  filled.error = fillAt(AT_FDCWD, bytesOf(from).constData(), AT_FDCWD, bytesOf(to).constData(),
                        item, digests, filled.sourceFault);
  if (filled.error != 0) return filled;
  // What was copied is the source's content only while nothing of it changed meanwhile.
  Counted again;
  if (ItemTree::countInto(from, again) == 0 && ItemTree::digest(again) == ItemTree::digest(item))
    filled.content = ItemIdentity::contentFrom(item, digests);
  return filled;
}

QString SupportCopy::checkCopy(const QString& source, const Counted& item, const QString& copy,
                               const QByteArray& sourceContent, ItemIdentity::Identity* copied) {
  const QString differs = "the copy of " + source + " differs from the original";
  if (sourceContent.isEmpty()) return source + " changed while it was copied";
  // What differs in shape is ruled out before a byte is read.
  Counted there;
  if (ItemTree::countInto(copy, there) != 0 || !ItemTree::shapeWithin(item, there, true))
    return differs;
  *copied = ItemIdentity::withContent(copy);
  if (copied->content.isEmpty()) return "the copy of " + source + " could not be read whole";
  return copied->content == sourceContent ? QString() : differs;
}

int SupportCopy::sync(const QString& path) {
  Counted counted;
  if (const int error = ItemTree::countInto(path, counted)) return error;
  const QByteArray bytes = bytesOf(path);
  if (const int error = syncAt(AT_FDCWD, bytes.constData(), bytes, counted)) return error;
  const QByteArray folder = bytesOf(QFileInfo(path).path());
  const OpenFd holder{::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
  if (holder.fd < 0) return errno;
  if (const int error = MoveSteps::before("sync " + QFile::decodeName(folder))) return error;
  return ::fsync(holder.fd) == 0 ? 0 : errno;
}

SupportCopy::Removal SupportCopy::removeCopied(const QString& source, const QString& copy,
                                               bool dryRun, bool beginnings) {
  Remover r;
  r.dryRun = dryRun;
  r.beginnings = beginnings;
  const QByteArray path = bytesOf(source);
  r.copied(AT_FDCWD, path.constData(), path, AT_FDCWD, bytesOf(copy).constData(), 0);
  return r.result;
}

namespace {
// Whether a copied source goes: it holds only what its copy holds, or not; or it is not there,
// or is to be left alone.
enum class Way { Gone, Goes, Changed, CopyChanged, Alone };

Way wayOf(const SupportCopy::Source& source, ItemIdentity::Contents* contents) {
  if (source.path.isEmpty() || !source.copied || !BoundedInput::entryExists(source.path))
    return Way::Gone;
  if (source.alone) return Way::Alone;
  struct stat st {};
  if (::lstat(bytesOf(source.copy).constData(), &st) != 0 ||
      !ItemIdentity::proves(source.copy, st, source.brought, contents))
    return Way::CopyChanged;
  // Unchanged since it was counted for its copy, which is unchanged too; or holding only what
  // the copy holds, as far as a look without removing tells.
  ItemTree::Counted counted;
  if (ItemTree::countInto(source.path, counted) != 0) return Way::Changed;
  if (!source.sum.isEmpty() && ItemTree::digest(counted) == source.sum) return Way::Goes;
  return SupportCopy::removeCopied(source.path, source.copy, true).whole() ? Way::Goes
                                                                           : Way::Changed;
}
}  // namespace

QList<SupportCopy::Left> SupportCopy::removeSources(const QList<Source>& sources,
                                                    ItemIdentity::Contents* contents) {
  QList<Left> left;
  std::vector<Way> ways;
  bool changed = false;
  for (const Source& source : sources) {
    ways.push_back(wayOf(source, contents));
    changed = changed || ways.back() == Way::Changed || ways.back() == Way::CopyChanged;
  }
  // Every copy is on disk before the first source goes; one that cannot be keeps them all.
  Removal unsynced;
  for (qsizetype i = 0; !changed && i < sources.size() && unsynced.error == 0; ++i) {
    const Way way = ways[static_cast<std::size_t>(i)];
    if (way != Way::Goes) continue;
    unsynced.error = sync(sources[i].copy);
    unsynced.failedItem = sources[i].copy;
  }
  for (qsizetype i = sources.size() - 1; i >= 0; --i) {
    const Source& source = sources[i];
    const Way way = ways[static_cast<std::size_t>(i)];
    if (way == Way::Gone) continue;
    if (way == Way::Alone) {
      left.append({source.path, {}, Left::Why::Alone, source.aloneWhy});
      continue;
    }
    if (unsynced.error != 0) {
      left.append({source.path, unsynced, Left::Why::Unsynced, {}});
      continue;
    }
    // One that is not what was copied stays whole, and so does all that came with it: no half
    // of a delivery is left.
    if (changed) {
      left.append({source.path,
                   {},
                   way == Way::Changed       ? Left::Why::Changed
                   : way == Way::CopyChanged ? Left::Why::CopyChanged
                                             : Left::Why::HeldBack,
                   {}});
      continue;
    }
    // The first (a delivery's database) goes only once no other source is there any more.
    bool othersGone = true;
    for (qsizetype j = 1; i == 0 && j < sources.size(); ++j)
      othersGone = othersGone && !BoundedInput::entryExists(sources[j].path);
    if (!othersGone) {
      left.append({source.path, {}, Left::Why::HeldBack, {}});
      continue;
    }
    Removal removal;
    if (const int error = MoveSteps::before("check " + source.path)) {
      removal.error = error;
      removal.failedItem = source.path;
    } else {
      removal = removeCopied(source.path, source.copy);
    }
    if (!removal.whole()) left.append({source.path, removal, Left::Why::Removal, {}});
  }
  return left;
}

QString SupportCopy::leftSentence(const Left& left) {
  const QString& source = left.source;
  if (left.why == Left::Why::HeldBack)
    return source + " stays where it was too, as it goes only once all that came with it has gone.";
  const QString copied = "The copy of " + source + " is in the support folder, but ";
  if (left.why == Left::Why::Alone) return copied + left.aloneWhy + ", so it was left as it is.";
  if (left.why == Left::Why::Unsynced)
    return copied + left.removal.failedItem +
           " could not be written to disk: " + FileTools::ErrorText(left.removal.error) + ", so " +
           source + " stays where it was.";
  if (left.why == Left::Why::Changed)
    return copied + source + " is no longer what was copied from it, so it was left as it is.";
  if (left.why == Left::Why::CopyChanged)
    return "The copy of " + source + " in the support folder is no longer what was copied, so " +
           source + " was left as it is.";
  const Removal& r = left.removal;
  if (r.error != 0) {
    const QString why = FileTools::ErrorText(r.error);
    if (r.failedItem == source)
      return copied + source + " could not be removed: " + why + ", so it stays where it was.";
    return copied + "removing " + source + " stopped at " + r.failedItem + ": " + why +
           ", so what was not yet removed of it stays there.";
  }
  QString text = copied + source + " was left because it changed during the move.";
  if (r.firstLeft != source)
    text += " What was added or changed after the copy was checked, such as " + r.firstLeft +
            ", is still there.";
  return text;
}
