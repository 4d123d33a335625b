/*
 * Keeps one process-wide list of file types and finds a type's name by a file's extension. A mutex
 * guards each access to the list, but not the types it points to, which callers share.
 */
#include "platform/FileTypeRegistry.h"

#include <QMutex>

namespace {
QMutex& lock() {
  static QMutex m;
  return m;
}
QList<std::shared_ptr<FileType>>& registry() {
  static QList<std::shared_ptr<FileType>> list;
  return list;
}
}  // namespace

QStringList FileType::extensionList() const {
  QStringList list;
  // ".a; .b;" gives ".a" and ".b": the empty part after the last semicolon is dropped and blanks
  // are trimmed.
  for (const QString& e : Extensions.split(';', Qt::SkipEmptyParts)) list.append(e.trimmed());
  return list;
}

QString FileType::filter() const {
  const QStringList exts = extensionList();
  // A type of no extensions takes every file; its own name ("Untitled") would tell nothing.
  if (exts.isEmpty()) return QStringLiteral("All files (*)");
  QStringList globs;
  for (const QString& e : exts) globs.append("*" + e);
  return Name + " (" + globs.join(' ') + ")";
}

void FileTypeRegistry::add(const std::shared_ptr<FileType>& type) {
  if (!type) return;
  QMutexLocker guard(&lock());
  for (auto& existing : registry()) {
    if (existing->Name == type->Name) {
      // Names are compared with letter case. The new type takes the old one's position, so the
      // search order stays.
      existing = type;
      return;
    }
  }
  registry().append(type);
}

QString FileTypeRegistry::typeNameForFile(const QString& fileName) {
  const int dot = fileName.lastIndexOf('.');
  if (dot < 0) return {};
  // The extension keeps its point, as the registered ones do: "a.tar.gz" is looked up as ".gz".
  const QString ext = fileName.mid(dot);
  QMutexLocker guard(&lock());
  for (const auto& type : registry()) {
    for (const QString& e : type->extensionList())
      if (e.compare(ext, Qt::CaseInsensitive) == 0) return type->Name;
  }
  return {};
}

QList<std::shared_ptr<FileType>> FileTypeRegistry::types() {
  QMutexLocker guard(&lock());
  return registry();
}
