/*
 * Makes disk changes that refuse to replace an existing item and report failure as an errno value,
 * with 0 for success. One hook serves the whole process: rename asks it through before, while
 * renameNoReplace and writeSynced do not, so their callers ask where a step is meant. The digest
 * from checkOf is what checked recomputes over the bytes ahead of the check line.
 */
#include "atlasmove/MoveSteps.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QFile>
#include <cerrno>
#include <system_error>

namespace {
std::function<int(const QString&)>& hook() {
  static std::function<int(const QString&)> h;
  return h;
}
}  // namespace

void MoveSteps::setHook(std::function<int(const QString& step)> h) { hook() = std::move(h); }

int MoveSteps::before(const QString& step) { return hook() ? hook()(step) : 0; }

QByteArray MoveSteps::bytesOf(const QString& path) { return QFile::encodeName(path); }

std::filesystem::path MoveSteps::pathOf(const QString& path) {
  return std::filesystem::path(bytesOf(path).toStdString());
}

QString MoveSteps::textOf(const std::filesystem::path& path) {
  return QFile::decodeName(QByteArray::fromStdString(path.string()));
}

std::filesystem::path MoveSteps::canonicalOf(const std::filesystem::path& path) {
  std::error_code ec;
  std::filesystem::path c = std::filesystem::weakly_canonical(path, ec);
  return ec ? path.lexically_normal() : c;
}

int MoveSteps::rename(const QString& from, const QString& to) {
  if (const int error = before("rename " + from + " to " + to)) return error;
  return renameNoReplace(bytesOf(from), bytesOf(to));
}

int MoveSteps::renameNoReplace(const QByteArray& from, const QByteArray& to) {
  if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
    return 0;
  // Only these two errors lead to the fallback; others, such as EEXIST, go straight to the caller.
  if (errno != EINVAL && errno != ENOSYS) return errno;
  // A file system that cannot refuse to replace: the check and the rename are as close as can be.
  struct stat st {};
  // lstat does not follow links, so even a dangling link at the target counts as taken.
  if (::lstat(to.constData(), &st) == 0) return EEXIST;
  return ::rename(from.constData(), to.constData()) == 0 ? 0 : errno;
}

QByteArray MoveSteps::checkOf(const QByteArray& text) {
  return QCryptographicHash::hash(text, QCryptographicHash::Sha256).toHex();
}

bool MoveSteps::checked(const QByteArray& bytes) {
  const qsizetype check = bytes.lastIndexOf("check ", bytes.size() - 2);
  // For "a\n" and a check line of 64 digits, size is 73 and check is 2, so mid(8, 64) is the
  // digest without its newline.
  return check > 0 && bytes.endsWith('\n') && bytes.at(check - 1) == '\n' &&
         bytes.mid(check + 6, bytes.size() - check - 7) == checkOf(bytes.left(check));
}

int MoveSteps::writeSynced(const QString& path, const QByteArray& bytes) {
  const QByteArray name = bytesOf(path);
  // O_EXCL makes an existing name fail here, so the unlink below only follows a file this call
  // created.
  const int fd =
      ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return errno;
  int error = 0;
  for (qsizetype done = 0; error == 0 && done < bytes.size();) {
    const ssize_t n =
        ::write(fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
    if (n < 0 && errno == EINTR) continue;
    // A write of 0 bytes becomes EIO, or the loop would never end.
    if (n <= 0) error = n < 0 ? errno : EIO;
    done += n > 0 ? n : 0;
  }
  if (error == 0 && ::fsync(fd) != 0) error = errno;
  ::close(fd);
  // What this write made goes again, as it is not whole.
  if (error != 0) ::unlink(name.constData());
  return error;
}
