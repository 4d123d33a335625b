#include "atlasmove/Remover.h"

#include <fcntl.h>
#include <unistd.h>

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <vector>

#include "atlasmove/ItemTree.h"
#include "atlasmove/RemovalProof.h"
#include "common/FileTools.h"

namespace {
using ItemTree::OpenFd;
using ItemTree::openFolder;

QByteArray beside(const QByteArray& path, const std::string& name) {
  return path.left(path.lastIndexOf('/') + 1) + QByteArray::fromStdString(name);
}

QByteArray child(const QByteArray& path, const char* name) { return path + '/' + name; }
}  // namespace

bool Remover::copied(const At& item, const At& copy, int depth, bool own,
                     std::optional<std::string> whose) {
  Looked l;
  l.own = own;
  if (::fstatat(item.dir, item.name, &l.st, AT_SYMLINK_NOFOLLOW) != 0)
    return errno == ENOENT || failed(errno, item.path);
  l.cutOff = own && ProvenRemoval::isPrivateName(item.name);
  if (own && !whose) whose = ProvenRemoval::privateOf(item.name);
  l.whose = whose;
  const bool inCopy = copy.name &&
                      ::fstatat(copy.dir, copy.name, &l.there, AT_SYMLINK_NOFOLLOW) == 0 &&
                      (l.st.st_mode & S_IFMT) == (l.there.st_mode & S_IFMT);
  // What nothing proves, or what may not go now, is not left under a private name.
  if (l.cutOff && !dryRun && (!inCopy || !mayRemove)) return restored(item, whose, depth);
  if (!inCopy) {
    // Nothing in the copy proves what lies below it under private names: it goes back.
    if (!dryRun && S_ISDIR(l.st.st_mode) && !restoreWithin(item, depth)) return false;
    return cutOnly || left(item.path);
  }
  if (cutOnly && !own && !S_ISDIR(l.st.st_mode)) return true;
  if (l.cutOff) l.cutOf = whose;
  if (S_ISLNK(l.st.st_mode)) return link(item, copy, l);
  if (S_ISREG(l.st.st_mode)) return file(item, copy, l);
  if (!S_ISDIR(l.st.st_mode) || depth > FileTools::kMaxRemovalDepth) {
    if (l.cutOff && !dryRun) return restored(item, whose, depth);
    return cutOnly || left(item.path);
  }
  return folder(item, copy, depth, l);
}

bool Remover::link(const At& item, const At& copy, const Looked& l) {
  if (dryRun)
    return RemovalProof::sameTarget(item.dir, item.name, copy.dir, copy.name) || left(item.path);
  // The same target, read where the item is looked at (its private name, once renamed).
  return removal(ProvenRemoval::remove(
                     item.dir, item.name, item.path,
                     [&](int d, const char* n, const struct stat& now) {
                       return RemovalProof::looksAsBefore(now, l.st) &&
                              RemovalProof::sameTarget(d, n, copy.dir, copy.name);
                     },
                     l.own,
                     [&] {
                       return RemovalProof::copyUnchanged(copy.dir, copy.name, l.there) &&
                              copyOnDisk(copy);
                     },
                     l.whose, firstRename()),
                 item.path, l);
}

bool Remover::file(const At& item, const At& copy, const Looked& l) {
  // Read against the copy where it is looked at; what could not be read is told as that.
  const auto sameBytes = [&](int d, const char* n, struct stat* read, struct stat* copyRead) {
    const RemovalProof::Bytes b = RemovalProof::sameBytes(d, n, copy.dir, copy.name, beginnings);
    if (b.unreadError != 0)
      return b.copyUnread ? unread(copy.path, b.unreadError, item.path)
                          : unread(item.path, b.unreadError);
    if (read) *read = b.read;
    if (copyRead) *copyRead = b.copyRead;
    return b.same;
  };
  if (dryRun) return sameBytes(item.dir, item.name, nullptr, nullptr) || left(item.path);
  // The bytes are read under the private name: a rename moves a file's time of change, so only a
  // read after it proves that what goes is what the copy holds. The copy is looked at again just
  // before the unlink.
  struct stat copyRead {};
  return removal(ProvenRemoval::remove(
                     item.dir, item.name, item.path,
                     [&](int d, const char* n, const struct stat& now) {
                       struct stat read {};
                       return RemovalProof::looksAsBefore(now, l.st) &&
                              sameBytes(d, n, &read, &copyRead) && ItemTree::unchanged(read, now);
                     },
                     l.own,
                     [&] {
                       return RemovalProof::copyUnchanged(copy.dir, copy.name, copyRead) &&
                              copyOnDisk(copy);
                     },
                     l.whose, firstRename()),
                 item.path, l);
}

