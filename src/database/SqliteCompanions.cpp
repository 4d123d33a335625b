#include "database/SqliteCompanions.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtEndian>
#include <atomic>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "common/BoundedInput.h"
#include "common/FolderLock.h"
#include "database/SqliteShortName.h"

namespace {
constexpr quint32 kWalMagic = 0x377f0682u;
constexpr quint32 kWalVersion = 3007000u;
constexpr int kWalHeader = 32;
constexpr int kFrameHeader = 24;
constexpr qint64 kChunk = qint64(1) << 20;
const char* const kTooLarge = "with the database it holds more than 2 GiB";
// The start of every check's private folder: a name no other program gives its folders.
const char* const kScratchPrefix = "divevazud-check-";
// What ends a rollback journal that names a super-journal; also the journal's own magic.
const char kJournalMagic[8] = {'\xd9', '\xd5', '\x05', '\xf9', '\x20', '\xa1', '\x63', '\xd7'};
// The longest super-journal name SQLite reads on this system, with its end.
constexpr quint32 kMaxSuperJournalName = 513;

std::function<void(const QString&)>& afterCopyHook() {
  static std::function<void(const QString&)> hook;
  return hook;
}

quint32 be32(const char* p) { return qFromBigEndian<quint32>(p); }

// The buffers a check reads files into, a chunk at a time: made once, not for every chunk.
std::vector<char>& chunkBuffer(int which) {
  thread_local std::vector<char> buffers[2] = {std::vector<char>(kChunk),
                                               std::vector<char>(kChunk)};
  return buffers[which];
}

// The log's running checksum over pairs of 32-bit words, in the byte order its magic names.
void walChecksum(bool bigEndianWords, const char* data, qint64 size, quint32& s0, quint32& s1) {
  for (qint64 i = 0; i + 8 <= size; i += 8) {
    const quint32 x0 =
        bigEndianWords ? qFromBigEndian<quint32>(data + i) : qFromLittleEndian<quint32>(data + i);
    const quint32 x1 = bigEndianWords ? qFromBigEndian<quint32>(data + i + 4)
                                      : qFromLittleEndian<quint32>(data + i + 4);
    s0 += x0 + s1;
    s1 += x1 + s0;
  }
}

// True when SQLite takes the log's header (its first kWalHeader bytes) as a log's: its magic, a
// page size SQLite knows and its checksum. s0 and s1 are then the header's checksum.
bool walHeaderIsOwn(const char* h, quint32& s0, quint32& s1) {
  const quint32 magic = be32(h);
  const quint32 pageSize = be32(h + 8);
  if ((magic & ~1u) != kWalMagic || pageSize < 512 || pageSize > 65536 ||
      (pageSize & (pageSize - 1)) != 0)
    return false;
  s0 = 0;
  s1 = 0;
  walChecksum((magic & 1u) != 0, h, 24, s0, s1);
  return s0 == be32(h + 24) && s1 == be32(h + 28);
}

// False when SQLite's recovery of the log finds no committed frame in it, so that it applies
// nothing: a log no longer than its header, one whose magic, page size or header checksum is not
// its own, or whose frames, each carrying the header's salts, a page number and a checksum that
// follows on from the one before, end before one that commits a change. Reads the log only, a
// frame at a time into one buffer, and stops at the first frame that commits.
bool walCommits(QFile& log) {
  QByteArray head(kWalHeader, '\0');
  if (log.read(head.data(), kWalHeader) != kWalHeader) return false;
  const char* h = head.constData();
  quint32 s0 = 0;
  quint32 s1 = 0;
  if (!walHeaderIsOwn(h, s0, s1)) return false;
  const bool bigEndianWords = (be32(h) & 1u) != 0;
  const qint64 frameSize = kFrameHeader + qint64(be32(h + 8));
  std::vector<char> frame(static_cast<std::size_t>(frameSize));
  while (log.read(frame.data(), frameSize) == frameSize) {
    const char* f = frame.data();
    if (be32(f) == 0 || be32(f + 8) != be32(h + 16) || be32(f + 12) != be32(h + 20)) return false;
    walChecksum(bigEndianWords, f, 8, s0, s1);
    walChecksum(bigEndianWords, f + kFrameHeader, frameSize - kFrameHeader, s0, s1);
    if (s0 != be32(f + 16) || s1 != be32(f + 20)) return false;
    // The database's size after the change, given only in a frame that commits.
    if (be32(f + 4) != 0) return true;
  }
  return false;
}

// Why SQLite's own open fails on the log at path, for the version of the log's format its header
// names; empty when SQLite knows that version, or does not read the header: SQLite reads it from
// a log longer than it, and looks at the version once the header is its own, however short the
// log. Reads the header and one byte more only.
QString logVersionFault(const QString& path) {
  QFile log;
  if (BoundedInput::openRegularFile(path, &log) != BoundedInput::ReadStatus::Ok) return {};
  const QByteArray head = log.read(kWalHeader + 1);
  quint32 s0 = 0;
  quint32 s1 = 0;
  if (head.size() <= kWalHeader || !walHeaderIsOwn(head.constData(), s0, s1)) return {};
  const quint32 version = be32(head.constData() + 4);
  if (version == kWalVersion) return {};
  return "is a log of version " + QString::number(version) + ", which SQLite does not read";
}

// Whether SQLite's own open reads a log beside the database, and so maps the log's index (-shm)
// beside it: the -wal is not empty, or the database's header says it is written with a log. A log
// beside an empty database is deleted instead. Reads the database's header only.
bool sqliteOpensLog(const QString& database, const QString& wal) {
  QFile file;
  if (BoundedInput::openRegularFile(database, &file) != BoundedInput::ReadStatus::Ok ||
      file.size() == 0)
    return false;
  if (BoundedInput::isRegularFile(wal) && QFileInfo(wal).size() > 0) return true;
  const QByteArray h = file.read(20);
  return h.size() == 20 && h.startsWith(QByteArrayLiteral("SQLite format 3\0")) && h[19] == 2;
}

// A journal is hot, to be rolled back by the next open, when it is not empty, its first byte is
// not zero (a committed journal kept in place has its header zeroed) and the database is not
// empty.
bool journalIsHot(QFile& journal, qint64 databaseSize) {
  char first = 0;
  return databaseSize > 0 && journal.size() > 0 && journal.read(&first, 1) == 1 && first != 0;
}

// The super-journal a rollback journal names at its end, read as SQLite reads it when it rolls
// back: a length below SQLite's longest path, a checksum of the name's bytes (as this system's
// char, as SQLite sums them) and the journal's magic last. Empty when it names none. Reads the
// last bytes of the journal only.
QByteArray superJournalNamed(const QString& journalPath) {
  QFile journal;
  if (BoundedInput::openRegularFile(journalPath, &journal) != BoundedInput::ReadStatus::Ok)
    return {};
  const qint64 size = journal.size();
  if (size < 16 || !journal.seek(size - 16)) return {};
  const QByteArray tail = journal.read(16);
  if (tail.size() != 16 || std::memcmp(tail.constData() + 8, kJournalMagic, 8) != 0) return {};
  const quint32 length = be32(tail.constData());
  quint32 sum = be32(tail.constData() + 4);
  if (length == 0 || length >= kMaxSuperJournalName || length > size - 16) return {};
  if (!journal.seek(size - 16 - length)) return {};
  const QByteArray name = journal.read(length);
  if (name.size() != static_cast<int>(length)) return {};
  for (const char c : name) sum -= static_cast<quint32>(static_cast<int>(c));
  if (sum != 0) return {};
  // SQLite takes the name as a C string.
  const qsizetype end = name.indexOf('\0');
  return end < 0 ? name : name.left(end);
}

// Whether SQLite counts the named file as there: it exists (through links) and, when it is a
// regular file, is not empty. Only looked at, never opened.
bool superJournalExists(const QByteArray& name) {
  struct stat st {};
  return ::stat(name.constData(), &st) == 0 && (!S_ISREG(st.st_mode) || st.st_size > 0);
}

// How many of the file's bytes SQLite reads: the pages within the database size it computes
// from the header (the page count there when the header vouches for it, else the file's length),
// or the whole file when it has no header SQLite would take.
qint64 readableLength(QFile& file) {
  const qint64 size = file.size();
  if (!file.seek(0)) return size;
  const QByteArray h = file.read(100);
  if (h.size() < 100 || !h.startsWith(QByteArrayLiteral("SQLite format 3\0"))) return size;
  const quint32 stored = qFromBigEndian<quint16>(h.constData() + 16);
  const qint64 pageSize = stored == 1 ? 65536 : stored;
  if (pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0) return size;
  const qint64 pagesInFile = (size + pageSize - 1) / pageSize;
  qint64 pages = be32(h.constData() + 28);
  if (pages == 0 || std::memcmp(h.constData() + 24, h.constData() + 92, 4) != 0)
    pages = pagesInFile;
  // More pages than the file holds: SQLite calls it damaged, so every byte counts.
  if (pages > pagesInFile) return size;
  return qMin(size, pages * pageSize);
}

// A private folder for one check, locked while the check runs: a start-up tells a folder that a
// killed check left from one still in use by its lock, which the system drops with the process.
class Scratch {
 public:
  Scratch() {
    for (int attempt = 0; attempt < 3 && !lock_; ++attempt) {
      auto dir =
          std::make_unique<QTemporaryDir>(QDir::tempPath() + "/" + kScratchPrefix + "XXXXXX");
      if (!dir->isValid()) return;
      auto lock = std::make_unique<FolderLock>(dir->path(), false);
      struct stat held {};
      struct stat named {};
      // A start-up's clean-up may have taken the folder between its making and its lock.
      if (lock->held() && ::fstat(lock->fd(), &held) == 0 &&
          ::lstat(QFile::encodeName(dir->path()).constData(), &named) == 0 &&
          held.st_ino == named.st_ino && held.st_dev == named.st_dev) {
        dir_ = std::move(dir);
        lock_ = std::move(lock);
      }
    }
  }
  ~Scratch() {
    // Removed while still locked, lock file and all: a clean-up that meets what is left only
    // removes it.
    dir_.reset();
    lock_.reset();
  }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;
  bool isValid() const { return lock_ != nullptr; }
  QString filePath(const QString& name) const { return dir_->filePath(name); }
  QString path() const { return dir_->path(); }

