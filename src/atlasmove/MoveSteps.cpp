#include "atlasmove/MoveSteps.h"

#include <fcntl.h>
#include <stdio.h>

#include <QFile>
#include <cerrno>
#include <system_error>

#include "common/BoundedInput.h"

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
  const QByteArray a = bytesOf(from), b = bytesOf(to);
  if (::renameat2(AT_FDCWD, a.constData(), AT_FDCWD, b.constData(), RENAME_NOREPLACE) == 0)
    return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
  // A file system that cannot refuse to replace: the check and the rename are as close as can be.
  if (BoundedInput::entryExists(to)) return EEXIST;
  return ::rename(a.constData(), b.constData()) == 0 ? 0 : errno;
}
