#pragma once

#include <memory>

#include "platform/FileTypeRegistry.h"

// The three common file types: plain text, any file and the common picture formats.
namespace FileTypesCommon {
// Each returns the same shared object on every call (null before _Initialize has run).
std::shared_ptr<FileType> TextThing();
std::shared_ptr<FileType> AnyThing();
std::shared_ptr<FileType> CommonImageExtensions();
// Builds and registers the three, once at start-up, before the application's own types.
void _Initialize();
}  // namespace FileTypesCommon
