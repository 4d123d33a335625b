#include "atlasmove/SupportMoveRecord.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QPair>
#include <QRegularExpression>
#include <QSet>
#include <cerrno>
#include <limits>

#include "atlasmove/MoveSteps.h"
#include "atlasmove/SupportPlaces.h"
#include "common/BoundedInput.h"
#include "common/FileTools.h"
#include "common/RuntimeException.h"
#include "database/SqliteCompanions.h"
#include "platform/SpecialFolders.h"

namespace {
// A record names a group of a database, its companions and an image folder; far more is no
// record of this viewer's.
constexpr int kMaxEntries = 64;
constexpr qint64 kMaxRecordBytes = 64 * 1024;
// The fourth form: the tree it was written in, each source relative to the folders of that tree,
// each item's identity with its content, and a check line. Ones of the third and second forms,
// which an earlier viewer may have left, name sources by their whole paths, and the second has no
// content; the first cannot be used.
const QByteArray kFirstLine = "divevazud move record 4";
const QByteArray kThirdForm = "divevazud move record 3";
const QByteArray kSecondForm = "divevazud move record 2";

using MoveSteps::bytesOf;

QByteArray field(const QString& text) {
  return text.isEmpty() ? QByteArray("-") : bytesOf(text).toHex();
}

QByteArray identityField(const SupportMoveRecord::Identity& id) {
  if (!id.known()) return "-";
  const auto known = [](qint64 n) { return n < 0 ? QByteArray("-") : QByteArray::number(n); };
  return QByteArray::number(id.device) + ':' + QByteArray::number(id.inode) + ':' +
         QByteArray::number(id.kind, 8) + ':' + known(id.size) + ':' + known(id.modified) + ':' +
         (id.content.isEmpty() ? QByteArray("-") : id.content);
}

// The support folder as it is on disk: a record read in another folder was written in another
// tree (a copy of the home, or one moved).
QString treeOf(const QString& folder) {
  const QString canonical = QFileInfo(folder).canonicalFilePath();
  return canonical.isEmpty() ? folder : canonical;
}

// The folders the viewer runs in, by the letter a source relative to one is written with: the
// support folder, the folder holding the application, the home.
QList<QPair<char, QString>> basesIn(const QString& folder) {
  return {{'s', folder}, {'a', SupportPlaces::appFolder()}, {'h', SpecialFolders::home()}};
}

// Where a source came from: relative to the innermost of those folders that holds it, else its
// whole path ("o"), or its whole path left alone ("f").
QByteArray sourceField(const SupportMoveRecord::Entry& e, const QString& folder) {
  if (e.source.isEmpty()) return "-";
  if (e.sourceAlone) return "f:" + field(e.source);
  // The item itself is never a link; the folder holding it is taken as it is on disk.
  const QFileInfo source(e.source);
  char letter = 'o';
  QString best;
  for (const auto& [base, path] : basesIn(folder)) {
    if (path.isEmpty()) continue;
    const std::optional<QString> within = SupportPlaces::pathWithin(path, source.path());
    if (!within) continue;
    const QString relative =
        within->isEmpty() ? source.fileName() : *within + "/" + source.fileName();
    if (letter == 'o' || relative.size() < best.size()) {
      letter = base;
      best = relative;
    }
  }
  return letter == 'o' ? "o:" + field(e.source) : QByteArray(1, letter) + ':' + field(best);
}

QByteArray checkOf(const QByteArray& text) {
  return QCryptographicHash::hash(text, QCryptographicHash::Sha256).toHex();
}

const char* phaseWord(SupportMoveRecord::Phase phase) {
  switch (phase) {
    case SupportMoveRecord::Phase::BringingIn:
      return "bringing-in";
    case SupportMoveRecord::Phase::Placing:
      return "placing";
    case SupportMoveRecord::Phase::Undoing:
      return "undoing";
  }
  return "";
}

// One field of a record line as text; false for what no record of this viewer holds.
bool readField(const QByteArray& bytes, QString& out) {
  if (bytes == "-") {
    out.clear();
    return true;
  }
  static const QByteArray kHex = "0123456789abcdef";
  for (char c : bytes)
    if (!kHex.contains(c)) return false;
  const QByteArray raw = QByteArray::fromHex(bytes);
  if (raw.isEmpty() || raw.contains('\0')) return false;
  out = QFile::decodeName(raw);
  return true;
}

bool readNumber(const QByteArray& bytes, int base, quint64& out) {
  if (bytes.isEmpty() || bytes.size() > 20 || bytes.startsWith('+') || bytes.startsWith('-'))
    return false;
  bool ok = false;
  out = bytes.toULongLong(&ok, base);
  return ok;
}

// Only the kinds of item a move makes: a file, a folder or a link; with the content (form 3) or
// without (form 2).
bool readIdentity(const QByteArray& bytes, SupportMoveRecord::Identity& id, bool withContent) {
  if (bytes == "-") return true;
  const QList<QByteArray> parts = bytes.split(':');
  quint64 kind = 0;
  if (parts.size() != (withContent ? 6 : 5) || !readNumber(parts[0], 10, id.device) ||
      !readNumber(parts[1], 10, id.inode) || !readNumber(parts[2], 8, kind) ||
      (kind != S_IFREG && kind != S_IFDIR && kind != S_IFLNK))
    return false;
  id.kind = static_cast<quint32>(kind);
  // A size or time still to be known is "-".
  const auto known = [](const QByteArray& field, qint64& out) {
    quint64 n = 0;
    if (field == "-") return true;
    if (!readNumber(field, 10, n) || n > quint64(std::numeric_limits<qint64>::max())) return false;
    out = static_cast<qint64>(n);
    return true;
  };
  if (!known(parts[3], id.size) || !known(parts[4], id.modified)) return false;
  if (!withContent || parts[5] == "-") return true;
  // A kind letter and a digest, as ItemIdentity::contentOf gives them.
  static const QRegularExpression kContent(QStringLiteral("^[fdl][0-9a-f]{64}$"));
  if (!kContent.match(QString::fromLatin1(parts[5])).hasMatch()) return false;
  id.content = parts[5];
  return true;
}

// A single plain name of an entry of the folder.
bool plainName(const QString& name) {
  return !name.isEmpty() && !name.contains('/') && name != "." && name != "..";
}

const QSet<QString>& groupNames() {
  static const QSet<QString> names = [] {
    const QString database = QString::fromLatin1(SupportPlaces::kDatabaseName);
    QSet<QString> set{database, QString::fromLatin1(SupportPlaces::kImagesName)};
    for (const QString& suffix : SqliteCompanions::suffixes()) set.insert(database + suffix);
    return set;
  }();
  return names;
}

// An absolute path with no empty, "." or ".." part, ending in the name the move gave the item
// (in any letter case; the image folder is located under any name).
bool cleanSource(const QString& source, const QString& name) {
  if (!source.startsWith('/')) return false;
  const QStringList parts = source.mid(1).split('/');
  for (const QString& part : parts)
    if (!plainName(part)) return false;
  return name == QString::fromLatin1(SupportPlaces::kImagesName) ||
         parts.constLast().compare(name, Qt::CaseInsensitive) == 0;
}

// The hidden name a move gives an item of that name in that role, a number from 2 after it when
// that was taken.
bool workingNameOf(const QString& hidden, const QString& name, const QString& role) {
  const SupportMoveRecord::WorkingName w = SupportMoveRecord::workingName(hidden);
  if (w.item != name || w.role != role) return false;
  if (w.number.isEmpty()) return true;
  bool ok = false;
  const int n = w.number.toInt(&ok);
  return ok && n >= 2 && n < 10000 && w.number == QString::number(n);
}

// How a record is read: its form, the folder it lies in, and whether it was written in another
// tree than the one the viewer runs in now.
struct Reading {
  bool withContent = true;
  bool relative = true;  // sources relative to the folders of the tree (the fourth form)
  QString folder;
  bool otherTree = false;
};

// A source as a record of the fourth form names it, mapped onto the folders the viewer runs in
// now; false for what no record of this viewer holds.
bool readSource(const QByteArray& bytes, const Reading& r, SupportMoveRecord::Entry& e) {
  if (bytes == "-") return true;
  if (bytes.size() < 3 || bytes[1] != ':') return false;
  const char letter = bytes[0];
  QString path;
  if (!readField(bytes.mid(2), path) || path.isEmpty()) return false;
  if (letter == 'o' || letter == 'f') {
    e.source = path;
    // A place outside the folders of another tree may be another disk altogether.
    e.sourceAlone = letter == 'f' || r.otherTree;
    return true;
  }
  for (const QString& part : path.split('/'))
    if (!plainName(part)) return false;
  for (const auto& [base, folder] : basesIn(r.folder))
    if (base == letter) {
      if (folder.isEmpty()) return false;
      e.source = folder + "/" + path;
      return true;
    }
  return false;
}

QString readEntry(const QList<QByteArray>& parts, SupportMoveRecord::Entry& e, const Reading& r) {
  if (parts.size() != 9 || parts[0] != "item" || (parts[1] != "0" && parts[1] != "1") ||
      !readField(parts[2], e.name) ||
      !(r.relative ? readSource(parts[3], r, e) : readField(parts[3], e.source)) ||
      !readField(parts[4], e.staging) || !readField(parts[5], e.old) ||
      !readIdentity(parts[6], e.brought, r.withContent) ||
      !readIdentity(parts[7], e.replaced, r.withContent))
    return QStringLiteral("holds an item line no move writes");
  e.copied = parts[1] == "1";
  if (parts[8] != "-") {
    static const QRegularExpression kDigest(QStringLiteral("^[0-9a-f]{64}$"));
    if (!kDigest.match(QString::fromLatin1(parts[8])).hasMatch())
      return QStringLiteral("holds an item line no move writes");
    e.sourceSum = parts[8];
  }
  if (!SupportMoveRecord::isItemName(e.name))
    return "names an item " + e.name + " that no move brings";
  if (!workingNameOf(e.staging, e.name, QStringLiteral("incoming")) ||
      !workingNameOf(e.old, e.name, QStringLiteral("old")))
    return "gives " + e.name + " a hidden name no move gives";
  if (!e.source.isEmpty() && !cleanSource(e.source, e.name))
    return "names " + e.source + " as where " + e.name + " came from";
  if (e.source.isEmpty() && (e.copied || e.brought.known()))
    return "names a copy of " + e.name + " without a source";
  return {};
}
}  // namespace

