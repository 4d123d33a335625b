#pragma once

#include <QList>
#include <memory>

#include "platform/FileTypeRegistry.h"

// The application's own file types: plain text and four picture formats, registered once at
// start-up after the common types (which so keep the extensions both list).
namespace FileTypes {
inline std::shared_ptr<FileType> pText;
inline std::shared_ptr<FileType> pImageJpeg;
inline std::shared_ptr<FileType> pImageXPict;
inline std::shared_ptr<FileType> pImageXTiff;
inline std::shared_ptr<FileType> pImageGif;
inline QList<std::shared_ptr<FileType>> pAllFileTypes;

inline std::shared_ptr<FileType> Text() { return pText; }
inline std::shared_ptr<FileType> ImageJpeg() { return pImageJpeg; }
inline std::shared_ptr<FileType> ImageXPict() { return pImageXPict; }
inline std::shared_ptr<FileType> ImageXTiff() { return pImageXTiff; }
inline std::shared_ptr<FileType> ImageGif() { return pImageGif; }

// Builds the five types and registers each.
void _Initialize();
}  // namespace FileTypes