 private:
  std::unique_ptr<QTemporaryDir> dir_;
  std::unique_ptr<FolderLock> lock_;
};

// Why SQLite's own open fails on the companion at path, or passes it by, said as what it is; empty
// when nothing has that name or it is a regular file itself. SQLite opens a -journal or -wal
// without following a link.
QString notPlainFileReason(const QString& path) {
  if (!BoundedInput::entryExists(path)) return {};
  const QString reason = BoundedInput::notRegularReason(path);
  if (!reason.isEmpty() || !BoundedInput::isSymbolicLink(path)) return reason;
  return "is a link to " + QFileInfo(path).symLinkTarget() + ", not a regular file";
}

// Whether SQLite would look into the companion at all; a companion that is no regular file is
// never read.
bool worthChecking(const QString& path, const QString& suffix, qint64 databaseSize) {
  if (!BoundedInput::isRegularFile(path)) return false;
  QFile file;
  // One that exists but cannot be read may hold anything.
  if (BoundedInput::openRegularFile(path, &file) != BoundedInput::ReadStatus::Ok)
    return QFileInfo(path).size() > 0;
  if (suffix == "-journal") return journalIsHot(file, databaseSize);
  return walCommits(file);
}

// Copies a regular file, within what is left of the budget; the reason when it cannot.
QString copyWithin(const QString& from, const QString& to, qint64& budget) {
  QFile in;
  if (BoundedInput::openRegularFile(from, &in) != BoundedInput::ReadStatus::Ok)
    return from + " cannot be read";
  QFile out(to);
  if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return to + " cannot be written";
  std::vector<char>& buffer = chunkBuffer(0);
  for (;;) {
    const qint64 n = in.read(buffer.data(), qMin(kChunk, budget + 1));
    if (n <= 0) break;
    budget -= n;
    if (budget < 0) return QString::fromLatin1(kTooLarge);
    if (out.write(buffer.data(), n) != n) return to + " cannot be written";
  }
  if (in.error() != QFileDevice::NoError) return from + " cannot be read";
  return out.flush() ? QString() : to + " cannot be written";
}

// Lets SQLite open the copy as it opens any database: a hot journal is rolled back, a log is
// recovered, and on closing written into the file. The reason when it cannot.
QString letSqliteOpen(const QString& copy) {
  static std::atomic<int> serial{0};
  const QString name = "ZorDataCompanions" + QString::number(serial++);
  QString why;
  // However deep the temporary folder lies.
  const SqliteShortName shortName(copy);
  if (!shortName.fault().isEmpty()) return "its private copy " + shortName.fault();
  {
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", name);
    db.setDatabaseName(shortName.uri());
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI"));
    if (!db.open()) {
      why = "SQLite cannot open it: " + db.lastError().text();
    } else {
      QSqlQuery q(db);
      if (!q.exec("SELECT count(*) FROM sqlite_master") || !q.next())
        why = "SQLite cannot read it: " + q.lastError().text();
      q.finish();
    }
    db.close();
  }
  QSqlDatabase::removeDatabase(name);
  if (why.isEmpty()) {
    for (const char* suffix : {"-journal", "-wal"})
      if (QFileInfo(copy + suffix).size() > 0)
        return QStringLiteral("SQLite left the change unfinished");
  }
  return why;
}

// True when SQLite reads the same from the two regular files: the same readable length and the
// same bytes within it (a file longer than its header says reads as its pages alone). The reason
// in *why when one cannot be read.
bool sameContent(const QString& a, const QString& b, QString* why) {
  QFile fa;
  QFile fb;
  if (BoundedInput::openRegularFile(a, &fa) != BoundedInput::ReadStatus::Ok ||
      BoundedInput::openRegularFile(b, &fb) != BoundedInput::ReadStatus::Ok) {
    *why = a + " cannot be read";
    return false;
  }
  const qint64 length = readableLength(fa);
  if (length != readableLength(fb) || !fa.seek(0) || !fb.seek(0)) return false;
  std::vector<char>& x = chunkBuffer(0);
  std::vector<char>& y = chunkBuffer(1);
  for (qint64 left = length; left > 0;) {
    const qint64 n = fa.read(x.data(), qMin(kChunk, left));
    if (n <= 0 || fb.read(y.data(), n) != n || std::memcmp(x.data(), y.data(), std::size_t(n)) != 0)
      return false;
    left -= n;
  }
  return true;
}
}  // namespace

