#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

// One registered file type. The Mac codes, identifiers and the imported flag are carried
// for completeness; nothing on this platform reads them.
class FileType {
 public:
  QString Name;
  QString Extensions;  // ".a;.b", each with its leading point
  QString MacType;
  QString MacCreator;
  QString MIMEType;
  bool Imported = false;
  QString ConformsTo;
  QString UTI;

  QStringList extensionList() const;
  // The chooser's filter text: "Name (*.a *.b)", or "All files (*)" for a type without
  // extensions.
  QString filter() const;
};

// The registry of file types: a file's type name comes from its extension.
namespace FileTypeRegistry {
// Registers a type; a type of the same name already registered is replaced in place.
void add(const std::shared_ptr<FileType>& type);
// The name of the first registered type that lists the file's extension (letter case
// ignored), or empty.
QString typeNameForFile(const QString& fileName);
QList<std::shared_ptr<FileType>> types();
}  // namespace FileTypeRegistry
