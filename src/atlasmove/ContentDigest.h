#pragma once

#include <sys/stat.h>

#include <QByteArray>
#include <QCryptographicHash>
#include <memory>
#include <vector>

#include "atlasmove/ItemTree.h"

// What files hold, in one line each: the digest of every chunk of a file's bytes, and the digest
// of those. Every read is guarded: a file that is not the one asked for, or changes between the
// look before its read and the look after it, gives no digest. Files are opened from the folder
// that holds them, never by a whole path, so that no depth of folders is too long to read. The
// reading of one call is shared out among a few threads, however many files and chunks it reads,
// each with a buffer no larger than what it reads at once.
namespace ContentDigest {
// Bytes read and digested at once: a chunk that lies in a hole of a sparse file is known to hold
// zeros without reading it.
inline constexpr qint64 kChunk = 1 << 20;

// The digest of the first length bytes (all, when length is negative) of the regular file open as
// fd, read from its start: "f" and the hex digest. Empty when it cannot be read whole, or it
// changed while it was read. *read is the file as it was read.
QByteArray ofFile(int fd, qint64 length = -1, struct stat* read = nullptr);

// The digests of the regular files below the counted folder or link open as dirFd (a folder),
// each opened from its own folder and held to what was counted of it, in the order they were
// counted; empty when one cannot be read whole or changed while it was read.
std::vector<QByteArray> ofFilesBelow(int dirFd, const ItemTree::Counted& folder);

// Reads want bytes at offset of the open file fd into to, as far as the file goes: the bytes
// read, or -1 with errno set.
qint64 readAt(int fd, char* to, qint64 want, qint64 offset);

// A buffer as large as the largest read asked of it, and never filled before it is read into: a
// folder of small files costs what its files hold, not a chunk each.
class Buffer {
 public:
  char* of(qint64 size);

 private:
  std::unique_ptr<char[]> data_;
  qint64 capacity_ = 0;
};

// The same digest of bytes as they pass, as a copy reads them: fed in chunks of kChunk bytes, the
// last one perhaps shorter.
class Stream {
 public:
  Stream();
  void add(const char* bytes, qint64 size);
  QByteArray result();

 private:
  QCryptographicHash hash_;
};
}  // namespace ContentDigest
