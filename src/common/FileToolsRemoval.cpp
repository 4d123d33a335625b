#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArrayView>
#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "common/ErrorHandling.h"
#include "common/FileTools.h"

namespace {
// Names read from a folder at a time; a larger folder is read again for the rest.
constexpr std::size_t kBatch = 4096;

struct Removal {
  bool continueOnError = false;
  int firstError = 0;
  QByteArray failedItem;

  int failed(int error, const QByteArray& path) {
    if (firstError == 0) {
      firstError = error;
      failedItem = path;
    }
    return error;
  }
};

// Removes a file, a link or an empty folder by its name in the open folder dirFd.
int removeName(int dirFd, const char* name, const QByteArray& path, bool folder) {
  int error = 0;
  if (FolderItem::removedByHook(QFile::decodeName(path), &error)) return error;
  if (::unlinkat(dirFd, name, folder ? AT_REMOVEDIR : 0) == 0 || errno == ENOENT) return 0;
  return errno;
}

}  // namespace

// Gives the owner full access to a folder, never to a link's target.
void FileTools::UnlockFolder(int dirFd, const char* name) {
  const int pathFd = ::openat(dirFd, name, O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (pathFd < 0) return;
  struct stat st {};
  // The descriptor holds the folder itself; its /proc entry leads there and nowhere else.
  const QByteArray self = "/proc/self/fd/" + QByteArray::number(pathFd);
  if (::fstat(pathFd, &st) == 0 && (st.st_mode & S_IRWXU) != S_IRWXU)
    ::chmod(self.constData(), (st.st_mode & 07777) | S_IRWXU);
  ::close(pathFd);
}

namespace {

int removeFolder(int dirFd, const char* name, const QByteArray& path, int depth, Removal& r);

// Removes everything in the open folder fd (which it closes): 0, or the first error met.
int removeContents(int fd, const QByteArray& path, int depth, Removal& r) {
  DIR* dir = ::fdopendir(fd);
  if (!dir) {
    const int error = errno;
    ::close(fd);
    return r.failed(error, path);
  }
  const std::unique_ptr<DIR, int (*)(DIR*)> closer(dir, ::closedir);
  const int dirFd = ::dirfd(dir);
  int firstError = 0;
  for (;;) {
    std::vector<std::pair<bool, QByteArray>> batch;  // is a folder, name
    bool unread = false;
    for (;;) {
      errno = 0;
      const dirent* entry = ::readdir(dir);
      if (!entry) {
        if (errno != 0) return r.failed(errno, path);
        break;
      }
      if (!std::strcmp(entry->d_name, ".") || !std::strcmp(entry->d_name, "..")) continue;
      struct stat st {};
      const bool folder =
          ::fstatat(dirFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode);
      batch.emplace_back(folder, QByteArray(entry->d_name));
      if (batch.size() == kBatch) {
        unread = true;
        break;
      }
    }
    // Files before folders, each in name order.
    std::sort(batch.begin(), batch.end());
    std::size_t removed = 0;
    for (const auto& [folder, name] : batch) {
      const QByteArray child = path + '/' + name;
      int error = 0;
      if (folder) {
        error = removeFolder(dirFd, name.constData(), child, depth + 1, r);
      } else if ((error = removeName(dirFd, name.constData(), child, false)) != 0) {
        r.failed(error, child);
      }
      if (error == 0) {
        ++removed;
        continue;
      }
      if (!r.continueOnError) return error;
      if (firstError == 0) firstError = error;
    }
    if (!unread || removed == 0) break;
    ::rewinddir(dir);
  }
  return firstError;
}

// Removes the folder name in the open folder dirFd with everything in it.
int removeFolder(int dirFd, const char* name, const QByteArray& path, int depth, Removal& r) {
  // The bound keeps the folders the walk holds open few.
  if (depth > FileTools::kMaxRemovalDepth) return r.failed(ENAMETOOLONG, path);
  const int fd = ::openat(dirFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    const int error = errno;
    if (error == ENOENT) return 0;
    // No longer a folder since it was listed: removed as the item it now is.
    if (error == ELOOP || error == ENOTDIR) {
      const int own = removeName(dirFd, name, path, false);
      return own == 0 ? 0 : r.failed(own, path);
    }
    return r.failed(error, path);
  }
  const int error = removeContents(fd, path, depth, r);
  if (error != 0) return error;
  const int own = removeName(dirFd, name, path, true);
  return own == 0 ? 0 : r.failed(own, path);
}

int removeItem(const QString& item, Removal& r) {
  const QByteArray path = QFile::encodeName(item);
  struct stat st {};
  if (::lstat(path.constData(), &st) != 0) return errno == ENOENT ? 0 : r.failed(errno, path);
  // A link is removed itself, never followed into its target.
  if (!S_ISDIR(st.st_mode)) {
    const int error = removeName(AT_FDCWD, path.constData(), path, false);
    return error == 0 ? 0 : r.failed(error, path);
  }
  return removeFolder(AT_FDCWD, path.constData(), path, 0, r);
}

// Characters a name shows escaped: controls (C0, DEL, C1), and the direction formatting
// characters, which would change how the rest of the name reads.
bool shownEscaped(char32_t c) {
  // The line and paragraph separators break a line as U+0085 does.
  return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x061C || c == 0x200E || c == 0x200F ||
         (c >= 0x2028 && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}
}  // namespace

QString FileTools::ReadableName(const QByteArray& bytes) {
  QString text;
  const auto escape = [&text](uchar byte) {
    text += "\\x" + QString::number(byte, 16).toUpper().rightJustified(2, '0');
  };
  qsizetype i = 0;
  while (i < bytes.size()) {
    const uchar lead = static_cast<uchar>(bytes[i]);
    const qsizetype length = lead < 0x80             ? 1
                             : (lead & 0xE0) == 0xC0 ? 2
                             : (lead & 0xF0) == 0xE0 ? 3
                             : (lead & 0xF8) == 0xF0 ? 4
                                                     : 0;
    if (length > 0 && i + length <= bytes.size()) {
      const QByteArrayView piece(bytes.constData() + i, length);
      if (piece.isValidUtf8()) {
        const QString character = QString::fromUtf8(piece);
        if (shownEscaped(character.toUcs4().value(0))) {
          for (const char byte : piece) escape(static_cast<uchar>(byte));
        } else {
          text += character;
        }
        i += length;
        continue;
      }
    }
    escape(lead);
    ++i;
  }
  return text;
}

int FileTools::RemoveEntireFolder(const FolderItem& folder, bool continueOnError,
                                  QString* failedItem) {
  try {
    if (folder.isNil()) return 0;
    Removal r;
    r.continueOnError = continueOnError;
    const int error = removeItem(folder.nativePath(), r);
    if (error != 0 && failedItem) *failedItem = ReadableName(r.failedItem);
    return error;
  } catch (RuntimeException& e) {
    ErrorHandling::ReportCatch(e, Location::module("FileTools", "RemoveEntireFolder"));
    // A removal stopped part-way is a failure, never a success.
    return -1;
  }
}
