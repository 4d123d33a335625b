#include "app/SupportMove.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QRegularExpression>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "app/SupportMoveRecord.h"
#include "common/FileTools.h"
#include "common/FolderLock.h"
#include "common/RuntimeException.h"
#include "platform/SpecialFolders.h"
#include "platform/SystemLog.h"

namespace fs = std::filesystem;

namespace {
fs::path toPath(const QString& s) { return fs::path(QFile::encodeName(s).toStdString()); }
QString toText(const fs::path& p) {
  return QFile::decodeName(QByteArray::fromStdString(p.string()));
}

fs::path canonicalOf(const fs::path& p) {
  std::error_code ec;
  fs::path c = fs::weakly_canonical(p, ec);
  return ec ? p.lexically_normal() : c;
}

[[noreturn]] void fail(const std::error_code& ec, const QString& what) {
  throw IOException(what + ": " + QString::fromStdString(ec.message()), ec.value());
}

bool existsNoFollow(const fs::path& p) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(p, ec));
}

// The folder's child of that name, or of that name with the first free number after it.
fs::path unusedName(const fs::path& dir, const QString& name) {
  fs::path candidate = dir / toPath(name);
  for (int n = 2; existsNoFollow(candidate) && n < 10000; ++n)
    candidate = dir / toPath(name + "." + QString::number(n));
  if (existsNoFollow(candidate))
    throw IOException("No free name for " + name + " is left.", EEXIST);
  return candidate;
}

// Removes the staging copy, which may hold folders that took an unreadable original's
// permissions; what cannot go is logged.
void discardCopy(const fs::path& copy) {
  QString left;
  if (FileTools::RemoveOwnCopy(toText(copy), &left) != 0)
    SystemLog::write("SupportMove: the partial copy " + toText(copy) + " could not be removed (" +
                     left + ")");
}

// One source item as the copy found it, taken before it was copied: the check compares the copy
// with it, and the source loses only what is still as it was then.
struct Counted {
  std::string name;  // in its folder; the whole path for the source itself
  struct stat st {};
  std::string target;             // a link's
  std::vector<Counted> children;  // a folder's, in name order
};

std::error_code lastError() { return std::error_code(errno, std::generic_category()); }

// A link's target, read without following it; false, with errno set, when it cannot be read
// whole.
bool readLink(int dirFd, const char* name, std::string& target) {
  std::string buffer(PATH_MAX + 1, '\0');
  const ssize_t n = ::readlinkat(dirFd, name, buffer.data(), buffer.size());
  if (n < 0) return false;
  if (static_cast<std::size_t>(n) >= buffer.size()) {
    errno = ENAMETOOLONG;
    return false;
  }
  target.assign(buffer.data(), static_cast<std::size_t>(n));
  return true;
}

// Copies a file, a link (as a link) or a folder with everything in it, counting each item as it
// was before its copy. A folder copy is always its owner's to fill and later remove, whatever
// the original's permissions: read-only media hold folders that nobody may write.
void copyTree(const fs::path& from, const fs::path& to, Counted& item, std::error_code& ec) {
  if (::lstat(from.c_str(), &item.st) != 0) {
    ec = lastError();
    return;
  }
  const mode_t mode = item.st.st_mode;
  if (S_ISLNK(mode)) {
    if (!readLink(AT_FDCWD, from.c_str(), item.target)) {
      ec = lastError();
      return;
    }
    fs::create_symlink(item.target, to, ec);
  } else if (S_ISDIR(mode)) {
    if (!fs::create_directory(to, ec) && !ec) ec = std::make_error_code(std::errc::file_exists);
    if (ec) return;
    fs::permissions(to, static_cast<fs::perms>(mode & 07777) | fs::perms::owner_all, ec);
    for (fs::directory_iterator it(from, ec), end; !ec && it != end;) {
      Counted& child = item.children.emplace_back();
      child.name = it->path().filename().string();
      copyTree(it->path(), to / it->path().filename(), child, ec);
      if (!ec) it.increment(ec);
    }
    std::sort(item.children.begin(), item.children.end(),
              [](const Counted& a, const Counted& b) { return a.name < b.name; });
  } else if (S_ISREG(mode)) {
    fs::copy_file(from, to, ec);
  } else {
    ec = std::make_error_code(std::errc::not_supported);
  }
}

