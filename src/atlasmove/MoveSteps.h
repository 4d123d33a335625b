#pragma once

#include <QByteArray>
#include <QString>
#include <filesystem>
#include <functional>

// The changes a move makes on disk, each one a step that tests can fail or stop: a rename, a
// copy, a write, a removal, and the check of a copied source just before it is removed.
namespace MoveSteps {
// The hook runs before each step ("rename A to B", "copy A", "write A", "remove A", "check A")
// and returns 0 to let it go on, or an error number it then fails with (nullptr: no hook).
void setHook(std::function<int(const QString& step)> hook);
// What the hook says of a step: 0, or the error number it fails with.
int before(const QString& step);

// A path as the system takes it, and as the standard library's file system functions do.
QByteArray bytesOf(const QString& path);
std::filesystem::path pathOf(const QString& path);
QString textOf(const std::filesystem::path& path);
// The path as it is on disk, links resolved as far as it exists; as written when it cannot be.
std::filesystem::path canonicalOf(const std::filesystem::path& path);

// Renames from to to, never replacing an item already there; 0 or an error number.
int rename(const QString& from, const QString& to);
// The same, as no step of a move: the hook is not asked.
int renameNoReplace(const QByteArray& from, const QByteArray& to);

// The check line's digest under a text the viewer writes (its record, its notes): the SHA-256 of
// every byte before it, so that a damaged text is refused rather than acted on.
QByteArray checkOf(const QByteArray& text);
// True when bytes end in a line "check <digest>" that matches every byte before it.
bool checked(const QByteArray& bytes);
// Writes bytes whole into a new file at path, never through a link, and to disk before it
// returns: 0, or the error number, in which case nothing is left at path.
int writeSynced(const QString& path, const QByteArray& bytes);
}  // namespace MoveSteps
