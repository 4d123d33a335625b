#pragma once

#include <QString>

// File-name cleaning and the parts of a "/" path.
namespace RtrnString {
// Every ":", "/" and " " becomes "_", then the first maxLength characters.
QString rsCorrectFileName(const QString& name, int maxLength);
// The part after the last "/" (the whole text without one; empty when it ends with "/").
QString rsOnlyFileName(const QString& path);
// The folder part, beginning and ending with "/", empty parts dropped.
QString rsParentFolderPath(const QString& path);

// The cleaning rule itself, without a catch (shared by both cleaners).
QString cleanFileName(const QString& name, int maxLength);
// The first n characters, never splitting a surrogate pair.
QString leftChars(const QString& text, int n);
// The number of characters: a surrogate pair counts as one.
qsizetype charCount(const QString& text);
}  // namespace RtrnString