// True when the copy holds what was counted: the same names, kinds, file sizes and link targets.
bool copyMatches(const Counted& item, const fs::path& copy) {
  struct stat st {};
  if (::lstat(copy.c_str(), &st) != 0) return false;
  if ((st.st_mode & S_IFMT) != (item.st.st_mode & S_IFMT)) return false;
  if (S_ISREG(st.st_mode)) return st.st_size == item.st.st_size;
  if (S_ISLNK(st.st_mode)) {
    std::string target;
    return readLink(AT_FDCWD, copy.c_str(), target) && target == item.target;
  }
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(copy, ec), end; !ec && it != end; it.increment(ec))
    names.push_back(it->path().filename().string());
  if (ec || names.size() != item.children.size()) return false;
  std::sort(names.begin(), names.end());
  for (std::size_t i = 0; i < names.size(); ++i)
    if (names[i] != item.children[i].name || !copyMatches(item.children[i], copy / names[i]))
      return false;
  return true;
}

// Copies from into to and checks the copy; what the check counted is returned.
Counted copyChecked(const fs::path& from, const fs::path& to) {
  Counted counted;
  counted.name = from.string();
  std::error_code ec;
  copyTree(from, to, counted, ec);
  if (ec) {
    discardCopy(to);
    fail(ec, "Copying " + toText(from) + " failed");
  }
  if (!copyMatches(counted, to)) {
    discardCopy(to);
    throw IOException("The copy of " + toText(from) + " differs from the original.", EIO);
  }
  return counted;
}

// What removing a copied source found: the first item it left because it had changed since it
// was counted, and the first error, which stops the removal.
struct SourceRemoval {
  QByteArray firstLeft;
  int error = 0;
  QByteArray failedItem;

  void left(const QByteArray& path) {
    if (firstLeft.isEmpty()) firstLeft = path;
  }
  bool failed(int e, const QByteArray& path) {
    error = e;
    failedItem = path;
    return false;
  }
};

bool sameItem(const struct stat& a, const struct stat& b) {
  return (a.st_mode & S_IFMT) == (b.st_mode & S_IFMT) && a.st_dev == b.st_dev &&
         a.st_ino == b.st_ino;
}

// The same file or link, neither written nor changed in any other way since it was counted.
bool unchanged(const struct stat& now, const struct stat& counted) {
  return sameItem(now, counted) && now.st_size == counted.st_size &&
         now.st_mtim.tv_sec == counted.st_mtim.tv_sec &&
         now.st_mtim.tv_nsec == counted.st_mtim.tv_nsec &&
         now.st_ctim.tv_sec == counted.st_ctim.tv_sec &&
         now.st_ctim.tv_nsec == counted.st_ctim.tv_nsec;
}

// The first name in the open folder fd besides "." and "..", or empty.
QByteArray firstEntry(int fd) {
  const int own = ::dup(fd);
  if (own < 0) return {};
  DIR* dir = ::fdopendir(own);
  if (!dir) {
    ::close(own);
    return {};
  }
  ::rewinddir(dir);
  QByteArray name;
  while (const dirent* entry = ::readdir(dir)) {
    if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) {
      name = entry->d_name;
      break;
    }
  }
  ::closedir(dir);
  return name;
}

struct OpenFolder {
  int fd;
  ~OpenFolder() { ::close(fd); }
};

