#include "app/SupportMoveMend.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <memory>

#include "app/SupportCopy.h"
#include "app/SupportMove.h"
#include "app/SupportPlaces.h"
#include "common/BoundedInput.h"
#include "common/FileTools.h"
#include "common/FolderLock.h"
#include "common/RuntimeException.h"

namespace {
using SupportMoveRecord::Entry;
using SupportMoveRecord::Phase;
using SupportMoveRecord::Record;
using Outcome = SupportMoveMend::Outcome;

// Entries of the support folder looked through for hidden items a move left.
constexpr int kMaxFolderEntries = 100000;
const QString kRecordKeptAs = QStringLiteral("record of the move");

// The names as a list read aloud: "a", "a and b", "a, b and c".
QString spoken(const QStringList& names) {
  if (names.size() < 2) return names.join(QString());
  return QStringList(names.mid(0, names.size() - 1)).join(", ") + " and " + names.constLast();
}

QString isOrAre(const QStringList& names) { return names.size() == 1 ? " is" : " are"; }

// The visible name that keeps an item found under a name a move gives while it works:
// ".ZorData.sqlite.incoming.2" is kept as "ZorData.sqlite (brought in 2)".
QString visibleName(const QString& hidden) {
  const SupportMoveRecord::WorkingName w = SupportMoveRecord::workingName(hidden);
  if (w.item.isEmpty()) return hidden.mid(1);
  return w.item + " (" + (w.role == "incoming" ? "brought in" : "replaced") +
         (w.number.isEmpty() ? QString() : " " + w.number) + ")";
}

// The entries of the folder named as a move names its items while it works.
QStringList workingNamesIn(const QString& folder) {
  QStringList names;
  DIR* dir = ::opendir(QFile::encodeName(folder).constData());
  if (!dir) return names;
  const std::unique_ptr<DIR, int (*)(DIR*)> closer(dir, ::closedir);
  int read = 0;
  while (const dirent* entry = ::readdir(dir)) {
    if (++read > kMaxFolderEntries) break;
    const QString name = QFile::decodeName(entry->d_name);
    if (SupportMove::isWorkingName(name)) names << name;
  }
  names.sort();
  return names;
}

// What a move left under hidden names, moved with its record under visible names into a new
// folder "Unfinished move <date>" of folder; error: the step that failed, which ends it.
struct Kept {
  QString folder;
  QStringList visible;
  QString error;
};

Kept keepVisibly(const QString& folder, const QStringList& hidden) {
  Kept kept;
  kept.folder =
      folder + "/" + SupportPlaces::unusedDatedName(folder, SupportMoveMend::kUnfinishedPrefix);
  if (!QDir().mkdir(kept.folder)) {
    kept.error = "The folder " + kept.folder + " cannot be made";
    return kept;
  }
  const auto moved = [&](const QString& name, const QString& to) {
    const QString from = folder + "/" + name;
    const int error = SupportMoveRecord::renameStep(from, kept.folder + "/" + to);
    if (error != 0)
      kept.error = "Moving " + from + " to " + kept.folder + "/" + to +
                   " failed: " + FileTools::ErrorText(error);
    return error == 0;
  };
  for (const QString& name : hidden) {
    if (!moved(name, visibleName(name))) return kept;
    kept.visible << visibleName(name);
  }
  moved(SupportMoveRecord::kName, kRecordKeptAs);
  return kept;
}

// A way back that the folders as they are close: the place taken, or the folder gone.
bool blocks(int error) {
  return error == EEXIST || error == ENOTEMPTY || error == ENOENT || error == ENOTDIR ||
         error == EXDEV;
}

// One pass of putting right what the record names.
class Mend {
 public:
  Mend(const QString& folder, const Record& record, const QString& opening)
      : folder_(folder), record_(record), opening_(opening) {}

  // Why the way back is closed for an item the move holds, or empty.
  QString wayBackBlocked() const {
    for (const Entry& e : record_.entries) {
      if (e.source.isEmpty() || !(staged(e) || placed(e))) continue;
      if (e.copied) {
        if (!sourceWhole(e)) return e.source + " is no longer as it was when it was copied";
      } else if (BoundedInput::entryExists(e.source)) {
        return e.source + " is taken by another item";
      } else if (!QFileInfo(QFileInfo(e.source).path()).isDir()) {
        return "the folder " + QFileInfo(e.source).path() + " is gone";
      }
    }
    return {};
  }

  // True when every item brought in can still be put in place.
  bool canFinish() const {
    for (const Entry& e : record_.entries)
      if (!e.source.isEmpty() && !staged(e) && !placed(e) && !atSource(e)) return false;
    return true;
  }

