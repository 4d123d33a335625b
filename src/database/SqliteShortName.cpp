#include "database/SqliteShortName.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <cerrno>
#include <cstring>
#include <mutex>

namespace {
// SQLite's unix layer takes names of at most this many bytes, and adds "-journal" to one.
constexpr int kMaxSqliteName = 512 - 8;
const char* const kVfsName = "divevazud-names-as-given";

QString& openFilesFolder() {
  static QString folder = QStringLiteral("/proc/self/fd");
  return folder;
}

sqlite3_vfs* unixVfs = nullptr;

// An absolute name is kept as given: resolving the held folder's link would give SQLite the long
// path again.
int fullPathnameAsGiven(sqlite3_vfs*, const char* name, int size, char* out) {
  if (name[0] != '/') return unixVfs->xFullPathname(unixVfs, name, size, out);
  const std::size_t length = std::strlen(name);
  if (length >= static_cast<std::size_t>(size)) return SQLITE_CANTOPEN;
  std::memcpy(out, name, length + 1);
  return SQLITE_OK;
}

// The unix VFS under another name, with only the full name changed: its other functions read
// nothing of the VFS but pAppData, which is the unix VFS's own.
const char* vfsAsGiven() {
  static std::once_flag once;
  static sqlite3_vfs asGiven{};
  static bool registered = false;
  std::call_once(once, [] {
    unixVfs = sqlite3_vfs_find("unix");
    if (!unixVfs) return;
    asGiven = *unixVfs;
    asGiven.pNext = nullptr;
    asGiven.zName = kVfsName;
    asGiven.xFullPathname = fullPathnameAsGiven;
    registered = sqlite3_vfs_register(&asGiven, 0) == SQLITE_OK;
  });
  return registered ? kVfsName : nullptr;
}

bool sameEntry(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}
}  // namespace

SqliteShortName::SqliteShortName(const QString& path) {
  const QFileInfo info(path);
  // SQLite keeps the companions beside the file a link leads to.
  const QFileInfo file(info.isSymLink() && info.exists() ? info.canonicalFilePath()
                                                         : info.absoluteFilePath());
  name_ = file.absoluteFilePath();
  const QByteArray folder = QFile::encodeName(file.absolutePath());
  folder_ = ::open(folder.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (folder_ < 0 && errno == ENAMETOOLONG) {
    fault_ = QString::fromLatin1(kPathTooLong) + " for the system to open it";
    return;
  }
  if (folder_ >= 0 && vfsAsGiven()) {
    const QString held = openFilesFolder() + "/" + QString::number(folder_);
    struct stat named {};
    struct stat open {};
    // Where the system names no open files, the path is given as it is.
    if (::stat(QFile::encodeName(held).constData(), &named) == 0 && ::fstat(folder_, &open) == 0 &&
        sameEntry(named, open)) {
      name_ = held + "/" + file.fileName();
      throughFolder_ = true;
      return;
    }
  }
  if (QFile::encodeName(name_).size() > kMaxSqliteName)
    fault_ = QString::fromLatin1(kPathTooLong) + " for SQLite, which takes " +
             QString::number(kMaxSqliteName) + " bytes at most";
}

SqliteShortName::~SqliteShortName() {
  if (folder_ >= 0) ::close(folder_);
}

QString SqliteShortName::uri(const QString& query) const {
  QUrl url = QUrl::fromLocalFile(name_);
  QString items = query;
  if (throughFolder_)
    items += (items.isEmpty() ? "" : "&") + QStringLiteral("vfs=") + QString::fromLatin1(kVfsName);
  if (!items.isEmpty()) url.setQuery(items);
  return url.toString(QUrl::FullyEncoded);
}

bool SqliteShortName::isPathTooLong(const QString& fault) {
  return fault.startsWith(QLatin1String(kPathTooLong));
}

void SqliteShortName::setOpenFilesFolder(const QString& folder) { openFilesFolder() = folder; }
