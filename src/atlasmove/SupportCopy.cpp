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