QStringList SqliteCompanions::suffixes() { return {"-journal", "-wal", "-shm"}; }

QString SqliteCompanions::companionPath(const QString& database, const QString& suffix) {
  const QFileInfo info(database);
  return (info.isSymLink() ? info.canonicalFilePath() : database) + suffix;
}

SqliteCompanions::Pending SqliteCompanions::pendingChanges(const QString& database) {
  const qint64 size = QFileInfo(database).size();
  // A companion on which SQLite's own open fails, or which it passes by where it could not be
  // read, named with what it is.
  const auto refused = [](const QString& path, const QString& reason) {
    return Pending{QString(), "cannot be read, as " + path + " " + reason};
  };
  const QStringList changing = {QStringLiteral("-journal"), QStringLiteral("-wal")};
  for (const QString& suffix : changing) {
    const QString path = companionPath(database, suffix);
    const QString notRegular = notPlainFileReason(path);
    if (!notRegular.isEmpty()) return refused(path, notRegular);
  }
  const QString wal = companionPath(database, "-wal");
  if (sqliteOpensLog(database, wal)) {
    // SQLite maps the log's index before it reads the log's header.
    const QString shm = companionPath(database, "-shm");
    const QString notRegular = notPlainFileReason(shm);
    if (!notRegular.isEmpty()) return refused(shm, notRegular);
    const QString version = logVersionFault(wal);
    if (!version.isEmpty()) return refused(wal, version);
  }
  QStringList applied;
  for (const QString& suffix : changing)
    if (worthChecking(companionPath(database, suffix), suffix, size)) applied << suffix;
  if (applied.isEmpty()) return {};
  // Told of the companion whose changes SQLite would apply.
  const auto held = [&](const QString& suffix) {
    const QString companion = companionPath(database, suffix);
    if (suffix == "-journal")
      return Pending{companion, "cannot be read yet, as " + companion +
                                    " holds a change that was broken off and is not yet undone"};
    return Pending{companion,
                   "cannot be read yet, as " + companion + " holds changes not yet merged into it"};
  };
  // Not known to hold changes: told as a fault of the file, with no companion named.
  const auto unchecked = [&](const QString& suffix, const QString& why) {
    return Pending{QString(), "cannot be read yet, as " + companionPath(database, suffix) +
                                  " may hold changes not yet merged into it, and it cannot be "
                                  "checked: " +
                                  why};
  };
  qint64 total = size;
  for (const QString& suffix : applied) total += QFileInfo(companionPath(database, suffix)).size();
  if (total > kMaxCheckedBytes) return unchecked(applied.first(), QString::fromLatin1(kTooLarge));
  // A private folder: the copy and what SQLite makes beside it are nobody else's.
  const Scratch scratch;
  if (!scratch.isValid())
    return unchecked(applied.first(), "no private folder can be made for a copy");
  const QString copy = scratch.filePath(QFileInfo(database).fileName());
  qint64 budget = kMaxCheckedBytes;
  QString why = copyWithin(database, copy, budget);
  if (!why.isEmpty()) return unchecked(applied.first(), why);
  // SQLite rolls a journal back before it looks for a log: each companion is put beside the copy
  // in that order and SQLite opens it, and the first whose turn changes what SQLite reads holds
  // the change. A journal SQLite discards as holding nothing to undo leaves the -wal to be named.
  for (const QString& suffix : applied) {
    why = copyWithin(companionPath(database, suffix), copy + suffix, budget);
    if (!why.isEmpty()) return unchecked(suffix, why);
    if (suffix == applied.first() && afterCopyHook()) afterCopyHook()(scratch.path());
    // A journal that names a super-journal is answered here, from the private copy, as SQLite
    // answers it, so that SQLite never opens, reads or deletes a file outside the copy's folder:
    // while the super-journal exists the change was broken off; once it is gone the change
    // counts as made and the journal as spent.
    if (suffix == "-journal") {
      const QByteArray super = superJournalNamed(copy + suffix);
      if (!super.isEmpty()) {
        if (superJournalExists(super)) return held(suffix);
        if (!QFile::remove(copy + suffix))
          return unchecked(suffix, copy + suffix + " cannot be removed");
        continue;
      }
    }
    why = letSqliteOpen(copy);
    if (!why.isEmpty()) return unchecked(suffix, why);
    if (!sameContent(database, copy, &why))
      return why.isEmpty() ? held(suffix) : unchecked(suffix, why);
  }
  return {};
}

