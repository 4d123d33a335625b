#include "app/SupportMoveRecord.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QSet>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "app/SupportMove.h"
#include "common/BoundedInput.h"
#include "common/FileTools.h"
#include "common/FolderLock.h"
#include "common/RuntimeException.h"

namespace {
// A record names a group of a database, its companions and an image folder; far more is no
// record of this viewer's.
constexpr int kMaxEntries = 64;
constexpr qint64 kMaxRecordBytes = 64 * 1024;
const QByteArray kFirstLine = "divevazud move record 1";

std::function<int(const QString&)>& stepHook() {
  static std::function<int(const QString&)> hook;
  return hook;
}

QByteArray bytesOf(const QString& path) { return QFile::encodeName(path); }

QString errorText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

QByteArray field(const QString& text) {
  return text.isEmpty() ? QByteArray("-") : bytesOf(text).toHex();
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

// A single plain name of an entry of the folder.
bool plainName(const QString& name) {
  return !name.isEmpty() && !name.contains('/') && name != "." && name != "..";
}

// Reads and checks the record in folder; an empty text, or why it cannot be used.
QString read(const QString& folder, SupportMoveRecord::Record& record) {
  const QString path = folder + "/" + SupportMoveRecord::kName;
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
  const QList<QByteArray> lines = bytes.split('\n');
  if (lines.size() < 4 || lines[0] != kFirstLine) return unknown;
  if (lines[1] == "phase bringing-in")
    record.phase = SupportMoveRecord::Phase::BringingIn;
  else if (lines[1] == "phase placing")
    record.phase = SupportMoveRecord::Phase::Placing;
  else if (lines[1] == "phase undoing")
    record.phase = SupportMoveRecord::Phase::Undoing;
  else
    return unknown;
  const QList<QByteArray> aside = lines[2].split(' ');
  if (aside.size() != 2 || aside[0] != "aside" || !readField(aside[1], record.aside) ||
      (!record.aside.isEmpty() && !record.aside.startsWith('/')))
    return unknown;
  QSet<QString> names;
  for (qsizetype i = 3; i < lines.size(); ++i) {
    if (lines[i].isEmpty() && i == lines.size() - 1) break;
    if (record.entries.size() >= kMaxEntries) return unknown;
    const QList<QByteArray> parts = lines[i].split(' ');
    SupportMoveRecord::Entry e;
    if (parts.size() != 7 || parts[0] != "item" || (parts[1] != "0" && parts[1] != "1") ||
        (parts[2] != "0" && parts[2] != "1") || !readField(parts[3], e.name) ||
        !readField(parts[4], e.source) || !readField(parts[5], e.staging) ||
        !readField(parts[6], e.old))
      return unknown;
    e.copied = parts[1] == "1";
    e.replacing = parts[2] == "1";
    // Only names this move gives its own items in the folder itself are ever touched there.
    const auto working = [&](const QString& n) {
      return plainName(n) && SupportMove::isWorkingName(n) && n.startsWith("." + e.name + ".");
    };
    if (!plainName(e.name) || names.contains(e.name) || !working(e.staging) || !working(e.old) ||
        (!e.source.isEmpty() && !e.source.startsWith('/')))
      return unknown;
    names.insert(e.name);
    record.entries.append(e);
  }
  if (record.entries.isEmpty()) return unknown;
  return {};
}

// The names as a list read aloud: "a", "a and b", "a, b and c".
QString spoken(const QStringList& names) {
  if (names.size() < 2) return names.join(QString());
  return QStringList(names.mid(0, names.size() - 1)).join(", ") + " and " + names.constLast();
}

// One pass of putting right what the record names: each step that fails is noted, and the items
// it concerns are left as they are.
class Mend {
 public:
  Mend(const QString& folder, const SupportMoveRecord::Record& record)
      : folder_(folder), record_(record) {}

  // Puts every item back where it was before the move.
  void undo() {
    for (const SupportMoveRecord::Entry& e : record_.entries) {
      const QString target = at(e.name), staging = at(e.staging), old = at(e.old);
      // Only a move that was placing knows which items in place are the ones it brought.
      if (record_.phase == SupportMoveRecord::Phase::Undoing && !e.source.isEmpty() &&
          BoundedInput::entryExists(target) && (!e.replacing || BoundedInput::entryExists(old)) &&
          !rename(target, staging))
        continue;
      if (e.replacing && BoundedInput::entryExists(old) && !BoundedInput::entryExists(target) &&
          !rename(old, target))
        continue;
      if (e.source.isEmpty() || !BoundedInput::entryExists(staging)) continue;
      if (e.copied)
        discard(staging);
      else
        rename(staging, e.source);
    }
  }

  // Puts every item brought in in place, the replaced ones kept aside.
  void finish() {
    // Every old item is set aside before the first new one is placed: once none is left to
    // place, an item of a name the group brings nothing of is one made since, not an old one.
    bool placing = false;
    for (const SupportMoveRecord::Entry& e : record_.entries)
      if (!e.source.isEmpty() && BoundedInput::entryExists(at(e.staging))) placing = true;
    for (const SupportMoveRecord::Entry& e : record_.entries) {
      const QString target = at(e.name), staging = at(e.staging), old = at(e.old);
      const bool arriving = !e.source.isEmpty() && BoundedInput::entryExists(staging);
      if (e.replacing && BoundedInput::entryExists(target) && !BoundedInput::entryExists(old) &&
          (arriving || (e.source.isEmpty() && placing)) && !rename(target, old))
        continue;
      if (arriving && !rename(staging, target)) continue;
      if (!e.replacing || record_.aside.isEmpty() || !BoundedInput::entryExists(old)) continue;
      if (!QDir().mkpath(record_.aside)) {
        note("The folder " + record_.aside + " cannot be made");
        continue;
      }
      if (rename(old, record_.aside + "/" + e.name)) keptAside_ = true;
    }
  }

  // True when the move is done in the direction taken: nothing of it is left under a hidden name
  // (a replaced item with nowhere to go aside).
  bool whole(bool finished) const {
    for (const SupportMoveRecord::Entry& e : record_.entries) {
      if (!e.source.isEmpty() && BoundedInput::entryExists(at(e.staging))) return false;
      if (finished) {
        if (!e.source.isEmpty() && !BoundedInput::entryExists(at(e.name))) return false;
        if (e.replacing && !record_.aside.isEmpty() && BoundedInput::entryExists(at(e.old)))
          return false;
      } else {
        if (BoundedInput::entryExists(at(e.old))) return false;
        if (!e.source.isEmpty() && !e.copied && !BoundedInput::entryExists(e.source)) return false;
      }
    }
    return true;
  }

  const QString& firstError() const { return error_; }
  bool keptAside() const { return keptAside_; }

 private:
  QString at(const QString& name) const { return folder_ + "/" + name; }
  void note(const QString& text) {
    if (error_.isEmpty()) error_ = text;
  }
  bool rename(const QString& from, const QString& to) {
    const int error = SupportMoveRecord::renameStep(from, to);
    if (error == 0) return true;
    note("Moving " + from + " to " + to + " failed: " + errorText(error));
    return false;
  }
  // A copy whose source never lost anything.
  void discard(const QString& copy) {
    const int error = SupportMoveRecord::beforeStep("remove " + copy);
    QString left;
    if (error != 0)
      note("Removing " + copy + " failed: " + errorText(error));
    else if (FileTools::RemoveOwnCopy(copy, &left) != 0)
      note("Removing " + copy + " failed at " + left);
  }

  QString folder_;
  const SupportMoveRecord::Record& record_;
  QString error_;
  bool keptAside_ = false;
};
}  // namespace

void SupportMoveRecord::setStepHook(std::function<int(const QString& step)> hook) {
  stepHook() = std::move(hook);
}

int SupportMoveRecord::beforeStep(const QString& step) { return stepHook() ? stepHook()(step) : 0; }

int SupportMoveRecord::renameStep(const QString& from, const QString& to) {
  if (const int error = beforeStep("rename " + from + " to " + to)) return error;
  const QByteArray a = bytesOf(from), b = bytesOf(to);
  if (::renameat2(AT_FDCWD, a.constData(), AT_FDCWD, b.constData(), RENAME_NOREPLACE) == 0)
    return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
  // A file system that cannot refuse to replace: the check and the rename are as close as can be.
  if (BoundedInput::entryExists(to)) return EEXIST;
  return ::rename(a.constData(), b.constData()) == 0 ? 0 : errno;
}

bool SupportMoveRecord::exists(const QString& folder) {
  return BoundedInput::entryExists(folder + "/" + kName);
}

void SupportMoveRecord::write(const QString& folder, const Record& record) {
  const QString path = folder + "/" + kName;
  const QString fresh = path + ".new";
  const auto failed = [&](int error) {
    throw IOException("Writing " + path + " failed: " + errorText(error), error);
  };
  if (const int error = beforeStep("write " + path)) failed(error);
  QByteArray text =
      kFirstLine + "\nphase " + phaseWord(record.phase) + "\naside " + field(record.aside) + "\n";
  for (const Entry& e : record.entries)
    text += QByteArray("item ") + (e.copied ? "1 " : "0 ") + (e.replacing ? "1 " : "0 ") +
            field(e.name) + " " + field(e.source) + " " + field(e.staging) + " " + field(e.old) +
            "\n";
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

bool SupportMoveRecord::remove(const QString& folder) {
  const QString path = folder + "/" + kName;
  if (beforeStep("remove " + path) != 0) return false;
  return ::unlink(bytesOf(path).constData()) == 0 || errno == ENOENT;
}

SupportMoveRecord::Outcome SupportMoveRecord::finishCutMove(const QString& folder) {
  Outcome outcome;
  if (folder.isEmpty()) return outcome;
  const FolderLock lock(folder);
  if (lock.busy()) return outcome;
  // Never settled unlocked, as another viewer may be settling it too.
  if (!lock.held()) {
    if (exists(folder)) {
      outcome.kind = Outcome::Kind::Stuck;
      outcome.message = "The last move into the support folder " + folder +
                        " was cut off, and it cannot be put right now, as the folder cannot be "
                        "locked against another move: " +
                        lock.failure() + ". Nothing was changed; the next start tries again.";
    }
    return outcome;
  }
  // A record cut off while it was written never counted: the one before it, if any, holds.
  ::unlink(bytesOf(folder + "/" + kName + ".new").constData());
  if (!exists(folder)) return outcome;
  const QString opening = "The last move into the support folder " + folder + " was cut off";
  Record record;
  const QString unusable = read(folder, record);
  if (!unusable.isEmpty()) {
    outcome.kind = Outcome::Kind::Stuck;
    outcome.message = opening + ", and its record cannot be used: " + unusable +
                      ". Nothing was changed; what that move left stays under hidden names.";
    return outcome;
  }
  const bool forward = record.phase == Phase::Placing;
  Mend mend(folder, record);
  if (forward)
    mend.finish();
  else
    mend.undo();
  if (!mend.whole(forward)) {
    outcome.kind = Outcome::Kind::Stuck;
    outcome.message =
        opening + ", and it could not be " + (forward ? "finished" : "undone") + " now" +
        (mend.firstError().isEmpty() ? QString() : ": " + mend.firstError()) +
        ". What it moved stays under hidden names beside the atlas; the next start tries again.";
    return outcome;
  }
  remove(folder);
  QStringList brought, sources;
  for (const Entry& e : record.entries) {
    if (e.source.isEmpty()) continue;
    brought << e.name;
    sources << e.source;
  }
  if (forward) {
    outcome.kind = Outcome::Kind::Finished;
    outcome.message = opening + " after all it brought had arrived, so it was finished: the new " +
                      spoken(brought) + (brought.size() == 1 ? " is" : " are") + " in place";
    outcome.message += mend.keptAside()
                           ? ", and what was replaced was kept in " + record.aside + "."
                           : QStringLiteral(".");
    // A copy's source is removed only by the move that counted it: it is left as it is.
    QStringList stayed;
    for (const Entry& e : record.entries)
      if (e.copied && BoundedInput::entryExists(e.source)) stayed << e.source;
    if (!stayed.isEmpty())
      outcome.message +=
          " What was copied from another disk is still there too: " + spoken(stayed) + ".";
  } else {
    outcome.kind = Outcome::Kind::Undone;
    outcome.message = opening +
                      " before all it brought had arrived, so it was undone: the support folder "
                      "holds what it held before, and " +
                      spoken(sources) + (sources.size() == 1 ? " is" : " are") + " back where " +
                      (sources.size() == 1 ? "it was." : "they were.");
  }
  return outcome;
}
