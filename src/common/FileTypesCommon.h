#pragma once

#include <QStringList>
#include <memory>

#include "platform/FileTypeRegistry.h"

// The three common file types: plain text, any file and the common picture formats.
namespace FileTypesCommon {
// Each returns the same shared object on every call (null before _Initialize has run).
std::shared_ptr<FileType> TextThing();
std::shared_ptr<FileType> AnyThing();
std::shared_ptr<FileType> CommonImageExtensions();
// The extensions of the "image" type, each with its leading point. Needs no registration, so
// code that runs without the application's start-up (the demo generator) tests pictures by the
// same list as the registered type.
QStringList CommonImageExtensionList();
// Builds and registers the three, once at start-up, before the application's own types.
void _Initialize();
}  // namespace FileTypesCommon