  void finish() {
    // An item that had gone back to its source comes in again.
    for (const Entry& e : record_.entries)
      if (!staged(e) && !placed(e) && atSource(e)) rename(e.source, at(e.staging));
    // Every old item is set aside before the first new one is placed: once none is left to
    // place, an item in place is no old one, even of the same inode number.
    bool placing = false;
    for (const Entry& e : record_.entries) placing = placing || staged(e);
    for (const Entry& e : record_.entries)
      if (placing && oldInPlace(e)) rename(at(e.name), at(e.old));
    // A step that failed leaves the rest as it is for the next start.
    if (!error_.isEmpty()) return;
    for (const Entry& e : record_.entries) {
      if (!staged(e)) continue;
      if (BoundedInput::entryExists(at(e.name)))
        foreign(e.name + " in the support folder is not the one the move brought");
      else
        rename(at(e.staging), at(e.name));
    }
    if (!error_.isEmpty()) return;
    for (const Entry& e : record_.entries) {
      if (!oldHidden(e)) continue;
      if (record_.aside.isEmpty()) {
        discard(at(e.old));
        continue;
      }
      const QString aside = at(record_.aside);
      if (!QFileInfo(aside).isDir() && !QDir(folder_).mkdir(record_.aside)) {
        note("The folder " + aside + " cannot be made");
        continue;
      }
      if (rename(at(e.old), aside + "/" + e.name)) keptAside_ = true;
    }
    if (!error_.isEmpty()) return;
    // What was copied goes from its source once the copy is in place.
    QStringList sources;
    for (const Entry& e : record_.entries)
      sources << (e.copied && placed(e) ? e.source : QString());
    sourcesLeft_ = SupportCopy::removeSources(sources, [&](qsizetype i) {
      const Entry& e = record_.entries[i];
      return SupportCopy::removeCopied(e.source, at(e.name));
    });
  }

  void undo() {
    for (const Entry& e : record_.entries)
      if (placed(e)) rename(at(e.name), at(e.staging));
    if (!error_.isEmpty()) return;
    for (const Entry& e : record_.entries) {
      if (!oldHidden(e)) continue;
      if (BoundedInput::entryExists(at(e.name)))
        foreign("the " + e.name + " now in the support folder is not one the move brought");
      else
        rename(at(e.old), at(e.name));
    }
    if (!error_.isEmpty()) return;
    for (const Entry& e : record_.entries) {
      if (e.source.isEmpty()) continue;
      if (!staged(e)) {
        // Made by a copy cut off before it was recorded, it holds nothing.
        if (BoundedInput::entryExists(at(e.staging)) && !removeIfEmpty(at(e.staging)))
          foreign("the hidden " + e.staging + " is not one the move made");
      } else if (!e.copied) {
        const int error = SupportMoveRecord::renameStep(at(e.staging), e.source);
        if (error != 0 && blocks(error))
          block(e.source + " cannot be put back: " + FileTools::ErrorText(error));
        else if (error != 0)
          note("Moving " + at(e.staging) + " to " + e.source +
               " failed: " + FileTools::ErrorText(error));
      } else if (sourceWhole(e)) {
        discard(at(e.staging));
      } else {
        block(e.source + " is no longer as it was when it was copied");
      }
    }
    // Once all had arrived, the move knows what the names held: anything else there is new.
    if (record_.phase == Phase::BringingIn) return;
    for (const Entry& e : record_.entries)
      if (BoundedInput::entryExists(at(e.name)) && !oldInPlace(e) && !placed(e))
        foreign("the " + e.name + " now in the support folder is not one the move brought");
  }

  // What is left to tell once the pass is over: the move done, kept aside, or waiting.
  Outcome conclude(bool forward, const QString& blocked) {
    forward_ = forward;
    if (!error_.isEmpty()) return waiting(error_);
    const QStringList hidden = hiddenLeft();
    if (!hidden.isEmpty()) {
      QString why = !blocked_.isEmpty() ? blocked_ : blocked;
      if (why.isEmpty() && !foreign_.isEmpty()) why = foreign_.takeFirst();
      return keep(hidden, why);
    }
    Outcome outcome{forward ? Outcome::Kind::Finished : Outcome::Kind::Undone,
                    forward ? finishedMessage(blocked) : undoneMessage()};
    if (const int error = SupportMoveRecord::remove(folder_)) {
      outcome.kind = Outcome::Kind::Waiting;
      outcome.message += " Its record " + at(SupportMoveRecord::kName) +
                         " could not be removed: " + FileTools::ErrorText(error) +
                         "; until it is gone no other move into the support folder starts, and "
                         "the next start tries again.";
    }
    return outcome;
  }

