#pragma once

#include <sys/types.h>

#include <QByteArray>
#include <QString>

class QFile;

// Reading outside input within bounds: only regular files, never more than a limit, and XML
// whose nesting is checked before anything is built from it.
namespace BoundedInput {

enum class ReadStatus { Ok, Missing, NotRegular, TooLarge, Unreadable };

// True when path names a regular file (a link to one counts); a FIFO, a device, a socket or a
// folder is not. Never blocks.
bool isRegularFile(const QString& path);
// True when path itself is a symbolic link (not followed). Never blocks.
bool isSymbolicLink(const QString& path);
// True when anything has that name: a file, a folder, a link (not followed, so one that leads
// nowhere counts). Never blocks.
bool entryExists(const QString& path);
// Why path is no regular file, said as what it is ("is a folder, not a file"); empty when it is
// one. Never blocks.
QString notRegularReason(const QString& path);
// What an entry of that file mode is, said as notRegularReason says it; a link's own mode (not
// followed) is "is a link, not a regular file". Empty for a regular file.
QString notRegularKind(mode_t mode);

// Opens a regular file for reading as *file (closed first). It is opened without waiting and
// checked once open, so a FIFO or a device put in its place, even meanwhile, is refused rather
// than waited on.
ReadStatus openRegularFile(const QString& path, QFile* file);

// Reads the whole of a regular file of at most maxBytes bytes into *out. The file is opened
// without waiting, so a FIFO put in its place is refused rather than waited on.
ReadStatus readRegularFile(const QString& path, qint64 maxBytes, QByteArray* out);

// True when the text's elements nest at most maxDepth deep (the root is depth 1). The check
// streams through the text without building anything; text that is not well-formed passes as
// far as the depth goes and is left to the parser.
bool xmlNestingWithin(const QByteArray& bytes, int maxDepth);

}  // namespace BoundedInput
