#include "atlasmove/ProvenRemoval.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QFile>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>

#include "atlasmove/ContentDigest.h"
#include "atlasmove/ItemTree.h"
#include "atlasmove/MoveSteps.h"
#include "common/FileTools.h"

namespace {
const std::string kSuffix = ".divevazud-discard";
// The private name of a name too long for the one above.
const std::string kLongSuffix = ".divevazud-discard-long";
// Bytes of a long name at the start of its private name: with the digest, the suffix and a
// number, well within NAME_MAX.
constexpr std::size_t kLongStart = 200;
constexpr qsizetype kDigestDigits = 16;
// Numbers tried after a private or visible name that is taken.
constexpr int kMostNumbers = 1000;

// Renames from to to in the open folder dirFd, never replacing an item there; 0 or an error number.
int renameWithin(int dirFd, const std::string& from, const std::string& to) {
  if (::renameat2(dirFd, from.c_str(), dirFd, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
  // A file system that cannot refuse to replace: the look and the rename are as close as can be.
  struct stat st {};
  if (::fstatat(dirFd, to.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) return EEXIST;
  return ::renameat(dirFd, from.c_str(), dirFd, to.c_str()) == 0 ? 0 : errno;
}

// The first of the names nth(1), nth(2), … that from can be renamed to; 0, ENOENT when from is
// gone, or the error of the rename.
int renameToFirstFree(int dirFd, const std::string& from,
                      const std::function<std::string(int)>& nth, std::string& to) {
  for (int n = 1; n <= kMostNumbers; ++n) {
    to = nth(n);
    if (to.size() > NAME_MAX) return ENAMETOOLONG;
    const int error = renameWithin(dirFd, from, to);
    if (error != EEXIST) return error;
  }
  return EEXIST;
}

QByteArray beside(const QByteArray& shown, const std::string& name) {
  const qsizetype slash = shown.lastIndexOf('/');
  return (slash < 0 ? QByteArray() : shown.left(slash + 1)) + QByteArray::fromStdString(name);
}

// Built by appending: GCC 12 warns falsely (-Wrestrict) of a literal put before a temporary.
std::string numbered(int n) { return n > 1 ? std::string(".").append(std::to_string(n)) : ""; }

// The first bytes of a long name, never ending within a character, so that they read as it does.
std::string startOf(const std::string& name) {
  std::size_t size = std::min(name.size(), kLongStart);
  while (size > 0 && size < name.size() && (static_cast<unsigned char>(name[size]) & 0xC0) == 0x80)
    --size;
  return name.substr(0, size);
}

std::string digestOf(const std::string& name) {
  return QCryptographicHash::hash(QByteArray::fromStdString(name), QCryptographicHash::Sha256)
      .toHex()
      .left(kDigestDigits)
      .toStdString();
}

// The visible name "<base> (not removed)", numbered after the first; a base too long for it
// is shortened to its first bytes.
std::string keptName(const std::string& base, int n) {
  std::string tail = " (not removed";
  if (n > 1) tail.append(" ").append(std::to_string(n));
  tail += ')';
  return (base.size() + tail.size() <= NAME_MAX ? base : startOf(base) + "\u2026") + tail;
}

// Puts what lies under the private name back under name, never replacing anything; where name
// was taken meanwhile, under a visible name of its own beside it. Where it went, when not back.
QString putBack(int dirFd, const std::string& own, const std::string& name,
                const QByteArray& shown) {
  const ProvenRemoval::Result r =
      ProvenRemoval::restore(dirFd, own.c_str(), name, beside(shown, own));
  if (r.gone || (r.error == 0 && r.keptAs.isEmpty())) return {};
  return r.error == 0 ? r.keptAs : FileTools::ReadableName(beside(shown, own));
}

// A private name taken apart: the part before its suffix, and the number after it (empty for
// the first); none when entry has not that suffix.
struct Parts {
  std::string before;
  std::string number;
};
std::optional<Parts> partsOf(const std::string& entry, const std::string& suffix) {
  const std::size_t at = entry.rfind(suffix);
  if (at == std::string::npos || entry.empty() || entry[0] != '.') return std::nullopt;
  const std::string rest = entry.substr(at + suffix.size());
  if (!rest.empty()) {
    if (rest.size() < 2 || rest[0] != '.' || rest[1] == '0') return std::nullopt;
    for (std::size_t i = 1; i < rest.size(); ++i)
      if (rest[i] < '0' || rest[i] > '9') return std::nullopt;
  }
  return Parts{entry.substr(0, at), rest};
}

// The long form: ".<start>~<digest>" before its suffix.
std::optional<Parts> longPartsOf(const std::string& entry) {
  std::optional<Parts> parts = partsOf(entry, kLongSuffix);
  const std::size_t tilde = parts ? parts->before.size() - kDigestDigits - 1 : 0;
  if (!parts || parts->before.size() < kDigestDigits + 2 || parts->before[tilde] != '~')
    return std::nullopt;
  return parts;
}
}  // namespace

std::string ProvenRemoval::privateName(const std::string& name, int n) {
  std::string named = std::string(".").append(name).append(kSuffix).append(numbered(n));
  if (named.size() <= NAME_MAX) return named;
  return std::string(".")
      .append(startOf(name))
      .append("~")
      .append(digestOf(name))
      .append(kLongSuffix)
      .append(numbered(n));
}

QString ProvenRemoval::privatePath(const QString& path) {
  const qsizetype slash = path.lastIndexOf('/');
  const std::string name = MoveSteps::bytesOf(path.mid(slash + 1)).toStdString();
  return path.left(slash + 1) + QFile::decodeName(QByteArray::fromStdString(privateName(name, 1)));
}

std::optional<std::string> ProvenRemoval::privateOf(const std::string& entry) {
  const std::optional<Parts> parts = partsOf(entry, kSuffix);
  if (!parts || parts->before.size() < 2) return std::nullopt;
  return parts->before.substr(1);
}

bool ProvenRemoval::isPrivateNameOf(const std::string& entry, const std::string& name) {
  std::optional<Parts> parts = partsOf(entry, kSuffix);
  if (!parts) parts = longPartsOf(entry);
  // Only numbers a removal gives.
  if (!parts || parts->number.size() > std::to_string(kMostNumbers).size() + 1) return false;
  const int n = parts->number.empty() ? 1 : std::stoi(parts->number.substr(1));
  return n <= kMostNumbers && privateName(name, n) == entry;
}

std::optional<std::string> ProvenRemoval::privateOfAmong(const std::string& entry,
                                                         const std::vector<std::string>& names) {
  if (const std::optional<std::string> says = privateOf(entry)) {
    if (std::find(names.begin(), names.end(), *says) != names.end()) return says;
    return std::nullopt;
  }
  if (!longPartsOf(entry)) return std::nullopt;
  for (const std::string& name : names)
    if (isPrivateNameOf(entry, name)) return name;
  return std::nullopt;
}

bool ProvenRemoval::isPrivateName(const std::string& entry) {
  const std::optional<Parts> parts = partsOf(entry, kSuffix);
  return (parts && parts->before.size() != 1) || longPartsOf(entry).has_value();
}

bool ProvenRemoval::isNamelessPrivateName(const std::string& entry) {
  const std::optional<Parts> parts = partsOf(entry, kSuffix);
  return parts && parts->before.empty();
}

std::string ProvenRemoval::visibleBaseOf(const std::string& entry) {
  if (const std::optional<std::string> says = privateOf(entry)) return *says;
  if (const std::optional<Parts> parts = longPartsOf(entry))
    return parts->before.substr(1, parts->before.size() - kDigestDigits - 2) + "\u2026";
  return "unnamed item";
}

std::optional<std::string> ProvenRemoval::keptBaseOf(const std::string& entry) {
  const std::string tail = " (not removed";
  const std::size_t at = entry.rfind(tail);
  if (at == std::string::npos || at == 0) return std::nullopt;
  // ")" for the first, " <n>)" with n from 2 for the others.
  const std::string number = entry.substr(at + tail.size());
  int n = 1;
  if (number != ")") {
    if (number.size() < 3 || number.size() > 7 || number[0] != ' ' || number[1] == '0' ||
        number.back() != ')')
      return std::nullopt;
    for (std::size_t i = 1; i + 1 < number.size(); ++i)
      if (number[i] < '0' || number[i] > '9') return std::nullopt;
    n = std::atoi(number.c_str() + 1);
    if (n < 2) return std::nullopt;
  }
  const std::string base = entry.substr(0, at);
  if (keptName(base, n) != entry) return std::nullopt;
  return base;
}

ProvenRemoval::Result ProvenRemoval::restore(int dirFd, const char* entry,
                                             const std::optional<std::string>& name,
                                             const QByteArray& shown) {
  Result r;
  const int back = name ? renameWithin(dirFd, entry, *name) : EEXIST;
  if (back == 0 || back == ENOENT) {
    r.gone = back == ENOENT;
    return r;
  }
  const std::string base = name ? *name : visibleBaseOf(entry);
  std::string kept;
  const int error = back == EEXIST
                        ? renameToFirstFree(
                              dirFd, entry, [&](int n) { return keptName(base, n); }, kept)
                        : back;
  r.gone = error == ENOENT;
  r.error = r.gone ? 0 : error;
  if (error == 0) {
    r.keptAs = FileTools::ReadableName(beside(shown, kept));
    r.keptEntry = kept;
  }
  return r;
}

ProvenRemoval::Result ProvenRemoval::remove(int dirFd, const char* name, const QByteArray& shown,
                                            const Proof& proof, bool ownName,
                                            const std::function<bool()>& stillSo,
                                            const std::optional<std::string>& ownOf,
                                            const std::function<int()>& beforeRename) {
  Result r;
  std::string own = name;
  struct stat looked {};
  if (::fstatat(dirFd, name, &looked, AT_SYMLINK_NOFOLLOW) != 0) {
    r.gone = errno == ENOENT;
    r.error = r.gone ? 0 : errno;
    return r;
  }
  if (const int error = MoveSteps::before("remove " + QFile::decodeName(shown))) {
    r.error = error;
    return r;
  }
  if (!ownName) {
    if (const int error = beforeRename ? beforeRename() : 0) {
      r.error = error;
      return r;
    }
    const int error = renameToFirstFree(
        dirFd, name, [&](int n) { return privateName(name, n); }, own);
    if (error == ENOENT) {
      r.gone = true;
      return r;
    }
    if (error != 0) {
      r.error = error;
      return r;
    }
  }
  // What a removal cut off left under a private name that says whose goes back under that name.
  const std::optional<std::string> whose = !ownName ? std::optional<std::string>(name)
                                           : ownOf  ? ownOf
                                                    : privateOf(name);
  const auto notMeant = [&](int error) {
    r.error = error;
    if (whose) r.keptAs = putBack(dirFd, own, *whose, beside(shown, *whose));
    return r;
  };
  struct stat st {};
  if (::fstatat(dirFd, own.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno != ENOENT) return notMeant(errno);
    r.gone = true;
    return r;
  }
  if (!proof(dirFd, own.c_str(), st)) return notMeant(0);
  if (const int error = MoveSteps::before("discard " + QFile::decodeName(beside(shown, own))))
    return notMeant(error);
  // The last look, just before the unlink.
  struct stat last {};
  if (::fstatat(dirFd, own.c_str(), &last, AT_SYMLINK_NOFOLLOW) != 0 ||
      !ItemTree::unchanged(last, st) || (stillSo && !stillSo()))
    return notMeant(0);
  if (::unlinkat(dirFd, own.c_str(), S_ISDIR(st.st_mode) ? AT_REMOVEDIR : 0) == 0) {
    r.removed = true;
    return r;
  }
  // A folder something was put into meanwhile stays, with it.
  if (errno == ENOTEMPTY || errno == EEXIST) return notMeant(0);
  return notMeant(errno);
}

ProvenRemoval::Result ProvenRemoval::removeFile(
    const QString& folder, const QString& name, qint64 maxBytes,
    const std::function<bool(const QByteArray& bytes)>& says) {
  const ItemTree::OpenFd dir{
      ItemTree::openFolder(AT_FDCWD, MoveSteps::bytesOf(folder).constData())};
  if (dir.fd < 0) {
    Result r;
    r.gone = errno == ENOENT;
    r.error = r.gone ? 0 : errno;
    return r;
  }
  std::string entry = MoveSteps::bytesOf(name).toStdString();
  // Where a removal of it was cut off, it lies under its private name.
  struct stat there {};
  if (::fstatat(dir.fd, entry.c_str(), &there, AT_SYMLINK_NOFOLLOW) != 0 &&
      ::fstatat(dir.fd, privateName(entry, 1).c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0)
    entry = privateName(entry, 1);
  const auto proof = [&](int dirFd, const char* own, const struct stat& st) {
    if (!S_ISREG(st.st_mode) || st.st_size > maxBytes) return false;
    const ItemTree::OpenFd file{ItemTree::openFile(dirFd, own)};
    struct stat opened {};
    if (file.fd < 0 || ::fstat(file.fd, &opened) != 0 || !ItemTree::unchanged(opened, st))
      return false;
    QByteArray bytes(qsizetype(st.st_size), Qt::Uninitialized);
    return ContentDigest::readAt(file.fd, bytes.data(), st.st_size, 0) == st.st_size && says(bytes);
  };
  return remove(dir.fd, entry.c_str(),
                MoveSteps::bytesOf(folder + "/") + QByteArray::fromStdString(entry), proof,
                isPrivateName(entry));
}
