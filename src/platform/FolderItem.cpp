/*
 * Wraps an absolute, cleaned path and asks the file system anew at each call, so nothing about the
 * file is cached. An empty path is the nil item, which the methods answer with false, an empty
 * value or an error instead of touching the disk. Removal can be diverted to a hook shared by all
 * items.
 */
#include "platform/FolderItem.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>

#include "platform/FileTypeRegistry.h"

namespace {
std::function<int(const QString&)>& removeHook() {
  static std::function<int(const QString&)> hook;
  return hook;
}
}  // namespace

FolderItem::FolderItem(const QString& nativePath) {
  if (nativePath.isEmpty()) return;
  // Cleaning works on the text alone: "a/../b" in /home/x becomes /home/x/b, with no link
  // resolved.
  path_ = QDir::cleanPath(
      QDir::isAbsolutePath(nativePath) ? nativePath : QDir::current().absoluteFilePath(nativePath));
}

QString FolderItem::name() const { return isNil() ? QString() : QFileInfo(path_).fileName(); }

bool FolderItem::exists() const { return !isNil() && QFileInfo::exists(path_); }

bool FolderItem::isFolder() const { return !isNil() && QFileInfo(path_).isDir(); }

bool FolderItem::isSymLink() const {
  if (isNil()) return false;
  struct stat st;
  // lstat looks at the link itself, where exists() and isFolder() look at its target.
  return ::lstat(QFile::encodeName(path_).constData(), &st) == 0 && S_ISLNK(st.st_mode);
}

FolderItem FolderItem::child(const QString& name) const {
  // These names would lead to this folder, its parent or somewhere deeper instead of a direct
  // child.
  if (isNil() || name.isEmpty() || name == "." || name == ".." || name.contains('/') ||
      name.contains(QChar(0)))
    return {};
  return FolderItem(path_ == "/" ? "/" + name : path_ + "/" + name);
}

FolderItem FolderItem::parent() const {
  if (isNil() || path_ == "/") return {};
  return FolderItem(QFileInfo(path_).path());
}

QString FolderItem::typeName() const {
  return isNil() ? QString() : FileTypeRegistry::typeNameForFile(name());
}

QList<FolderItem> FolderItem::children() const {
  QList<FolderItem> list;
  if (isNil()) return list;
  // Hidden and System bring in dot files, dangling links and special files, which a plain listing
  // would leave out.
  const QStringList names = QDir(path_).entryList(
      QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
  for (const QString& n : names) list.append(child(n));
  return list;
}

// A folder that is already there counts as success.
bool FolderItem::createAsFolder() const { return !isNil() && QDir().mkpath(path_); }

int FolderItem::remove() const {
  if (isNil()) return ENOENT;
  if (removeHook()) return removeHook()(path_);
  const QByteArray p = QFile::encodeName(path_);
  struct stat st;
  // EIO stands in for an unset errno, so that a failure never returns 0.
  if (::lstat(p.constData(), &st) != 0) return errno ? errno : EIO;
  // rmdir for a real folder, unlink for a file or a link (never its target).
  const int rc = S_ISDIR(st.st_mode) ? ::rmdir(p.constData()) : ::unlink(p.constData());
  return rc == 0 ? 0 : (errno ? errno : EIO);
}

void FolderItem::setRemoveHook(std::function<int(const QString&)> hook) {
  removeHook() = std::move(hook);
}

bool FolderItem::removedByHook(const QString& path, int* error) {
  // Without a hook *error is left untouched.
  if (!removeHook()) return false;
  *error = removeHook()(path);
  return true;
}
