#include "app/SupportMove.h"

#include <QFile>
#include <QRegularExpression>
#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>
#include <vector>

#include "common/FileTools.h"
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

// Every regular file below root with its size, relative to root; links are not followed.
void inventory(const fs::path& root, std::vector<std::pair<std::string, std::uintmax_t>>& out) {
  std::error_code ec;
  const auto status = fs::symlink_status(root, ec);
  if (fs::is_regular_file(status)) {
    out.emplace_back(std::string(), fs::file_size(root, ec));
    return;
  }
  if (!fs::is_directory(status)) return;
  for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::end(it);
       it.increment(ec)) {
    if (it->is_symlink(ec)) continue;
    if (it->is_regular_file(ec))
      out.emplace_back(fs::relative(it->path(), root, ec).string(), it->file_size(ec));
  }
  std::sort(out.begin(), out.end());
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

// Copies a file, a link (as a link) or a folder with everything in it. A folder copy is always
// its owner's to fill and later remove, whatever the original's permissions: read-only media
// hold folders that nobody may write.
void copyTree(const fs::path& from, const fs::path& to, std::error_code& ec) {
  const fs::file_status status = fs::symlink_status(from, ec);
  if (ec) return;
  if (fs::is_symlink(status)) {
    fs::copy_symlink(from, to, ec);
  } else if (fs::is_directory(status)) {
    if (!fs::create_directory(to, ec) && !ec) ec = std::make_error_code(std::errc::file_exists);
    if (ec) return;
    fs::permissions(to, status.permissions() | fs::perms::owner_all, ec);
    for (fs::directory_iterator it(from, ec), end; !ec && it != end;) {
      copyTree(it->path(), to / it->path().filename(), ec);
      if (!ec) it.increment(ec);
    }
  } else if (fs::is_regular_file(status)) {
    fs::copy_file(from, to, ec);
  } else {
    ec = std::make_error_code(std::errc::not_supported);
  }
}

void copyChecked(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  copyTree(from, to, ec);
  if (ec) {
    discardCopy(to);
    fail(ec, "Copying " + toText(from) + " failed");
  }
  std::vector<std::pair<std::string, std::uintmax_t>> a, b;
  inventory(from, a);
  inventory(to, b);
  if (a != b) {
    discardCopy(to);
    throw IOException("The copy of " + toText(from) + " differs from the original.", EIO);
  }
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

int SupportMove::moveInto(const QString& source, const QString& folder, const QString& name,
                          const QString& keepOldIn) {
  const fs::path src = toPath(source);
  const fs::path dir = toPath(folder);
  const fs::path target = dir / toPath(name);
  if (!existsNoFollow(src)) throw IOException("The item " + source + " does not exist.", ENOENT);
  const QString desktop = SpecialFolders::desktop();
  if (!desktop.isEmpty() && canonicalOf(src) == canonicalOf(toPath(desktop)))
    throw IOException("The Desktop cannot be moved into the support folder.", EINVAL);
  if (holds(source, folder))
    throw IOException(
        "The folder " + source + " holds the support folder and cannot be moved into it.", EINVAL);
  if (canonicalOf(src) == canonicalOf(target)) return 0;  // already in place

  std::error_code ec;
  // Hidden names of their own: what an interrupted move left under such a name may be the only
  // copy, so it is never removed here.
  const fs::path staging = unusedName(dir, "." + name + ".incoming");
  const fs::path old = unusedName(dir, "." + name + ".old");

  bool copied = false;
  fs::rename(src, staging, ec);
  if (ec == std::errc::cross_device_link) {
    copyChecked(src, staging);
    copied = true;
  } else if (ec) {
    fail(ec, "Moving " + source + " into " + folder + " failed");
  }
  auto unstage = [&] {
    std::error_code ignore;
    if (copied)
      discardCopy(staging);
    else
      fs::rename(staging, src, ignore);
  };

  const bool replacing = existsNoFollow(target);
  if (replacing) {
    fs::rename(target, old, ec);
    if (ec) {
      const std::error_code err = ec;
      unstage();
      fail(err, "Setting aside the old " + name + " failed");
    }
  }
  fs::rename(staging, target, ec);
  if (ec) {
    const std::error_code err = ec;
    std::error_code ignore;
    if (replacing) fs::rename(old, target, ignore);
    unstage();
    fail(err, "Putting " + name + " in place failed");
  }
  if (copied) {
    fs::remove_all(src, ec);
    if (ec) SystemLog::write("SupportMove: the copied source " + source + " could not be removed");
  }
  if (!replacing) return 0;
  if (!keepOldIn.isEmpty()) {
    // Kept aside, not deleted: the old item goes where the caller says it is.
    const fs::path aside = toPath(keepOldIn);
    fs::create_directories(aside, ec);
    if (!ec) fs::rename(old, aside / toPath(name), ec);
    if (!ec) return 0;
    SystemLog::write("SupportMove: the replaced " + name + " could not be kept in " + keepOldIn +
                     "; it stays beside as " + toText(old.filename()));
    return ec.value();
  }
  fs::remove_all(old, ec);
  return ec ? ec.value() : 0;
}