// Removes the item name of the open folder dirFd as it was counted: a file or a link only while
// it is unchanged, a folder only once nothing is left in it. Never follows a link. False when an
// error stops the removal.
bool removeCounted(int dirFd, const char* name, const QByteArray& path, const Counted& item,
                   SourceRemoval& r) {
  struct stat st {};
  if (::fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
    return errno == ENOENT || r.failed(errno, path);
  if (!S_ISDIR(item.st.st_mode)) {
    std::string target;
    if (!unchanged(st, item.st) ||
        (S_ISLNK(st.st_mode) && !(readLink(dirFd, name, target) && target == item.target))) {
      r.left(path);
      return true;
    }
    return ::unlinkat(dirFd, name, 0) == 0 || errno == ENOENT || r.failed(errno, path);
  }
  if (!sameItem(st, item.st)) {
    r.left(path);
    return true;
  }
  const int fd = ::openat(dirFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    // Replaced by a link or a file since it was looked at.
    if (errno == ELOOP || errno == ENOTDIR) {
      r.left(path);
      return true;
    }
    return errno == ENOENT || r.failed(errno, path);
  }
  const OpenFolder closer{fd};
  struct stat opened {};
  if (::fstat(fd, &opened) != 0 || !sameItem(opened, item.st)) {
    r.left(path);
    return true;
  }
  for (const Counted& child : item.children)
    if (!removeCounted(fd, child.name.c_str(), path + '/' + child.name.c_str(), child, r))
      return false;
  if (::unlinkat(dirFd, name, AT_REMOVEDIR) == 0 || errno == ENOENT) return true;
  const int error = errno;
  if (error != ENOTEMPTY && error != EEXIST) return r.failed(error, path);
  const QByteArray rest = firstEntry(fd);
  r.left(rest.isEmpty() ? path : path + '/' + rest);
  return true;
}

std::function<void(const QString&)>& beforeSourceRemoval() {
  static std::function<void(const QString&)> hook;
  return hook;
}

// Removes what was copied and counted of the source; what changed since stays. Returns the first
// item left (readably), or empty.
QString removeCopiedSource(const fs::path& src, const Counted& counted) {
  if (beforeSourceRemoval()) beforeSourceRemoval()(toText(src));
  SourceRemoval r;
  const QByteArray path = QByteArray::fromStdString(src.string());
  if (!removeCounted(AT_FDCWD, path.constData(), path, counted, r))
    SystemLog::write("SupportMove: the copied source " + toText(src) + " could not be removed (" +
                     FileTools::ReadableName(r.failedItem) + ": " +
                     QString::fromLocal8Bit(std::strerror(r.error)) + ")");
  return r.firstLeft.isEmpty() ? QString() : FileTools::ReadableName(r.firstLeft);
}
}  // namespace

bool SupportMove::isWorkingName(const QString& entryName) {
  static const QRegularExpression kWorking(QStringLiteral("^\\..+\\.(incoming|old)(\\.\\d+)?$"));
  return kWorking.match(entryName).hasMatch();
}

bool SupportMove::holds(const QString& path, const QString& other) {
  return pathWithin(path, other).has_value();
}

std::optional<QString> SupportMove::pathWithin(const QString& path, const QString& other) {
  const fs::path a = canonicalOf(toPath(path));
  const fs::path b = canonicalOf(toPath(other));
  auto bi = b.begin();
  for (const fs::path& part : a) {
    if (part.empty()) continue;  // a trailing separator
    if (bi == b.end() || *bi != part) return std::nullopt;
    ++bi;
  }
  fs::path rest;
  for (; bi != b.end(); ++bi)
    if (!bi->empty()) rest /= *bi;
  return toText(rest);
}

QString SupportMove::sourceLeftMessage(const QString& source, const QString& leftItem) {
  QString text = "The copy of " + source + " is in the support folder, but " + source +
                 " was left because it changed during the move.";
  if (leftItem != source)
    text += " What was added or changed after the copy was checked, such as " + leftItem +
            ", is still there.";
  return text;
}

void SupportMove::setBeforeSourceRemovalHook(std::function<void(const QString& source)> hook) {
  beforeSourceRemoval() = std::move(hook);
}

int SupportMove::moveInto(const QString& source, const QString& folder, const QString& name,
                          const QString& keepOldIn, QString* leftInSource) {
  return moveGroupInto({{source, name}}, folder, keepOldIn, leftInSource);
}