bool SupportMoveRecord::isItemName(const QString& name) { return groupNames().contains(name); }

qsizetype SupportMoveRecord::databaseOf(const Record& record, qsizetype i) {
  const QString database = QString::fromLatin1(SupportPlaces::kDatabaseName);
  const QString& name = record.entries[i].name;
  if (name == database || !name.startsWith(database)) return -1;
  for (qsizetype d = 0; d < record.entries.size(); ++d)
    if (record.entries[d].name == database) return d;
  return -1;
}

SupportMoveRecord::WorkingName SupportMoveRecord::workingName(const QString& entryName) {
  static const QRegularExpression kWorking(
      QStringLiteral("^\\.(.+)\\.(incoming|old|discard)(?:\\.(\\d+))?$"));
  const QRegularExpressionMatch m = kWorking.match(entryName);
  if (!m.hasMatch()) return {};
  return {m.captured(1), m.captured(2), m.captured(3)};
}

QString SupportMoveRecord::hiddenName(const QString& base, int n) {
  return n == 1 ? base : base + "." + QString::number(n);
}

bool SupportMoveRecord::exists(const QString& folder) {
  return BoundedInput::entryExists(folder + "/" + kName);
}

void SupportMoveRecord::write(const QString& folder, const Record& record) {
  const QString path = folder + "/" + kName;
  const QString fresh = path + ".new";
  const auto failed = [&](int error) {
    throw IOException("Writing " + path + " failed: " + FileTools::ErrorText(error), error);
  };
  if (const int error = MoveSteps::before("write " + path)) failed(error);
  QByteArray text = kFirstLine + "\nphase " + phaseWord(record.phase) + "\naside " +
                    field(record.aside) + "\ntree " + field(treeOf(folder)) + "\n";
  for (const Entry& e : record.entries)
    text += QByteArray("item ") + (e.copied ? "1 " : "0 ") + field(e.name) + " " +
            sourceField(e, folder) + " " + field(e.staging) + " " + field(e.old) + " " +
            identityField(e.brought) + " " + identityField(e.replaced) + " " +
            (e.sourceSum.isEmpty() ? QByteArray("-") : e.sourceSum) + "\n";
  // A damaged record is refused rather than acted on.
  text += "check " + checkOf(text) + "\n";
  // What a write cut off left under the fresh name is this viewer's own and incomplete.
  ::unlink(bytesOf(fresh).constData());
  const int fd = ::open(bytesOf(fresh).constData(),
                        O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) failed(errno);
  qsizetype done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.constData() + done, static_cast<size_t>(text.size() - done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      const int error = n < 0 ? errno : EIO;
      ::close(fd);
      ::unlink(bytesOf(fresh).constData());
      failed(error);
    }
    done += n;
  }
  // On disk before any item moves by it.
  const int synced = ::fsync(fd) == 0 ? 0 : errno;
  ::close(fd);
  if (synced == 0 && ::rename(bytesOf(fresh).constData(), bytesOf(path).constData()) == 0) return;
  const int error = synced != 0 ? synced : errno;
  ::unlink(bytesOf(fresh).constData());
  failed(error);
}