void SqliteCompanions::removeLeftCopies() {
  const QByteArray temp = QFile::encodeName(QDir::tempPath());
  DIR* dir = ::opendir(temp.constData());
  if (!dir) return;
  const int dirFd = ::dirfd(dir);
  const uid_t me = ::geteuid();
  const std::size_t prefixLength = std::strlen(kScratchPrefix);
  while (const dirent* entry = ::readdir(dir)) {
    if (std::strncmp(entry->d_name, kScratchPrefix, prefixLength) != 0) continue;
    // Never through a link, only the user's own folders (nothing is made in anyone else's), and
    // never one a check still holds.
    struct stat seen {};
    if (::fstatat(dirFd, entry->d_name, &seen, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISDIR(seen.st_mode) || seen.st_uid != me)
      continue;
    const FolderLock lock(dirFd, entry->d_name);
    struct stat st {};
    if (!lock.held() || ::fstat(lock.fd(), &st) != 0 || st.st_uid != me) continue;
    // A check leaves plain files alone, its lock file among them (removed while still held):
    // anything else keeps the folder.
    const int listed = ::dup(lock.fd());
    DIR* inner = listed >= 0 ? ::fdopendir(listed) : nullptr;
    if (!inner && listed >= 0) ::close(listed);
    if (inner) {
      while (const dirent* item = ::readdir(inner)) {
        const bool dots =
            std::strcmp(item->d_name, ".") == 0 || std::strcmp(item->d_name, "..") == 0;
        struct stat is {};
        if (!dots && ::fstatat(lock.fd(), item->d_name, &is, AT_SYMLINK_NOFOLLOW) == 0 &&
            !S_ISDIR(is.st_mode))
          ::unlinkat(lock.fd(), item->d_name, 0);
      }
      ::closedir(inner);
    }
    ::unlinkat(dirFd, entry->d_name, AT_REMOVEDIR);
  }
  ::closedir(dir);
}

void SqliteCompanions::setAfterCopyHook(std::function<void(const QString& folder)> hook) {
  afterCopyHook() = std::move(hook);
}
