#pragma once

#include <QList>
#include <QString>
#include <functional>

// A reference to a file or folder by its native path; a default-made item is nil.
// Lookups follow symbolic links; removal never does.
class FolderItem {
 public:
  FolderItem() = default;
  // An empty path gives nil; any other path is made absolute and cleaned.
  explicit FolderItem(const QString& nativePath);

  bool isNil() const { return path_.isEmpty(); }
  explicit operator bool() const { return !isNil(); }
  bool operator==(const FolderItem& other) const { return path_ == other.path_; }

  QString nativePath() const { return path_; }
  QString name() const;
  // Exists, following links (a dangling link does not exist).
  bool exists() const;
  bool isFolder() const;
  // The item itself is a symbolic link (dangling or not).
  bool isSymLink() const;
  // The child of that name; nil when the name is not one plain path component
  // (empty, ".", "..", or holding "/" or NUL) or this item is nil.
  FolderItem child(const QString& name) const;
  FolderItem parent() const;
  // The name of the registered file type that the item's extension matches, or empty.
  QString typeName() const;

  // Children as listed in the folder (links not followed), in name order.
  QList<FolderItem> children() const;
  // Creates the folder and any missing parents; false on failure.
  bool createAsFolder() const;
  // Removes the file, link or empty folder itself (never a link's target); 0 or an errno.
  int remove() const;

  // Tests replace the removal (nullptr restores the real one).
  static void setRemoveHook(std::function<int(const QString& path)> hook);
  // True when a test has replaced the removal; *error is then what its hook gave for path.
  static bool removedByHook(const QString& path, int* error);

 private:
  QString path_;
};