QString SupportMoveRecord::read(const QString& folder, Record& record) {
  const QString path = folder + "/" + kName;
  if (BoundedInput::isSymbolicLink(path)) return path + " is a link";
  QByteArray bytes;
  switch (BoundedInput::readRegularFile(path, kMaxRecordBytes, &bytes)) {
    case BoundedInput::ReadStatus::Ok:
      break;
    case BoundedInput::ReadStatus::NotRegular:
      return path + " is not a regular file";
    case BoundedInput::ReadStatus::TooLarge:
      return path + " is too large to be a record of a move";
    default:
      return path + " cannot be read";
  }
  const QString unknown = path + " is no record of a move this viewer knows";
  Reading reading;
  reading.folder = folder;
  reading.relative = bytes.startsWith(kFirstLine + "\n");
  reading.withContent = reading.relative || bytes.startsWith(kThirdForm + "\n");
  if (!reading.withContent && !bytes.startsWith(kSecondForm + "\n")) return unknown;
  // The check line covers every byte before it.
  const qsizetype check = bytes.lastIndexOf("check ", bytes.size() - 2);
  if (check <= 0 || !bytes.endsWith('\n') || bytes.at(check - 1) != '\n' ||
      bytes.mid(check + 6, bytes.size() - check - 7) != checkOf(bytes.left(check)))
    return path + " is damaged: its check does not match what it says";
  const QList<QByteArray> lines = bytes.left(check - 1).split('\n');
  if (lines.size() < 4) return unknown;
  if (lines[1] == "phase bringing-in")
    record.phase = SupportMoveRecord::Phase::BringingIn;
  else if (lines[1] == "phase placing")
    record.phase = SupportMoveRecord::Phase::Placing;
  else if (lines[1] == "phase undoing")
    record.phase = SupportMoveRecord::Phase::Undoing;
  else
    return unknown;
  const QList<QByteArray> aside = lines[2].split(' ');
  if (aside.size() != 2 || aside[0] != "aside" || !readField(aside[1], record.aside))
    return unknown;
  if (!record.aside.isEmpty() &&
      (!plainName(record.aside) ||
       !record.aside.startsWith(QString::fromLatin1(SupportPlaces::kReplacedAtlasPrefix))))
    return path + " names " + record.aside + " as where replaced items go";
  qsizetype first = 3;
  if (reading.relative) {
    const QList<QByteArray> tree = lines[3].split(' ');
    QString written;
    if (tree.size() != 2 || tree[0] != "tree" || !readField(tree[1], written) ||
        !written.startsWith('/'))
      return unknown;
    reading.otherTree = written != treeOf(folder);
    first = 4;
  }
  QSet<QString> names;
  for (qsizetype i = first; i < lines.size(); ++i) {
    if (record.entries.size() >= kMaxEntries) return unknown;
    Entry e;
    const QString why = readEntry(lines[i].split(' '), e, reading);
    if (!why.isEmpty()) return path + " " + why;
    if (names.contains(e.name)) return path + " names " + e.name + " twice";
    if (record.phase != Phase::BringingIn && !e.source.isEmpty() && !e.brought.known())
      return path + " says all had arrived, but not what " + e.name + " was";
    names.insert(e.name);
    record.entries.append(e);
  }
  if (record.entries.isEmpty()) return unknown;
  return {};
}

int SupportMoveRecord::remove(const QString& folder) {
  const QString path = folder + "/" + kName;
  if (const int error = MoveSteps::before("remove " + path)) return error;
  return ::unlink(bytesOf(path).constData()) == 0 || errno == ENOENT ? 0 : errno;
}
