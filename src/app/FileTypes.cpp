/*
 * Fills the global file type slots: _Initialize empties the shared list, then build makes an
 * object per slot, appends it there and hands it to the registry.
 */
#include "app/FileTypes.h"

namespace {
std::shared_ptr<FileType> build(std::shared_ptr<FileType>& slot, const char* name,
                                const char* extensions, const char* macType,
                                const char* macCreator) {
  // slot refers to the global itself, so this replaces what its accessor returns; the list shares
  // that same object.
  slot = std::make_shared<FileType>();
  slot->Name = QString::fromLatin1(name);
  slot->Extensions = QString::fromLatin1(extensions);
  slot->MacType = QString::fromLatin1(macType);
  slot->MacCreator = QString::fromLatin1(macCreator);
  slot->MIMEType.clear();
  slot->Imported = true;
  slot->ConformsTo.clear();
  FileTypes::pAllFileTypes.append(slot);
  // Every field is set before the type is registered.
  FileTypeRegistry::add(slot);
  return slot;
}
}  // namespace

void FileTypes::_Initialize() {
  // Without this, a second call would leave ten entries here, not five.
  pAllFileTypes.clear();
  build(pText, "text", "", "TEXT", "R*ch");
  build(pImageJpeg, "image/jpeg", ".jfif;.jpe;.jpeg;.jpg", "JPEG", "prvw");
  build(pImageXPict, "image/x-pict", ".mac;.pict;.pic;.pct", "PICT", "????");
  build(pImageXTiff, "image/x-tiff", ".tif;.tiff", "TIFF", "ogle");
  build(pImageGif, "image/gif", ".gif;.giff", "GIFF", "????");
}