 private:
  QString at(const QString& name) const { return folder_ + "/" + name; }
  bool staged(const Entry& e) const { return SupportMoveRecord::is(at(e.staging), e.brought); }
  bool placed(const Entry& e) const {
    return !e.source.isEmpty() && SupportMoveRecord::is(at(e.name), e.brought);
  }
  bool atSource(const Entry& e) const {
    return !e.source.isEmpty() && !e.copied && SupportMoveRecord::is(e.source, e.brought);
  }
  bool oldHidden(const Entry& e) const { return SupportMoveRecord::is(at(e.old), e.replaced); }
  bool oldInPlace(const Entry& e) const { return SupportMoveRecord::is(at(e.name), e.replaced); }
  // A copy's source is still what was counted before it was copied.
  bool sourceWhole(const Entry& e) const {
    if (e.sourceSum.isEmpty()) return false;
    try {
      return SupportCopy::digest(SupportCopy::count(e.source)) == e.sourceSum;
    } catch (IOException&) {
      return false;
    }
  }

  void note(const QString& text) {
    if (error_.isEmpty()) error_ = text;
  }
  void block(const QString& text) {
    if (blocked_.isEmpty()) blocked_ = text;
  }
  void foreign(const QString& text) {
    if (!foreign_.contains(text)) foreign_ << text;
  }
  bool rename(const QString& from, const QString& to) {
    const int error = SupportMoveRecord::renameStep(from, to);
    if (error == 0) return true;
    note("Moving " + from + " to " + to + " failed: " + FileTools::ErrorText(error));
    return false;
  }
  // An item the record proves the move's own: a copy whose source is whole, or a replaced item
  // with nowhere to be kept.
  void discard(const QString& path) {
    const int error = SupportMoveRecord::beforeStep("remove " + path);
    QString left;
    if (error != 0)
      note("Removing " + path + " failed: " + FileTools::ErrorText(error));
    else if (FileTools::RemoveOwnCopy(path, &left) != 0)
      note("Removing " + path + " failed at " + left);
  }
  // Removes an empty folder or an empty file, which loses nothing whosever it is.
  bool removeIfEmpty(const QString& path) {
    struct stat st {};
    const QByteArray bytes = QFile::encodeName(path);
    if (::lstat(bytes.constData(), &st) != 0) return true;
    if (!S_ISDIR(st.st_mode) && !(S_ISREG(st.st_mode) && st.st_size == 0)) return false;
    if (const int error = SupportMoveRecord::beforeStep("remove " + path)) {
      note("Removing " + path + " failed: " + FileTools::ErrorText(error));
      return true;
    }
    return (S_ISDIR(st.st_mode) ? ::rmdir(bytes.constData()) : ::unlink(bytes.constData())) == 0;
  }

  // The hidden names under which items of the move still lie.
  QStringList hiddenLeft() const {
    QStringList hidden;
    for (const Entry& e : record_.entries) {
      if (staged(e)) hidden << e.staging;
      if (oldHidden(e)) hidden << e.old;
    }
    return hidden;
  }

  QString notes() const {
    QString text;
    for (const QString& f : foreign_) {
      QString sentence = f + ", so it was left as it is.";
      sentence[0] = sentence[0].toUpper();
      text += " " + sentence;
    }
    return text;
  }

  QString finishedMessage(const QString& blocked) const {
    QStringList brought;
    for (const Entry& e : record_.entries)
      if (!e.source.isEmpty()) brought << e.name;
    QString text = opening_;
    text += blocked.isEmpty()
                ? QStringLiteral(" after all it brought had arrived, so it was finished: ")
                : ", and its way back was blocked (" + blocked +
                      "), so it was finished instead, as all it brought had arrived: ";
    text += "the new " + spoken(brought) + isOrAre(brought) + " in place";
    text += keptAside_ ? ", and what was replaced was kept in " + at(record_.aside) + "."
                       : QStringLiteral(".");
    text += notes();
    for (const SupportCopy::Left& left : sourcesLeft_)
      text += " " + SupportCopy::leftSentence(left);
    return text;
  }

  QString undoneMessage() const {
    QStringList back, missing;
    for (const Entry& e : record_.entries) {
      if (e.source.isEmpty()) continue;
      (e.copied || atSource(e) ? back : missing) << e.source;
    }
    QString text = opening_ + (record_.phase == Phase::BringingIn
                                   ? " before all it brought had arrived, so it was undone: "
                                   : " while it was being put back, so it was undone: ");
    if (foreign_.isEmpty() && missing.isEmpty())
      text += "the support folder holds what it held before, and ";
    text += spoken(back) + isOrAre(back) + " back where " +
            (back.size() == 1 ? "it was." : "they were.");
    if (!missing.isEmpty())
      text += " " + spoken(missing) + isOrAre(missing) + " not back, as the move no longer finds " +
              (missing.size() == 1 ? "it." : "them.");
    return text + notes();
  }