namespace {
// One item of a group on its way: where it comes from, where it goes, and the hidden names it
// and the item it replaces have meanwhile.
struct OnItsWay {
  QString source;
  QString name;
  fs::path src, target, staging, old;
  bool staged = false;
  bool copied = false;
  bool hadOld = false;
  bool replacing = false;
  bool placed = false;
  Counted counted;
};

// Renames within the move, as the record's steps do; an error code, empty on success.
std::error_code renamed(const fs::path& from, const fs::path& to) {
  const int error = SupportMoveRecord::renameStep(toText(from), toText(to));
  return error == 0 ? std::error_code() : std::error_code(error, std::generic_category());
}

SupportMoveRecord::Record recordOf(const std::vector<OnItsWay>& items, const QString& keepOldIn,
                                   SupportMoveRecord::Phase phase) {
  SupportMoveRecord::Record record;
  record.phase = phase;
  record.aside = keepOldIn.isEmpty() ? QString() : toText(canonicalOf(toPath(keepOldIn)));
  for (const OnItsWay& it : items)
    record.entries.append({it.name, it.source.isEmpty() ? QString() : toText(fs::absolute(it.src)),
                           toText(it.staging.filename()), toText(it.old.filename()), it.copied,
                           it.hadOld});
  return record;
}

// Puts back what the group moved so far: the items placed back to their hidden names, the
// replaced ones back in place, and the sources where they were. An item whose step back fails
// stays as it is. True when everything is back.
bool undo(std::vector<OnItsWay>& items) {
  bool whole = true;
  for (OnItsWay& it : items) {
    if (it.placed && renamed(it.target, it.staging)) {
      whole = false;
      continue;
    }
    if (it.replacing && renamed(it.old, it.target)) {
      whole = false;
      continue;
    }
    if (!it.staged) continue;
    if (it.copied)
      discardCopy(it.staging);
    else if (renamed(it.staging, it.src))
      whole = false;
  }
  return whole;
}
}  // namespace

