/*
 * Examines paths and reads files with limits on kind, size and XML depth. The path tests at the
 * top look at the file system once and hold nothing open, so their answer may be out of date by
 * the time it is used. The two reading functions share openRegular, which checks the kind on the
 * open descriptor instead.
 */
#include "common/BoundedInput.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>
#include <algorithm>
#include <cerrno>

namespace BoundedInput {

// stat follows links, so a link to a regular file counts as one and a dangling link does not.
bool isRegularFile(const QString& path) {
  if (path.isEmpty()) return false;
  struct stat st {};
  return ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

bool isSymbolicLink(const QString& path) {
  struct stat st {};
  return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISLNK(st.st_mode);
}

// Uses lstat, so a link counts as an entry even when its target is gone.
bool entryExists(const QString& path) {
  struct stat st {};
  return !path.isEmpty() && ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

// Returns the end of a sentence that starts with the file's name, or an empty string for a regular
// file. Dangling links are handled before stat, which would fail on them and give the vaguer "does
// not exist".
QString notRegularReason(const QString& path) {
  if (isRegularFile(path)) return {};
  const QFileInfo info(path);
  if (info.isSymLink() && !info.exists())
    return "is a link to " + info.symLinkTarget() + ", which does not exist";
  struct stat st {};
  if (::stat(QFile::encodeName(path).constData(), &st) != 0)
    return QStringLiteral("does not exist");
  return notRegularKind(st.st_mode);
}

QString notRegularKind(mode_t mode) {
  if (S_ISREG(mode)) return {};
  // Reached only with a mode taken by lstat, since stat reports the link's target.
  if (S_ISLNK(mode)) return QStringLiteral("is a link, not a regular file");
  if (S_ISDIR(mode)) return QStringLiteral("is a folder, not a file");
  if (S_ISFIFO(mode)) return QStringLiteral("is a FIFO, not a regular file");
  if (S_ISSOCK(mode)) return QStringLiteral("is a socket, not a regular file");
  return QStringLiteral("is a device, not a regular file");
}

namespace {

// Opens path for reading as a regular file; *fd is the open descriptor when the status is Ok.
ReadStatus openRegular(const QString& path, int* fd, struct stat* st) {
  if (path.isEmpty()) return ReadStatus::Missing;
  // Without waiting: a FIFO would otherwise hold the open until a writer came.
  *fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  // A missing file is told apart from one that cannot be opened: refused permission, for example,
  // gives Unreadable.
  if (*fd < 0) return errno == ENOENT ? ReadStatus::Missing : ReadStatus::Unreadable;
  // Checked on the open file, so nothing put in the path's place meanwhile slips through.
  const ReadStatus status = ::fstat(*fd, st) != 0   ? ReadStatus::Unreadable
                            : !S_ISREG(st->st_mode) ? ReadStatus::NotRegular
                                                    : ReadStatus::Ok;
  // The caller owns the descriptor only on Ok. After a failure here *fd still holds the closed
  // number and must not be used.
  if (status != ReadStatus::Ok) ::close(*fd);
  return status;
}

}  // namespace

// Closes whatever file had open first, as QFile refuses to open twice. On success the QFile owns
// the descriptor and closes it; if its open fails, the descriptor is closed here.
ReadStatus openRegularFile(const QString& path, QFile* file) {
  file->close();
  int fd = -1;
  struct stat st {};
  const ReadStatus status = openRegular(path, &fd, &st);
  if (status != ReadStatus::Ok) return status;
  if (!file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
    ::close(fd);
    return ReadStatus::Unreadable;
  }
  return ReadStatus::Ok;
}

// Reads the whole file, or fails without touching *out.
ReadStatus readRegularFile(const QString& path, qint64 maxBytes, QByteArray* out) {
  int fd = -1;
  struct stat st {};
  const ReadStatus opened = openRegular(path, &fd, &st);
  if (opened != ReadStatus::Ok) return opened;
  // Closes the descriptor on every return below.
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  if (st.st_size > maxBytes) return ReadStatus::TooLarge;
  // One byte more than the limit shows a file that grew past it meanwhile.
  QByteArray bytes;
  bytes.resize(static_cast<qsizetype>(std::min<qint64>(st.st_size, maxBytes) + 1));
  qint64 have = 0;
  while (true) {
    // With a limit of 1000 and a file of 400 bytes the buffer starts at 401. If the file keeps
    // growing, it goes to 802 and then 1001; filling that proves the file is too large.
    if (have == bytes.size()) {
      if (have > maxBytes) return ReadStatus::TooLarge;
      bytes.resize(static_cast<qsizetype>(std::min<qint64>(have * 2, maxBytes + 1)));
    }
    const ssize_t n = ::read(fd, bytes.data() + have, static_cast<size_t>(bytes.size() - have));
    if (n < 0) {
      // A signal interrupted the read before any data came, so it is tried again.
      if (errno == EINTR) continue;
      return ReadStatus::Unreadable;
    }
    if (n == 0) break;
    have += n;
  }
  if (have > maxBytes) return ReadStatus::TooLarge;
  bytes.resize(static_cast<qsizetype>(have));
  *out = std::move(bytes);
  return ReadStatus::Ok;
}

// With maxDepth 2, a child of the root passes and a grandchild returns false at once. Malformed
// XML ends the loop early and returns true if the limit was not passed, so true does not mean the
// document is well formed.
bool xmlNestingWithin(const QByteArray& bytes, int maxDepth) {
  QXmlStreamReader r(bytes);
  int depth = 0;
  while (!r.atEnd()) {
    switch (r.readNext()) {
      case QXmlStreamReader::StartElement:
        if (++depth > maxDepth) return false;
        break;
      case QXmlStreamReader::EndElement:
        --depth;
        break;
      default:
        break;
    }
  }
  return true;
}

}  // namespace BoundedInput
