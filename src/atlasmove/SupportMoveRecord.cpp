#include "atlasmove/SupportMoveRecord.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QPair>
#include <QRegularExpression>
#include <QSet>
#include <cerrno>
#include <limits>

#include "atlasmove/MoveSteps.h"
#include "atlasmove/ProvenRemoval.h"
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
// The sixth form: the folders it was written in, each source relative to one of them, each
// item's identity with both its times, its content and, for a folder, its entries below it, and a
// check line. Ones of the fifth form lack an item's time of change, which a file's proof by its
// identity needs; ones of the fourth form name only the support folder they were written in;
// those of the third and second forms name sources by their whole paths, and the second has no
// content. A folder's or a link's content in a record before the fifth form is its shape alone,
// which proves nothing. The first form cannot be used.
const QByteArray kFirstLine = "divevazud move record 6";
const QByteArray kFifthForm = "divevazud move record 5";
const QByteArray kFourthForm = "divevazud move record 4";
const QByteArray kThirdForm = "divevazud move record 3";
const QByteArray kSecondForm = "divevazud move record 2";

using MoveSteps::bytesOf;

QByteArray field(const QString& text) {
  return text.isEmpty() ? QByteArray("-") : bytesOf(text).toHex();
}

QByteArray identityField(const SupportMoveRecord::Identity& id) {
  if (!id.known()) return "-";
  const auto known = [](qint64 n) { return n < 0 ? QByteArray("-") : QByteArray::number(n); };
  const auto digest = [](const QByteArray& d) { return d.isEmpty() ? QByteArray("-") : d; };
  return QByteArray::number(id.device) + ':' + QByteArray::number(id.inode) + ':' +
         QByteArray::number(id.kind, 8) + ':' + known(id.size) + ':' + known(id.modified) + ':' +
         known(id.changed) + ':' + digest(id.content) + ':' + digest(id.below);
}

