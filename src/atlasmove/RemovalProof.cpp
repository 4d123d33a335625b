/*
 * Compares an item of the source with its counterpart in the copy, so that Remover can decide
 * whether the item may be unlinked. Remover calls the first four checks from the proofs and last
 * looks it hands to ProvenRemoval::remove, so they run on whatever name they are given, private or
 * not. namelessOf comes earlier: it only picks the copy's item to compare with, and
 * Remover::copied still proves the match.
 */
#include "atlasmove/RemovalProof.h"

#include <fcntl.h>

#include <cerrno>
#include <climits>

#include "atlasmove/ItemIdentity.h"
#include "atlasmove/ItemTree.h"
#include "atlasmove/ProvenRemoval.h"

using ItemTree::OpenFd;
using ItemTree::openFile;

bool RemovalProof::looksAsBefore(const struct stat& now, const struct stat& before) {
  return ItemTree::sameObject(now, before) && now.st_size == before.st_size &&
         ItemTree::nanoseconds(now.st_mtim) == ItemTree::nanoseconds(before.st_mtim);
}

bool RemovalProof::copyUnchanged(int copyDir, const char* copyName, const struct stat& read) {
  struct stat now {};
  return ::fstatat(copyDir, copyName, &now, AT_SYMLINK_NOFOLLOW) == 0 &&
         ItemTree::unchanged(now, read);
}

bool RemovalProof::sameTarget(int dirFd, const char* name, int copyDir, const char* copyName) {
  std::string a, b;
  return ItemTree::readLink(dirFd, name, a) && ItemTree::readLink(copyDir, copyName, b) && a == b;
}

RemovalProof::Bytes RemovalProof::sameBytes(int dirFd, const char* name, int copyDir,
                                            const char* copyName, bool beginnings) {
  Bytes bytes;
  // An empty item is accepted without opening either file. Both stats are still filled, because
  // Remover::file compares them with later looks.
  if (beginnings) {
    struct stat st {};
    if (::fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
        st.st_size == 0 &&
        ::fstatat(copyDir, copyName, &bytes.copyRead, AT_SYMLINK_NOFOLLOW) == 0) {
      bytes.read = st;
      bytes.same = true;
      return bytes;
    }
  }
  const OpenFd mine{openFile(dirFd, name)};
  if (mine.fd < 0) {
    bytes.unreadError = errno;
    return bytes;
  }
  const OpenFd theirs{openFile(copyDir, copyName)};
  if (theirs.fd < 0) {
    bytes.unreadError = errno;
    bytes.copyUnread = true;
    return bytes;
  }
  // The copy's name is looked at once more after reading, since a file put there meanwhile would
  // not be the one read.
  bytes.same =
      ItemIdentity::sameFileContent(mine.fd, theirs.fd, beginnings, &bytes.read, &bytes.copyRead) &&
      copyUnchanged(copyDir, copyName, bytes.copyRead);
  return bytes;
}

std::optional<std::string> RemovalProof::namelessOf(int dirFd, const std::string& entry,
                                                    int copyDir,
                                                    const std::vector<std::string>& copyNames) {
  if (!ProvenRemoval::isNamelessPrivateName(entry)) return std::nullopt;
  struct stat st {};
  if (::fstatat(dirFd, entry.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return std::nullopt;
  for (const std::string& name : copyNames) {
    struct stat there {};
    // Only names too long for a private name of their own qualify: with an 18-byte entry and a
    // NAME_MAX of 255, 236 bytes still fit (1 + 236 + 18) and are skipped, while 237 are compared.
    if (("." + name + entry).size() <= NAME_MAX ||
        ::fstatat(copyDir, name.c_str(), &there, AT_SYMLINK_NOFOLLOW) != 0 ||
        (there.st_mode & S_IFMT) != (st.st_mode & S_IFMT))
      continue;
    if (S_ISLNK(st.st_mode)) {
      if (sameTarget(dirFd, entry.c_str(), copyDir, name.c_str())) return name;
    } else if (S_ISREG(st.st_mode) && st.st_size == there.st_size) {
      const OpenFd mine{openFile(dirFd, entry.c_str())};
      const OpenFd theirs{openFile(copyDir, name.c_str())};
      if (mine.fd >= 0 && theirs.fd >= 0 && ItemIdentity::sameFileContent(mine.fd, theirs.fd))
        return name;
    }
  }
  return std::nullopt;
}
