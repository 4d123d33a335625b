#include "database/SqliteCompanions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtEndian>
#include <atomic>

#include "common/BoundedInput.h"

namespace {
constexpr quint32 kWalMagic = 0x377f0682u;
constexpr quint32 kWalVersion = 3007000u;
constexpr int kWalHeader = 32;
constexpr int kFrameHeader = 24;
constexpr qint64 kChunk = qint64(1) << 20;
const char* const kTooLarge = "with the database it holds more than 2 GiB";

quint32 be32(const char* p) { return qFromBigEndian<quint32>(p); }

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

// False when SQLite's recovery of the log finds no frame in it, so that it applies nothing: a
// log no longer than its header, one whose magic, page size or header checksum is not its own,
// or whose first frame does not carry the header's salts and a checksum that follows on from the
// header's. Reads the header and the first frame only.
bool walMayHoldFrames(QFile& log) {
  const QByteArray head = log.read(kWalHeader + kFrameHeader);
  if (head.size() < kWalHeader + kFrameHeader) return false;
  const char* h = head.constData();
  const quint32 magic = be32(h);
  const quint32 pageSize = be32(h + 8);
  if ((magic & ~1u) != kWalMagic || pageSize < 512 || pageSize > 65536 ||
      (pageSize & (pageSize - 1)) != 0)
    return false;
  const bool bigEndianWords = (magic & 1u) != 0;
  quint32 s0 = 0;
  quint32 s1 = 0;
  walChecksum(bigEndianWords, h, 24, s0, s1);
  if (s0 != be32(h + 24) || s1 != be32(h + 28)) return false;
  // A version SQLite does not know makes its open fail: not for this reading to settle.
  if (be32(h + 4) != kWalVersion) return true;
  const char* frame = h + kWalHeader;
  if (be32(frame) == 0 || be32(frame + 8) != be32(h + 16) || be32(frame + 12) != be32(h + 20))
    return false;
  const QByteArray page = log.read(pageSize);
  if (page.size() < static_cast<int>(pageSize)) return false;
  walChecksum(bigEndianWords, frame, 8, s0, s1);
  walChecksum(bigEndianWords, page.constData(), page.size(), s0, s1);
  return s0 == be32(frame + 16) && s1 == be32(frame + 20);
}

// A journal is hot, to be rolled back by the next open, when it is not empty, its first byte is
// not zero (a committed journal kept in place has its header zeroed) and the database is not
// empty.
bool journalIsHot(QFile& journal, qint64 databaseSize) {
  char first = 0;
  return databaseSize > 0 && journal.size() > 0 && journal.read(&first, 1) == 1 && first != 0;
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
  return walMayHoldFrames(file);
}

// Copies a regular file, within what is left of the budget; the reason when it cannot.
QString copyWithin(const QString& from, const QString& to, qint64& budget) {
  QFile in;
  if (BoundedInput::openRegularFile(from, &in) != BoundedInput::ReadStatus::Ok)
    return from + " cannot be read";
  QFile out(to);
  if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return to + " cannot be written";
  for (;;) {
    const QByteArray chunk = in.read(qMin(kChunk, budget + 1));
    if (chunk.isEmpty()) break;
    budget -= chunk.size();
    if (budget < 0) return QString::fromLatin1(kTooLarge);
    if (out.write(chunk) != chunk.size()) return to + " cannot be written";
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
  {
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", name);
    db.setDatabaseName(copy);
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

// True when the two regular files hold the same bytes; the reason in *why when one cannot be
// read.
bool sameBytes(const QString& a, const QString& b, QString* why) {
  QFile fa;
  QFile fb;
  if (BoundedInput::openRegularFile(a, &fa) != BoundedInput::ReadStatus::Ok ||
      BoundedInput::openRegularFile(b, &fb) != BoundedInput::ReadStatus::Ok) {
    *why = a + " cannot be read";
    return false;
  }
  if (fa.size() != fb.size()) return false;
  for (qint64 left = fa.size(); left > 0;) {
    const QByteArray x = fa.read(qMin(kChunk, left));
    if (x.isEmpty() || fb.read(x.size()) != x) return false;
    left -= x.size();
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
  QStringList applied;
  for (const QString& suffix : {QStringLiteral("-journal"), QStringLiteral("-wal")}) {
    const QString path = companionPath(database, suffix);
    if (worthChecking(path, suffix, size)) applied << suffix;
  }
  if (applied.isEmpty()) return {};
  const QString first = companionPath(database, applied.first());
  const auto held = [&] {
    if (applied.first() == "-journal")
      return "cannot be read yet, as " + first +
             " holds a change that was broken off and is not yet undone";
    return "cannot be read yet, as " + first + " holds changes not yet merged into it";
  };
  // Not known to hold changes: told as a fault of the file, with no companion named.
  const auto unchecked = [&](const QString& why) {
    return Pending{QString(), "cannot be read yet, as " + first +
                                  " may hold changes not yet merged into it, and it cannot be "
                                  "checked: " +
                                  why};
  };
  qint64 total = size;
  for (const QString& suffix : applied) total += QFileInfo(companionPath(database, suffix)).size();
  if (total > kMaxCheckedBytes) return unchecked(QString::fromLatin1(kTooLarge));
  // A private folder: the copy and what SQLite makes beside it are nobody else's.
  QTemporaryDir scratch(QDir::tempPath() + "/divevazud-check-XXXXXX");
  if (!scratch.isValid()) return unchecked("no private folder can be made for a copy");
  const QString copy = scratch.filePath(QFileInfo(database).fileName());
  qint64 budget = kMaxCheckedBytes;
  QString why = copyWithin(database, copy, budget);
  for (const QString& suffix : applied)
    if (why.isEmpty()) why = copyWithin(companionPath(database, suffix), copy + suffix, budget);
  if (why.isEmpty()) why = letSqliteOpen(copy);
  if (!why.isEmpty()) return unchecked(why);
  if (sameBytes(database, copy, &why)) return {};
  if (!why.isEmpty()) return unchecked(why);
  return {first, held()};
}