bool Remover::folder(const At& item, const At& copy, int depth, const Looked& l) {
  // A copy going back may have taken a read-only original's permissions.
  if (beginnings && !dryRun) FileTools::UnlockFolder(item.dir, item.name);
  const OpenFd folder{openFolder(item.dir, item.name)};
  if (folder.fd < 0) return errno == ENOENT || gone(errno, item.path);
  const OpenFd copyFolder{openFolder(copy.dir, copy.name)};
  if (copyFolder.fd < 0) {
    if (!dryRun && !restoreWithin(item, depth)) return false;
    return cutOnly || left(item.path);
  }
  std::vector<std::string> names, copyNames;
  bool copyListed = false;
  if (!ItemTree::entriesOf(folder.fd, names)) return failed(errno ? errno : EIO, item.path);
  for (const std::string& name : names) {
    if (!dryRun && !cutOnly) keptBeside(names, name, item.path, copyFolder.fd);
    // What a removal cut off left under a private name is held against the copy's item of the
    // name it was given that for, unless the copy holds one of its very name.
    struct stat copyChild {};
    if (ProvenRemoval::isPrivateName(name) &&
        ::fstatat(copyFolder.fd, name.c_str(), &copyChild, AT_SYMLINK_NOFOLLOW) != 0) {
      if (!privateChild(folder.fd, name, item.path, copyFolder.fd, copy.path, copyNames, copyListed,
                        depth))
        return false;
      continue;
    }
    if (!copied({folder.fd, name.c_str(), child(item.path, name.c_str())},
                {copyFolder.fd, name.c_str(), child(copy.path, name.c_str())}, depth + 1))
      return false;
  }
  if (cutOnly && !l.own) return true;
  return removeFolder(item, folder.fd, l);
}