// A folder as it is on disk (links resolved); as given when it cannot be resolved.
QString onDisk(const QString& folder) {
  if (folder.isEmpty()) return folder;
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

using MoveSteps::checkOf;

const char* phaseWord(SupportMoveRecord::Phase phase) {
  switch (phase) {
    case SupportMoveRecord::Phase::BringingIn:
      return "bringing-in";
    case SupportMoveRecord::Phase::Placing:
      return "placing";
    case SupportMoveRecord::Phase::Undoing:
      return "undoing";
    case SupportMoveRecord::Phase::Removing:
      return "removing";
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

// Only the kinds of item a move makes: a file, a folder or a link; of the form's fields (five in
// the second form, six in the third and fourth, with the content, seven in the fifth, with a
// folder's entries below it, eight in the sixth, with the time of change).
bool readIdentity(const QByteArray& bytes, SupportMoveRecord::Identity& id, int form) {
  if (bytes == "-") return true;
  const QList<QByteArray> parts = bytes.split(':');
  const qsizetype fields = form >= 6 ? 8 : form >= 5 ? 7 : form >= 3 ? 6 : 5;
  quint64 kind = 0;
  if (parts.size() != fields || !readNumber(parts[0], 10, id.device) ||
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
  if (fields < 6) return true;
  qsizetype next = 5;
  if (form >= 6 && !known(parts[next++], id.changed)) return false;
  // A kind letter and a digest, as ItemIdentity::contentOf gives them.
  static const QRegularExpression kContent(QStringLiteral("^[fdl][0-9a-f]{64}$"));
  static const QRegularExpression kBelow(QStringLiteral("^[0-9a-f]{64}$"));
  const QByteArray& content = parts[next++];
  if (content != "-") {
    if (!kContent.match(QString::fromLatin1(content)).hasMatch()) return false;
    // A file's bytes were told then as now; anything else's shape alone proves nothing.
    if (form >= 5 || content.startsWith('f')) id.content = content;
  }
  if (next >= fields || parts[next] == "-") return true;
  if (!kBelow.match(QString::fromLatin1(parts[next])).hasMatch()) return false;
  id.below = parts[next];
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

// How a record is read: its form, the folder it lies in, and the folders it was written in and
// those the viewer runs in now, by letter (a folder written empty: not known).
struct Reading {
  int form = 6;
  QString folder;
  QList<QPair<char, QString>> written;
  QList<QPair<char, QString>> now;
};

QString folderOf(const QList<QPair<char, QString>>& bases, char letter) {
  for (const auto& [base, folder] : bases)
    if (base == letter) return folder;
  return {};
}

// A source of the record, with where it lies in the folders the viewer runs in now when that is
// another place: rel below the folder of letter, or a whole path ('o'; 'f': left alone).
bool placeSource(char letter, const QString& path, const Reading& r, SupportMoveRecord::Entry& e) {
  if (letter == 'o' || letter == 'f') {
    e.source = path;
    e.sourceAlone = letter == 'f';
    // An earlier form names no folders: beside the application, where a delivery lies, is the
    // one place its items may have gone with the application folder.
    if (r.form < 4) {
      const QString beside = folderOf(r.now, 'a') + "/" + QFileInfo(path).fileName();
      if (onDisk(QFileInfo(path).path()) != onDisk(folderOf(r.now, 'a'))) e.sourceNow = beside;
    }
    return true;
  }
  for (const QString& part : path.split('/'))
    if (!plainName(part)) return false;
  const QString now = folderOf(r.now, letter);
  if (now.isEmpty()) return false;
  const QString written = folderOf(r.written, letter);
  e.source = (written.isEmpty() ? now : written) + "/" + path;
  if (written.isEmpty() || onDisk(now) != written) e.sourceNow = now + "/" + path;
  return true;
}

// A source as a record names it; false for what no record of this viewer holds.
bool readSource(const QByteArray& bytes, const Reading& r, SupportMoveRecord::Entry& e) {
  if (bytes == "-") return true;
  if (r.form < 4) {
    QString path;
    return readField(bytes, path) && (path.isEmpty() || placeSource('o', path, r, e));
  }
  if (bytes.size() < 3 || bytes[1] != ':') return false;
  QString path;
  if (!readField(bytes.mid(2), path) || path.isEmpty()) return false;
  return placeSource(bytes[0], path, r, e);
}

QString readEntry(const QList<QByteArray>& parts, SupportMoveRecord::Entry& e, const Reading& r) {
  if (parts.size() != 9 || parts[0] != "item" || (parts[1] != "0" && parts[1] != "1") ||
      !readField(parts[2], e.name) || !readSource(parts[3], r, e) ||
      !readField(parts[4], e.staging) || !readField(parts[5], e.old) ||
      !readIdentity(parts[6], e.brought, r.form) || !readIdentity(parts[7], e.replaced, r.form))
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
                    field(record.aside) + "\nplaces";
  for (const auto& [letter, base] : basesIn(folder)) text += " " + field(onDisk(base));
  text += "\n";
  for (const Entry& e : record.entries)
    text += QByteArray("item ") + (e.copied ? "1 " : "0 ") + field(e.name) + " " +
            sourceField(e, folder) + " " + field(e.staging) + " " + field(e.old) + " " +
            identityField(e.brought) + " " + identityField(e.replaced) + " " +
            (e.sourceSum.isEmpty() ? QByteArray("-") : e.sourceSum) + "\n";
  // A damaged record is refused rather than acted on.
  text += "check " + checkOf(text) + "\n";
  // What a write cut off left under the fresh name is this viewer's own and incomplete.
  removeCutOff(folder);
  if (const int error = MoveSteps::writeSynced(fresh, text)) failed(error);
  // On disk before any item moves by it.
  if (::rename(bytesOf(fresh).constData(), bytesOf(path).constData()) == 0) return;
  const int error = errno;
  ::unlink(bytesOf(fresh).constData());
  failed(error);
}

QString SupportMoveRecord::read(const QString& folder, Record& record, const QString& name) {
  const QString path = folder + "/" + name;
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
  reading.now = basesIn(folder);
  const QList<QPair<QByteArray, int>> forms = {
      {kFirstLine, 6}, {kFifthForm, 5}, {kFourthForm, 4}, {kThirdForm, 3}, {kSecondForm, 2}};
  reading.form = 0;
  for (const auto& [line, form] : forms)
    if (bytes.startsWith(line + "\n")) reading.form = form;
  if (reading.form == 0) return unknown;
  // The check line covers every byte before it.
  if (!MoveSteps::checked(bytes))
    return path + " is damaged: its check does not match what it says";
  const qsizetype check = bytes.lastIndexOf("check ", bytes.size() - 2);
  const QList<QByteArray> lines = bytes.left(check - 1).split('\n');
  if (lines.size() < 4) return unknown;
  if (lines[1] == "phase bringing-in")
    record.phase = SupportMoveRecord::Phase::BringingIn;
  else if (lines[1] == "phase placing")
    record.phase = SupportMoveRecord::Phase::Placing;
  else if (lines[1] == "phase undoing")
    record.phase = SupportMoveRecord::Phase::Undoing;
  else if (lines[1] == "phase removing")
    record.phase = SupportMoveRecord::Phase::Removing;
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
  record.tree = SupportMoveRecord::Tree::Unknown;
  if (reading.form >= 4) {
    // The folders it was written in: all three, or (the fourth form) the support folder alone.
    const QList<QByteArray> places = lines[3].split(' ');
    const QByteArray word = reading.form >= 5 ? "places" : "tree";
    if (places.size() != (reading.form >= 5 ? 4 : 2) || places[0] != word) return unknown;
    for (qsizetype i = 1; i < places.size(); ++i) {
      QString written;
      if (!readField(places[i], written) || (!written.isEmpty() && !written.startsWith('/')))
        return unknown;
      reading.written.append({reading.now[i - 1].first, written});
    }
    const bool own = reading.written[0].second == onDisk(folder);
    record.tree = own ? SupportMoveRecord::Tree::Own : SupportMoveRecord::Tree::Other;
    if (!own) record.writtenFolder = reading.written[0].second;
    // A record of the fourth form in its own support folder was written where the viewer runs.
    if (reading.form == 4 && own) {
      reading.written.clear();
      for (const auto& [letter, base] : reading.now) reading.written.append({letter, onDisk(base)});
    }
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

namespace {
// True for what a move writes as its record: its first line, and a check line for all before it.
bool isRecordText(const QByteArray& bytes) {
  return bytes.startsWith("divevazud move record ") && MoveSteps::checked(bytes);
}
}  // namespace

int SupportMoveRecord::remove(const QString& folder) {
  const ProvenRemoval::Result r =
      ProvenRemoval::removeFile(folder, kName, kMaxRecordBytes, isRecordText);
  if (r.error != 0) return r.error;
  return r.removed || r.gone ? 0 : EEXIST;
}

void SupportMoveRecord::removeCutOff(const QString& folder) {
  // A record cut off while it was written holds its first bytes at most.
  ProvenRemoval::removeFile(folder, kName + ".new", kMaxRecordBytes, [](const QByteArray& bytes) {
    return QByteArray("divevazud move record ").startsWith(bytes.left(22));
  });
  // A removal of the record cut off left it under its private name.
  ProvenRemoval::removeFile(folder, ProvenRemoval::privatePath(kName), kMaxRecordBytes,
                            isRecordText);
}

QStringList SupportMoveRecord::cutOffNames() {
  return {kName + ".new", ProvenRemoval::privatePath(kName)};
}