  Outcome waiting(const QString& why) const {
    const QStringList hidden = hiddenLeft();
    QString text = opening_ + ", and it could not be " + (forward_ ? "finished" : "undone") +
                   " now: " + why + ".";
    if (!hidden.isEmpty())
      text += " What it moved lies under hidden names in " + folder_ + ": " + spoken(hidden) + ".";
    return {Outcome::Kind::Waiting, text + " The next start tries again."};
  }

  // Keeps what the move left, with its record, in a folder of visible names.
  Outcome keep(const QStringList& hidden, const QString& why) {
    const Kept kept = keepVisibly(folder_, hidden);
    if (!kept.error.isEmpty()) {
      note(kept.error);
      return waiting(error_);
    }
    QStringList back;
    for (const Entry& e : record_.entries)
      if (atSource(e)) back << e.source;
    QString text = opening_ + ", and it could be neither finished nor undone: " + why + ".";
    if (!back.isEmpty())
      text += " " + spoken(back) + isOrAre(back) + " back where " +
              (back.size() == 1 ? "it was." : "they were.");
    text += notes() + " What it left is kept in " + kept.folder + ": " + spoken(kept.visible) +
            ", with its record. Look through that folder and keep what you need of it; later "
            "moves into the support folder go on.";
    return {Outcome::Kind::SetAside, text};
  }

  QString folder_;
  const Record& record_;
  QString opening_;
  QString error_;    // a step that failed: everything waits for the next start
  QString blocked_;  // why an item cannot go back
  QStringList foreign_;
  QList<SupportCopy::Left> sourcesLeft_;
  bool keptAside_ = false;
  bool forward_ = false;
};

// A record that cannot be used is kept, with whatever lies under the names a move gives while it
// works, in a folder of visible names.
Outcome keepUnusable(const QString& folder, const QString& why, const QString& opening) {
  const Kept kept = keepVisibly(folder, workingNamesIn(folder));
  const QString opened = opening + ", and its record cannot be used: " + why;
  if (!kept.error.isEmpty()) {
    QString error = kept.error;
    error[0] = error[0].toLower();
    return {Outcome::Kind::Waiting, opened + ". It could not be set aside either, as " + error +
                                        ". The next start tries again."};
  }
  QString text = opened + ". It is kept in " + kept.folder;
  if (!kept.visible.isEmpty())
    text += ", with what lay under hidden names beside it: " + spoken(kept.visible);
  text +=
      ". Nothing else was changed. Look through that folder and keep what you need of it; "
      "later moves into the support folder go on.";
  return {Outcome::Kind::SetAside, text};
}
}  // namespace

SupportMoveMend::Outcome SupportMoveMend::settle(const QString& folder, const Record& record,
                                                 const QString& opening) {
  Mend mend(folder, record, opening);
  bool forward = record.phase == Phase::Placing;
  QString blocked;
  if (!forward) {
    blocked = mend.wayBackBlocked();
    forward = !blocked.isEmpty() && record.phase == Phase::Undoing && mend.canFinish();
  }
  if (forward)
    mend.finish();
  else
    mend.undo();
  return mend.conclude(forward, forward ? blocked : QString());
}

SupportMoveMend::Outcome SupportMoveMend::finishCutMove(const QString& folder) {
  if (folder.isEmpty()) return {};
  // A folder without a record, whole or cut off, or a lock file a killed move left, is not
  // touched.
  const QString fresh = folder + "/" + SupportMoveRecord::kName + ".new";
  if (!SupportMoveRecord::exists(folder) && !BoundedInput::entryExists(fresh) &&
      !BoundedInput::entryExists(folder + "/" + FolderLock::kFileName))
    return {};
  const FolderLock lock(folder);
  if (lock.busy()) return {};
  // Never settled unlocked, as another viewer may be settling it too.
  if (!lock.held()) {
    if (!SupportMoveRecord::exists(folder)) return {};
    Outcome outcome;
    outcome.kind = Outcome::Kind::Waiting;
    outcome.message = "The last move into the support folder " + folder +
                      " was cut off, and it cannot be put right now, as the folder cannot be "
                      "locked against another move: " +
                      lock.failure() + ". Nothing was changed; the next start tries again.";
    return outcome;
  }
  // A record cut off while it was written never counted: the one before it, if any, holds.
  ::unlink(QFile::encodeName(fresh).constData());
  if (!SupportMoveRecord::exists(folder)) return {};
  const QString opening = "The last move into the support folder " + folder + " was cut off";
  Record record;
  const QString unusable = SupportMoveRecord::read(folder, record);
  if (!unusable.isEmpty()) return keepUnusable(folder, unusable, opening);
  return settle(folder, record, opening);
}