void Remover::keptBeside(const std::vector<std::string>& names, const std::string& name,
                         const QByteArray& path, int copyFolder) {
  const std::optional<std::string> base = ProvenRemoval::keptBaseOf(name);
  struct stat st {};
  if (!base || std::find(names.begin(), names.end(), *base) == names.end() ||
      ::fstatat(copyFolder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0)
    return;
  const QString kept = FileTools::ReadableName(child(path, name.c_str()));
  for (const SupportCopy::Removal::CutKept& k : result.cutKept)
    if (k.keptAt == kept) return;
  result.cutKept.append({FileTools::ReadableName(child(path, base->c_str())), true, kept});
}

bool Remover::privateChild(int folder, const std::string& name, const QByteArray& path,
                           int copyFolder, const QByteArray& copyPath,
                           std::vector<std::string>& copyNames, bool& copyListed, int depth) {
  if (!copyListed && !ItemTree::entriesOf(copyFolder, copyNames))
    return failed(errno ? errno : EIO, copyPath);
  copyListed = true;
  std::optional<std::string> theirs = ProvenRemoval::privateOfAmong(name, copyNames);
  if (!theirs) theirs = RemovalProof::namelessOf(folder, name, copyFolder, copyNames);
  const std::optional<std::string> whose = theirs ? theirs : ProvenRemoval::privateOf(name);
  return copied({folder, name.c_str(), child(path, name.c_str())},
                {copyFolder, theirs ? theirs->c_str() : nullptr,
                 child(copyPath, theirs ? theirs->c_str() : "")},
                depth + 1, true, whose);
}

bool Remover::removeFolder(const At& item, int fd, const Looked& l) {
  if (dryRun) return true;
  // What still holds anything stays where it is, never renamed on its way; under a private
  // name, it goes back under its own.
  std::vector<std::string> rest;
  const auto leftIn = [&] {
    if (l.cutOf || (l.own && ProvenRemoval::isPrivateName(item.name)))
      return restored(item, l.cutOf);
    return left(rest.empty() ? item.path : child(item.path, rest.front().c_str()));
  };
  if (!ItemTree::entriesOf(fd, rest) || !rest.empty()) return leftIn();
  struct stat emptied {};
  if (::fstat(fd, &emptied) != 0) return failed(errno, item.path);
  const auto proof = [&](int, const char*, const struct stat& st) {
    return ItemTree::sameObject(st, emptied);
  };
  const ProvenRemoval::Result r = ProvenRemoval::remove(item.dir, item.name, item.path, proof,
                                                        l.own, {}, l.cutOf, firstRename());
  if (r.removed || r.gone || r.error != 0 || !r.keptAs.isEmpty()) return removal(r, item.path, l);
  ItemTree::entriesOf(fd, rest);
  return leftIn();
}

bool Remover::restored(const At& item, const std::optional<std::string>& whose, int depth) {
  const ProvenRemoval::Result r = ProvenRemoval::restore(item.dir, item.name, whose, item.path);
  if (r.error != 0) return failed(r.error, item.path);
  if (r.gone) return true;
  const QString named = FileTools::ReadableName(whose ? beside(item.path, *whose) : item.path);
  if (!r.keptAs.isEmpty())
    result.cutKept.append({named, whose.has_value(), r.keptAs});
  else
    result.cutRestored << named;
  if (result.firstLeft.isEmpty()) result.firstLeft = r.keptAs.isEmpty() ? named : r.keptAs;
  // What lay below it under private names goes back too, as nothing proves it either.
  const std::string now = !r.keptAs.isEmpty() ? r.keptEntry : whose ? *whose : item.name;
  return restoreWithin({item.dir, now.c_str(), beside(item.path, now)}, depth);
}

bool Remover::restoreWithin(const At& item, int depth) {
  if (dryRun || depth > FileTools::kMaxRemovalDepth) return true;
  const OpenFd folder{openFolder(item.dir, item.name)};
  // A file, a link, or what is gone holds nothing below it.
  if (folder.fd < 0) return true;
  std::vector<std::string> names;
  if (!ItemTree::entriesOf(folder.fd, names)) return failed(errno ? errno : EIO, item.path);
  for (const std::string& name : names) {
    if (++restoreWalked_ > ItemTree::kMaxEntries) return true;
    const QByteArray path = child(item.path, name.c_str());
    if (ProvenRemoval::isPrivateName(name)) {
      // Put back, and what is below it with it.
      if (!restored({folder.fd, name.c_str(), path}, ProvenRemoval::privateOf(name), depth + 1))
        return false;
      continue;
    }
    struct stat st {};
    if (::fstatat(folder.fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode) &&
        !restoreWithin({folder.fd, name.c_str(), path}, depth + 1))
      return false;
  }
  return true;
}

bool Remover::copyOnDisk(const At& copy) const {
  return !cutOnly || SupportCopy::sync(QFile::decodeName(copy.path)) == 0;
}

std::function<int()> Remover::firstRename() {
  return [this] {
    if (!beforeFirst) return 0;
    const std::function<int()> first = std::move(beforeFirst);
    beforeFirst = nullptr;
    return first();
  };
}

bool Remover::left(const QByteArray& path) { return leftShown(FileTools::ReadableName(path)); }

bool Remover::leftShown(const QString& path) {
  if (result.firstLeft.isEmpty()) result.firstLeft = path;
  return true;
}

bool Remover::failed(int error, const QByteArray& path) {
  result.error = error;
  result.failedItem = FileTools::ReadableName(path);
  return false;
}

// A file that could not be opened to be read (unread, beside path): what stays for it is told as
// what it is. False, as nothing is proven of it.
bool Remover::unread(const QByteArray& unreadPath, int error, const QByteArray& path) {
  if (result.unreadable.isEmpty()) {
    result.unreadable = FileTools::ReadableName(unreadPath);
    result.unreadableError = error;
  }
  left(path.isEmpty() ? unreadPath : path);
  return false;
}

// A folder that could not be opened: replaced by a link or a file since it was looked at.
bool Remover::gone(int error, const QByteArray& path) {
  if (error == ELOOP || error == ENOTDIR) return left(path);
  return failed(error, path);
}

bool Remover::removal(const ProvenRemoval::Result& r, const QByteArray& path, const Looked& l) {
  // What a removal cut off at an earlier start had begun on is told by the name it stands for.
  const QString named =
      l.cutOff ? FileTools::ReadableName(
                     beside(path, l.cutOf ? *l.cutOf
                                          : ProvenRemoval::visibleBaseOf(
                                                path.mid(path.lastIndexOf('/') + 1).toStdString())))
               : QString();
  if (!r.keptAs.isEmpty() && l.cutOf)
    result.cutKept.append({named, true, r.keptAs});
  else if (!r.keptAs.isEmpty())
    result.keptBeside << r.keptAs;
  if (r.error != 0) return failed(r.error, path);
  if (r.removed) {
    if (l.cutOff) result.cutFinished << named;
    return true;
  }
  if (r.gone) return true;
  // Not proven, it went back under the name it stands for, or is kept beside it.
  if (l.cutOff && l.whose && r.keptAs.isEmpty()) {
    result.cutRestored << named;
    return left(beside(path, *l.whose));
  }
  return r.keptAs.isEmpty() ? left(path) : leftShown(r.keptAs);
}