int SupportMove::moveGroupInto(const QList<Item>& group, const QString& folder,
                               const QString& keepOldIn, QString* leftInSource) {
  const fs::path dir = toPath(folder);
  if (leftInSource) leftInSource->clear();
  const QString desktop = SpecialFolders::desktop();
  std::vector<OnItsWay> items;
  for (const Item& item : group) {
    OnItsWay& it = items.emplace_back();
    it.source = item.source;
    it.name = item.name;
    it.target = dir / toPath(item.name);
    if (item.source.isEmpty()) continue;
    it.src = toPath(item.source);
    if (!existsNoFollow(it.src))
      throw IOException("The item " + item.source + " does not exist.", ENOENT);
    if (!desktop.isEmpty() && canonicalOf(it.src) == canonicalOf(toPath(desktop)))
      throw IOException("The Desktop cannot be moved into the support folder.", EINVAL);
    if (holds(item.source, folder))
      throw IOException(
          "The folder " + item.source + " holds the support folder and cannot be moved into it.",
          EINVAL);
    if (canonicalOf(it.src) == canonicalOf(it.target)) return 0;  // already in place
  }
  const FolderLock lock(folder);
  if (lock.busy())
    throw IOException("Another move into " + folder + " is under way, so nothing was moved", EBUSY);
  // Never unlocked: another viewer could move into the folder at the same time.
  if (!lock.held())
    throw IOException(
        "The folder " + folder +
            " cannot be locked against another move, so nothing was moved: " + lock.failure(),
        lock.error());
  // What an earlier move left must be put right first, or its record would be lost.
  if (SupportMoveRecord::exists(folder))
    throw IOException("An earlier move into " + folder +
                          " was cut off and is not yet put right, so nothing was moved",
                      EBUSY);

  std::error_code ec;
  // Every item is brought in under a hidden name first, so that none is put in place unless all
  // can be. What an interrupted move left under such a name may be the only copy, so it is never
  // removed here.
  for (OnItsWay& it : items) {
    it.staging = unusedName(dir, "." + it.name + ".incoming");
    it.old = unusedName(dir, "." + it.name + ".old");
  }
  // The record goes first, so that a move cut off anywhere is put right at the next start-up.
  SupportMoveRecord::Record record =
      recordOf(items, keepOldIn, SupportMoveRecord::Phase::BringingIn);
  try {
    SupportMoveRecord::write(folder, record);
  } catch (IOException& e) {
    throw IOException("Moving into " + folder + " failed: " + e.message(), e.errorNumber());
  }
  // A failure puts everything back; what cannot go back is put right at the next start-up.
  const auto failWith = [&](qint64 errorNumber, const QString& why) {
    bool back = false;
    try {
      if (record.phase == SupportMoveRecord::Phase::Placing) {
        record.phase = SupportMoveRecord::Phase::Undoing;
        SupportMoveRecord::write(folder, record);
      }
      back = undo(items) && SupportMoveRecord::remove(folder);
    } catch (IOException&) {
      // The record still says to finish the move: nothing is put back here.
    }
    const QString rest =
        back ? QString()
             : QStringLiteral(", and what it moved so far is put right at the next start");
    throw IOException(why + rest, errorNumber ? errorNumber : EIO);
  };
  const auto failed = [](const std::error_code& err, const QString& what) {
    return what + ": " + QString::fromStdString(err.message());
  };
  for (OnItsWay& it : items) {
    if (it.source.isEmpty()) continue;
    ec = renamed(it.src, it.staging);
    if (ec == std::errc::cross_device_link) {
      // Recorded as a copy before it begins: its source is never touched until all is placed.
      it.copied = true;
      record = recordOf(items, keepOldIn, SupportMoveRecord::Phase::BringingIn);
      try {
        SupportMoveRecord::write(folder, record);
        if (const int error = SupportMoveRecord::beforeStep("copy " + it.source))
          fail(std::error_code(error, std::generic_category()), "Copying " + it.source + " failed");
        it.counted = copyChecked(it.src, it.staging);
      } catch (IOException& e) {
        failWith(e.errorNumber(), e.message());
      }
    } else if (ec) {
      failWith(ec.value(), failed(ec, "Moving " + it.source + " into " + folder + " failed"));
    }
    it.staged = true;
  }
  // Every item has arrived whole: from here on a move cut off is finished, not undone.
  for (OnItsWay& it : items) it.hadOld = existsNoFollow(it.target);
  record = recordOf(items, keepOldIn, SupportMoveRecord::Phase::Placing);
  try {
    SupportMoveRecord::write(folder, record);
  } catch (IOException& e) {
    failWith(e.errorNumber(), "Moving into " + folder + " failed: " + e.message());
  }
  for (OnItsWay& it : items) {
    if (!it.hadOld) continue;
    ec = renamed(it.target, it.old);
    if (ec) failWith(ec.value(), failed(ec, "Setting aside the old " + it.name + " failed"));
    it.replacing = true;
  }
  for (OnItsWay& it : items) {
    if (!it.staged) continue;
    ec = renamed(it.staging, it.target);
    if (ec) failWith(ec.value(), failed(ec, "Putting " + it.name + " in place failed"));
    it.placed = true;
  }
  for (OnItsWay& it : items) {
    if (!it.copied) continue;
    const QString left = removeCopiedSource(it.src, it.counted);
    if (leftInSource && leftInSource->isEmpty()) *leftInSource = left;
  }
  int error = 0;
  for (OnItsWay& it : items) {
    if (!it.replacing) continue;
    if (!keepOldIn.isEmpty()) {
      // Kept aside, not deleted: the old item goes where the caller says it is.
      const fs::path aside = toPath(keepOldIn);
      fs::create_directories(aside, ec);
      if (!ec) ec = renamed(it.old, aside / toPath(it.name));
      if (!ec) continue;
      SystemLog::write("SupportMove: the replaced " + it.name + " could not be kept in " +
                       keepOldIn + "; it stays beside as " + toText(it.old.filename()));
    } else {
      fs::remove_all(it.old, ec);
    }
    if (ec && error == 0) error = ec.value();
  }
  // A replaced item that could not go aside is put there at the next start-up.
  if (error == 0 || keepOldIn.isEmpty()) SupportMoveRecord::remove(folder);
  return error;
}
