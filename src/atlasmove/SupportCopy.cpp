#include "atlasmove/SupportCopy.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <memory>
#include <optional>
#include <vector>

#include "atlasmove/ContentDigest.h"
#include "atlasmove/ItemIdentity.h"
#include "atlasmove/MoveSteps.h"
#include "atlasmove/ProvenRemoval.h"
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

// Fills what was counted of from (at path); the digest of each file copied goes into digests, in
// the order counted. *failedAt is the source's entry the copy failed at.
int fillAt(int fromDir, const char* fromName, const QByteArray& path, int toDir, const char* toName,
           const ItemTree::Counted& item, std::vector<QByteArray>& digests, bool& sourceSide,
           QByteArray& failedAt) {
  const auto failed = [&](int error) {
    if (failedAt.isEmpty()) failedAt = path;
    return error;
  };
  const mode_t mode = item.st.st_mode;
  sourceSide = false;
  if (S_ISLNK(mode)) return 0;
  if (S_ISREG(mode)) {
    const OpenFd out{::openat(toDir, toName, O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC)};
    if (out.fd < 0) return failed(errno);
    const int error =
        copyBytes(fromDir, fromName, out.fd, item.st, &digests.emplace_back(), sourceSide);
    return error == 0 ? 0 : failed(error);
  }
  const OpenFd from{openFolder(fromDir, fromName)};
  if (from.fd < 0) {
    sourceSide = true;
    return failed(errno);
  }
  const OpenFd to{openFolder(toDir, toName)};
  if (to.fd < 0) return failed(errno);
  for (const ItemTree::Counted& child : item.children) {
    const char* name = child.name.c_str();
    if (const int error = makeAt(to.fd, name, child)) return failed(error);
    if (const int error = fillAt(from.fd, name, path + '/' + name, to.fd, name, child, digests,
                                 sourceSide, failedAt))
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
// link; each item goes only as ProvenRemoval proves it, and each step that changes the disk is
// one the step hook sees.
class Remover {
 public:
  SupportCopy::Removal result;
  // Only looks: what would be left, nothing removed.
  bool dryRun = false;
  // A file that holds the first bytes of the copy's goes too.
  bool beginnings = false;
  // Only what a removal cut off at an earlier start left under private names is acted on, and
  // goes only with mayRemove.
  bool cutOnly = false;
  bool mayRemove = true;

  // The copied way: what the copy (copyName in the folder open as copyDir; none when it holds
  // nothing for the item) holds byte for byte goes. With own, the item has a name of its own
  // already (a removal cut off gave it one), which stands for whose where that is known better
  // than the name says.
  bool copied(int dirFd, const char* name, const QByteArray& path, int copyDir,
              const char* copyName, const QByteArray& copyPath, int depth, bool own = false,
              std::optional<std::string> whose = std::nullopt) {
    struct stat st {
    }, there{};
    if (::fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
      return errno == ENOENT || failed(errno, path);
    // A private name of a removal's, as against a hidden name a settling gives a copy going back.
    const bool cutOff = own && ProvenRemoval::isPrivateName(name);
    if (own && !whose) whose = ProvenRemoval::privateOf(name);
    const bool inCopy = copyName &&
                        ::fstatat(copyDir, copyName, &there, AT_SYMLINK_NOFOLLOW) == 0 &&
                        (st.st_mode & S_IFMT) == (there.st_mode & S_IFMT);
    // What nothing proves, or what may not go now, is not left under a private name.
    if (cutOff && !dryRun && (!inCopy || !mayRemove)) return restored(dirFd, name, path, whose);
    if (!inCopy) return cutOnly || left(path);
    if (cutOnly && !own && !S_ISDIR(st.st_mode)) return true;
    const std::optional<std::string> cutOf = cutOff ? whose : std::nullopt;
    // Before a removal left off at an earlier start goes on, its copy is on disk.
    const auto copyOnDisk = [&] {
      return !cutOnly || SupportCopy::sync(QFile::decodeName(copyPath)) == 0;
    };
    if (S_ISLNK(st.st_mode)) {
      // The same target, read where the item is looked at (its private name, once renamed).
      const auto sameTarget = [&](int d, const char* n) {
        std::string a, b;
        return ItemTree::readLink(d, n, a) && ItemTree::readLink(copyDir, copyName, b) && a == b;
      };
      if (dryRun) return sameTarget(dirFd, name) || left(path);
      return removal(
          ProvenRemoval::remove(
              dirFd, name, path,
              [&](int d, const char* n, const struct stat& now) {
                return looksAsBefore(now, st) && sameTarget(d, n);
              },
              own, [&] { return copyUnchanged(copyDir, copyName, there) && copyOnDisk(); }, whose),
          path, cutOf);
    }
    if (S_ISREG(st.st_mode)) {
      if (dryRun)
        return sameBytes(dirFd, name, path, copyDir, copyName, copyPath, nullptr, nullptr) ||
               left(path);
      // The bytes are read under the private name: a rename moves a file's time of change, so
      // only a read after it proves that what goes is what the copy holds. The copy is looked at
      // again just before the unlink.
      struct stat copyRead {};
      return removal(
          ProvenRemoval::remove(
              dirFd, name, path,
              [&](int d, const char* n, const struct stat& now) {
                struct stat read {};
                return looksAsBefore(now, st) &&
                       sameBytes(d, n, path, copyDir, copyName, copyPath, &read, &copyRead) &&
                       ItemTree::unchanged(read, now);
              },
              own, [&] { return copyUnchanged(copyDir, copyName, copyRead) && copyOnDisk(); },
              whose),
          path, cutOf);
    }
    if (!S_ISDIR(st.st_mode) || depth > FileTools::kMaxRemovalDepth) {
      if (cutOff && !dryRun) return restored(dirFd, name, path, whose);
      return cutOnly || left(path);
    }
    // A copy going back may have taken a read-only original's permissions.
    if (beginnings && !dryRun) FileTools::UnlockFolder(dirFd, name);
    const OpenFd folder{openFolder(dirFd, name)};
    if (folder.fd < 0) return errno == ENOENT || gone(errno, path);
    const OpenFd copyFolder{openFolder(copyDir, copyName)};
    if (copyFolder.fd < 0) return cutOnly || left(path);
    std::vector<std::string> names, copyNames;
    bool copyListed = false;
    if (!ItemTree::entriesOf(folder.fd, names)) return failed(errno ? errno : EIO, path);
    for (const std::string& child : names) {
      // What a removal cut off left under a private name is held against the copy's item of the
      // name it was given that for, unless the copy holds one of its very name.
      struct stat copyChild {};
      if (!ProvenRemoval::isPrivateName(child) ||
          ::fstatat(copyFolder.fd, child.c_str(), &copyChild, AT_SYMLINK_NOFOLLOW) == 0) {
        if (!copied(folder.fd, child.c_str(), path + '/' + child.c_str(), copyFolder.fd,
                    child.c_str(), copyPath + '/' + child.c_str(), depth + 1))
          return false;
        continue;
      }
      if (!copyListed && !ItemTree::entriesOf(copyFolder.fd, copyNames))
        return failed(errno ? errno : EIO, copyPath);
      copyListed = true;
      std::optional<std::string> theirs = ProvenRemoval::privateOfAmong(child, copyNames);
      if (!theirs) theirs = namelessOf(folder.fd, child, copyFolder.fd, copyNames);
      const std::optional<std::string> whose = theirs ? theirs : ProvenRemoval::privateOf(child);
      if (!copied(folder.fd, child.c_str(), path + '/' + child.c_str(), copyFolder.fd,
                  theirs ? theirs->c_str() : nullptr,
                  copyPath + '/' + (theirs ? theirs->c_str() : ""), depth + 1, true, whose))
        return false;
    }
    if (cutOnly && !own) return true;
    return removeFolder(dirFd, name, path, folder.fd, own, cutOff ? whose : std::nullopt);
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
  // A file that could not be opened to be read (unread, beside path): what stays for it is
  // told as what it is. False, as nothing is proven of it.
  bool unread(const QByteArray& unreadPath, int error, const QByteArray& path = {}) {
    if (result.unreadable.isEmpty()) {
      result.unreadable = FileTools::ReadableName(unreadPath);
      result.unreadableError = error;
    }
    left(path.isEmpty() ? unreadPath : path);
    return false;
  }
  // A folder that could not be opened: replaced by a link or a file since it was looked at.
  bool gone(int error, const QByteArray& path) {
    if (error == ELOOP || error == ENOTDIR) return left(path);
    return failed(error, path);
  }
  // What a proven removal did: the item went, or stays (kept under another name when something
  // else took its name meanwhile), or the removal failed.
  bool removal(const ProvenRemoval::Result& r, const QByteArray& path,
               const std::optional<std::string>& cutOf = std::nullopt) {
    if (!r.keptAs.isEmpty() && cutOf)
      result.cutKept.append({FileTools::ReadableName(beside(path, *cutOf)), true, r.keptAs});
    else if (!r.keptAs.isEmpty())
      result.keptAs << r.keptAs;
    if (r.error != 0) return failed(r.error, path);
    return r.removed || r.gone || left(path);
  }
  static QByteArray beside(const QByteArray& path, const std::string& name) {
    return path.left(path.lastIndexOf('/') + 1) + QByteArray::fromStdString(name);
  }
  // What lies under a private name and is not to go now goes back under the name it stands for
  // (whose), or, where that is taken or not known, is kept beside it under a visible name.
  bool restored(int dirFd, const char* name, const QByteArray& path,
                const std::optional<std::string>& whose) {
    const ProvenRemoval::Result r = ProvenRemoval::restore(dirFd, name, whose, path);
    if (r.error != 0) return failed(r.error, path);
    if (r.gone) return true;
    if (!r.keptAs.isEmpty())
      result.cutKept.append({FileTools::ReadableName(whose ? beside(path, *whose) : path),
                             whose.has_value(), r.keptAs});
    if (result.firstLeft.isEmpty())
      result.firstLeft =
          r.keptAs.isEmpty() ? FileTools::ReadableName(beside(path, *whose)) : r.keptAs;
    return true;
  }
  // The copy's item that the nameless private name entry an earlier viewer gave a long name
  // holds the content of (a file's bytes, a link's target): only one of a name that got it.
  static std::optional<std::string> namelessOf(int dirFd, const std::string& entry, int copyDir,
                                               const std::vector<std::string>& copyNames) {
    if (!ProvenRemoval::isNamelessPrivateName(entry)) return std::nullopt;
    struct stat st {};
    if (::fstatat(dirFd, entry.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return std::nullopt;
    for (const std::string& name : copyNames) {
      struct stat there {};
      if (("." + name + entry).size() <= NAME_MAX ||
          ::fstatat(copyDir, name.c_str(), &there, AT_SYMLINK_NOFOLLOW) != 0 ||
          (there.st_mode & S_IFMT) != (st.st_mode & S_IFMT))
        continue;
      if (S_ISLNK(st.st_mode)) {
        std::string a, b;
        if (ItemTree::readLink(dirFd, entry.c_str(), a) &&
            ItemTree::readLink(copyDir, name.c_str(), b) && a == b)
          return name;
      } else if (S_ISREG(st.st_mode) && st.st_size == there.st_size) {
        const OpenFd mine{openFile(dirFd, entry.c_str())};
        const OpenFd theirs{openFile(copyDir, name.c_str())};
        if (mine.fd >= 0 && theirs.fd >= 0 && ItemIdentity::sameFileContent(mine.fd, theirs.fd))
          return name;
      }
    }
    return std::nullopt;
  }
  // The item looked at before it was renamed to its private name, which moved nothing else of it
  // than its time of change.
  static bool looksAsBefore(const struct stat& now, const struct stat& before) {
    return ItemTree::sameObject(now, before) && now.st_size == before.st_size &&
           ItemTree::nanoseconds(now.st_mtim) == ItemTree::nanoseconds(before.st_mtim);
  }
  static bool copyUnchanged(int copyDir, const char* copyName, const struct stat& read) {
    struct stat now {};
    return ::fstatat(copyDir, copyName, &now, AT_SYMLINK_NOFOLLOW) == 0 &&
           ItemTree::unchanged(now, read);
  }
  // True when the file name of the open folder dirFd holds the copy's bytes (with beginnings,
  // its first ones; an empty one going back holds nothing to lose), both read whole and unchanged
  // while read, the copy still so; *read is the file as it was read.
  bool sameBytes(int dirFd, const char* name, const QByteArray& path, int copyDir,
                 const char* copyName, const QByteArray& copyPath, struct stat* read,
                 struct stat* copyRead) {
    struct stat readMine {
    }, readTheirs{};
    if (beginnings) {
      struct stat st {};
      if (::fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
          st.st_size == 0 && ::fstatat(copyDir, copyName, &readTheirs, AT_SYMLINK_NOFOLLOW) == 0) {
        if (read) *read = st;
        if (copyRead) *copyRead = readTheirs;
        return true;
      }
    }
    const OpenFd mine{openFile(dirFd, name)};
    const int mineError = errno;
    if (mine.fd < 0) return unread(path, mineError);
    const OpenFd theirs{openFile(copyDir, copyName)};
    if (theirs.fd < 0) return unread(copyPath, errno, path);
    if (!ItemIdentity::sameFileContent(mine.fd, theirs.fd, beginnings, &readMine, &readTheirs) ||
        !copyUnchanged(copyDir, copyName, readTheirs))
      return false;
    if (read) *read = readMine;
    if (copyRead) *copyRead = readTheirs;
    return true;
  }
  bool removeFolder(int dirFd, const char* name, const QByteArray& path, int fd, bool own,
                    const std::optional<std::string>& cutOf) {
    if (dryRun) return true;
    // What still holds anything stays where it is, never renamed on its way; under a private
    // name, it goes back under its own.
    std::vector<std::string> rest;
    const auto leftIn = [&] {
      if (cutOf || (own && ProvenRemoval::isPrivateName(name)))
        return restored(dirFd, name, path, cutOf);
      return left(rest.empty() ? path : path + '/' + rest.front().c_str());
    };
    if (!ItemTree::entriesOf(fd, rest) || !rest.empty()) return leftIn();
    struct stat emptied {};
    if (::fstat(fd, &emptied) != 0) return failed(errno, path);
    const auto proof = [&](int, const char*, const struct stat& st) {
      return ItemTree::sameObject(st, emptied);
    };
    const ProvenRemoval::Result r = ProvenRemoval::remove(dirFd, name, path, proof, own, {}, cutOf);
    if (r.removed || r.gone || r.error != 0 || !r.keptAs.isEmpty()) return removal(r, path, cutOf);
    ItemTree::entriesOf(fd, rest);
    return leftIn();
  }
};
}  // namespace

int SupportCopy::makeTop(const Counted& item, const QString& to) {
  return makeAt(AT_FDCWD, bytesOf(to).constData(), item);
}

SupportCopy::Filled SupportCopy::fill(const QString& from, const QString& to, const Counted& item) {
  Filled filled;
  std::vector<QByteArray> digests;
  QByteArray failedAt;
  const QByteArray source = bytesOf(from);
  filled.error = fillAt(AT_FDCWD, source.constData(), source, AT_FDCWD, bytesOf(to).constData(),
                        item, digests, filled.sourceFault, failedAt);
  if (filled.error != 0) {
    filled.failedItem = FileTools::ReadableName(failedAt);
    return filled;
  }
  // What was copied is the source's content only while nothing of it changed meanwhile.
  Counted again;
  if (ItemTree::countInto(from, again) == 0 && ItemTree::digest(again) == ItemTree::digest(item))
    filled.content = ItemIdentity::contentFrom(item, digests);
  return filled;
}

QString SupportCopy::checkCopy(const QString& source, const Counted& item, const QString& copy,
                               const QByteArray& sourceContent, ItemIdentity::Identity* copied,
                               bool* sourceSide) {
  const QString differs = "the copy of " + source + " differs from the original";
  *sourceSide = sourceContent.isEmpty();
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

namespace {
SupportCopy::Removal removeWith(Remover& r, const QString& source, const QString& copy,
                                bool ownName) {
  const QByteArray path = bytesOf(source);
  const QByteArray copyPath = bytesOf(copy);
  // Each item is removed by its name in the folder that holds it, the source's own included.
  const OpenFd holder{openFolder(AT_FDCWD, bytesOf(QFileInfo(source).path()).constData())};
  const OpenFd copyHolder{openFolder(AT_FDCWD, bytesOf(QFileInfo(copy).path()).constData())};
  if (holder.fd < 0 || copyHolder.fd < 0) {
    r.result.error = errno;
    r.result.failedItem = holder.fd < 0 ? source : copy;
    return r.result;
  }
  r.copied(holder.fd, bytesOf(QFileInfo(source).fileName()).constData(), path, copyHolder.fd,
           bytesOf(QFileInfo(copy).fileName()).constData(), copyPath, 0, ownName);
  return r.result;
}
}  // namespace

SupportCopy::Removal SupportCopy::removeCopied(const QString& source, const QString& copy,
                                               bool dryRun, bool beginnings, bool ownName) {
  Remover r;
  r.dryRun = dryRun;
  r.beginnings = beginnings;
  return removeWith(r, source, copy, ownName);
}

SupportCopy::Removal SupportCopy::finishCutOff(const QString& source, const QString& copy,
                                               bool ownName, bool mayRemove) {
  Remover r;
  r.cutOnly = true;
  r.mayRemove = mayRemove;
  return removeWith(r, source, copy, ownName);
}

namespace {
// Whether a copied source goes: it holds only what its copy holds, or not; or it is not there,
// or is to be left alone.
enum class Way { Gone, Goes, Changed, CopyChanged, Alone };

// Where a copied source lies: under its name, or, where a removal of it was cut off, under the
// private name the removal gave it (own then true); empty when neither is there.
QString placeOf(const SupportCopy::Source& source, bool* own) {
  *own = false;
  if (source.path.isEmpty() || BoundedInput::entryExists(source.path)) return source.path;
  const QString cut = ProvenRemoval::privatePath(source.path);
  if (!BoundedInput::entryExists(cut)) return {};
  *own = true;
  return cut;
}

// Adds to removal what finishing a removal cut off kept beside its names, and what it left.
void withCutOff(SupportCopy::Removal& removal, const SupportCopy::Removal& finished) {
  removal.cutKept << finished.cutKept;
  if (removal.firstLeft.isEmpty()) removal.firstLeft = finished.firstLeft;
}

Way wayOf(const SupportCopy::Source& source, ItemIdentity::Contents* contents) {
  bool own = false;
  const QString path = placeOf(source, &own);
  if (path.isEmpty() || !source.copied) return Way::Gone;
  if (source.alone) return Way::Alone;
  struct stat st {};
  if (::lstat(bytesOf(source.copy).constData(), &st) != 0 ||
      !ItemIdentity::proves(source.copy, st, source.brought, contents))
    return Way::CopyChanged;
  // Unchanged since it was counted for its copy, which is unchanged too; or holding only what
  // the copy holds, as far as a look without removing tells.
  ItemTree::Counted counted;
  if (ItemTree::countInto(path, counted) != 0) return Way::Changed;
  if (!own && !source.sum.isEmpty() && ItemTree::digest(counted) == source.sum) return Way::Goes;
  return SupportCopy::removeCopied(path, source.copy, true, false, own).whole() ? Way::Goes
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
    // The first (a delivery's database) goes only once no other source is there any more.
    bool othersGone = true, own = false;
    for (qsizetype j = 1; i == 0 && j < sources.size(); ++j)
      othersGone = othersGone && placeOf(sources[j], &own).isEmpty();
    Left stays{source.path, {}, Left::Why::HeldBack, {}};
    if (unsynced.error != 0) {
      stays.removal = unsynced;
      stays.why = Left::Why::Unsynced;
    } else if (changed) {
      // One that is not what was copied stays whole, and so does all that came with it: no half
      // of a delivery is left.
      stays.why = way == Way::Changed       ? Left::Why::Changed
                  : way == Way::CopyChanged ? Left::Why::CopyChanged
                                            : Left::Why::HeldBack;
    } else if (othersGone) {
      Removal removal;
      if (const int error = MoveSteps::before("check " + source.path)) {
        removal.error = error;
        removal.failedItem = source.path;
      } else {
        const QString path = placeOf(source, &own);
        removal = removeCopied(path, source.copy, false, false, own);
        // What a removal cut off left under its private name beside a new item of its name.
        if (!own && removal.error == 0)
          withCutOff(removal, finishCutOff(ProvenRemoval::privatePath(source.path), source.copy,
                                           true, true));
      }
      if (!removal.whole()) left.append({source.path, removal, Left::Why::Removal, {}});
      continue;
    }
    // What stays is left as it is, but for what a removal cut off left under private names.
    const bool mayRemove = unsynced.error == 0 && othersGone;
    if (BoundedInput::entryExists(source.path))
      withCutOff(stays.removal, finishCutOff(source.path, source.copy, false, mayRemove));
    const QString cut = ProvenRemoval::privatePath(source.path);
    if (BoundedInput::entryExists(cut))
      withCutOff(stays.removal, finishCutOff(cut, source.copy, true, mayRemove));
    left.append(stays);
  }
  return left;
}

namespace {
// What the user is told of a source that stays, in a sentence.
QString stayingSentence(const SupportCopy::Left& left) {
  using SupportCopy::Left;
  using SupportCopy::Removal;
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
  // What another program put under a name as its item was removed, kept beside it.
  const QString kept = r.keptAs.isEmpty()
                           ? QString()
                           : " What came under the name of an item of it as that was removed is "
                             "kept as " +
                                 r.keptAs.join(", ") + ".";
  if (r.error != 0) {
    const QString why = FileTools::ErrorText(r.error);
    if (r.failedItem == source)
      return copied + source + " could not be removed: " + why + ", so it stays where it was." +
             kept;
    return copied + "removing " + source + " stopped at " + r.failedItem + ": " + why +
           ", so what was not yet removed of it stays there." + kept;
  }
  if (!r.unreadable.isEmpty())
    return copied + r.unreadable + " could not be read (" +
           FileTools::ErrorText(r.unreadableError) + "), so " + source +
           " stays where it was, as far as it could not be proven to hold what was copied." + kept;
  QString text = copied + source + " was left because it changed during the move.";
  if (r.firstLeft != source)
    text += " What was added or changed after the copy was checked, such as " + r.firstLeft +
            ", is still there.";
  return text + kept;
}
}  // namespace

QString SupportCopy::leftSentence(const Left& left) {
  // What a removal cut off at an earlier start had begun to remove is kept beside its name.
  QString cutOff;
  for (const Removal::CutKept& k : left.removal.cutKept)
    cutOff += k.named ? " The removal of " + k.item +
                            " was cut off at an earlier start, and something else has its name "
                            "now, so what it held is kept as " +
                            k.keptAs + "."
                      : " The removal of an item that lay under " + k.item +
                            " was cut off at an earlier start, and that name does not say whose "
                            "it was, so it is kept as " +
                            k.keptAs + ".";
  return stayingSentence(left) + cutOff;
}
