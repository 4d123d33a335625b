#include "atlasmove/DeliveryNotes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <optional>

#include "atlasmove/ItemIdentity.h"
#include "atlasmove/ItemTree.h"
#include "atlasmove/MoveSteps.h"
#include "atlasmove/ProvenRemoval.h"
#include "atlasmove/SupportPlaces.h"
#include "common/BoundedInput.h"
#include "common/FileTools.h"
#include "database/SqliteCompanions.h"

namespace {
// A delivery is a database, its companions and a picture folder; a why is a sentence or two.
constexpr qint64 kMaxBytes = 64 * 1024;

const QByteArray kRefusedLine = "divevazud refused delivery 2";
// Version 3 kept no content, and holds only while the identities match; version 2 keyed the atlas
// in use too, so that a user's change there undid itself: never matched.
const QByteArray kHeldLine = "divevazud held delivery 4";
const QByteArray kHeldLine3 = "divevazud held delivery 3";

// One line for the item at path as it is now, with everything below it; empty when it cannot be
// walked. Only compared with a later start's: the quicker digest, as each start walks it.
QByteArray itemLine(const QString& path, TreeWalk::Watcher* watcher) {
  ItemTree::Counted seen;
  const int error =
      watcher ? ItemTree::countSeen(path, seen, *watcher) : ItemTree::countSeen(path, seen);
  QByteArray state;
  if (error == EFBIG) {
    // Too many entries to walk: known by its top alone, which is why it was refused.
    state = "too-many " + QByteArray::number(quint64(seen.st.st_dev)) + ' ' +
            QByteArray::number(quint64(seen.st.st_ino)) + ' ' +
            QByteArray::number(ItemTree::nanoseconds(seen.st.st_mtim)) + ' ' +
            QByteArray::number(ItemTree::nanoseconds(seen.st.st_ctim));
  } else if (error == 0 && seen.unseen != ENOENT) {
    state = ItemTree::quickDigest(seen);
  } else {
    return {};
  }
  return "item " + MoveSteps::bytesOf(path).toHex() + ' ' + state + '\n';
}

using MoveSteps::checkOf;

// True for a note of this viewer's: its first line, and a check line for all before it.
bool isNote(const QByteArray& bytes) {
  return (bytes.startsWith("divevazud refused delivery ") ||
          bytes.startsWith("divevazud held delivery ")) &&
         MoveSteps::checked(bytes);
}

// What the note at path says after the state's lines, when they are now's: its one last line
// before the check; none when the note is not there, not whole, or of another state.
std::optional<QByteArray> noteAfter(const QString& path, const QByteArray& now) {
  QByteArray bytes;
  if (now.isEmpty() || BoundedInput::isSymbolicLink(path) ||
      BoundedInput::readRegularFile(path, kMaxBytes, &bytes) != BoundedInput::ReadStatus::Ok ||
      !bytes.startsWith(now))
    return std::nullopt;
  const QList<QByteArray> rest = bytes.mid(now.size()).split('\n');
  if (rest.size() != 3 || !rest[2].isEmpty() || rest[1] != "check " + checkOf(now + rest[0] + '\n'))
    return std::nullopt;
  return rest[0];
}

// What the entry at path is, as a noun phrase ("a folder"); links not followed.
QString kindOf(const QString& path) {
  struct stat st {};
  if (::lstat(MoveSteps::bytesOf(path).constData(), &st) != 0) return QStringLiteral("gone");
  if (S_ISLNK(st.st_mode)) return QStringLiteral("a link");
  if (S_ISDIR(st.st_mode)) return QStringLiteral("a folder");
  if (S_ISREG(st.st_mode)) return QStringLiteral("a file");
  return QStringLiteral("a special file");
}

// What a write cut off left under the fresh name: the first bytes of a note, at most.
bool isNoteBegun(const QByteArray& bytes) {
  return kRefusedLine.startsWith(bytes.left(kRefusedLine.size())) ||
         kHeldLine.startsWith(bytes.left(kHeldLine.size())) ||
         kHeldLine3.startsWith(bytes.left(kHeldLine3.size())) || isNote(bytes);
}

// Writes the note name of folder: an earlier note of this viewer's goes first, and whatever else
// holds its name is kept under a visible name of the folder, which the sentence returned names.
QString writeNote(const QString& folder, const QString& name, const QByteArray& now,
                  const QByteArray& last) {
  if (now.isEmpty()) return {};
  const QString path = folder + "/" + name;
  QString told;
  if (BoundedInput::entryExists(path)) {
    const ProvenRemoval::Result r = ProvenRemoval::removeFile(folder, name, kMaxBytes, isNote);
    if (!r.removed && !r.gone) {
      // Not a note of this viewer's: kept where the user sees it, never removed.
      const QString kind = kindOf(path);
      const QString visible = SupportPlaces::unusedName(folder, [&](int n) {
        return SupportPlaces::numbered(name.mid(1) + " (found in its place)", n);
      });
      if (visible.isEmpty() || MoveSteps::rename(path, folder + "/" + visible) != 0)
        return path + " is " + kind +
               ", not start-up's note of the delivery beside the application, so the note "
               "could not be written; move it out of the way.";
      told = path + " was " + kind +
             ", not start-up's note of the delivery beside the application, so it was kept as " +
             folder + "/" + visible + ".";
    }
  }
  ProvenRemoval::removeFile(folder, name + ".new", kMaxBytes, isNoteBegun);
  QByteArray text = now + last + '\n';
  text += "check " + checkOf(text) + '\n';
  // Never in place of anything that came meanwhile.
  const QByteArray fresh = MoveSteps::bytesOf(path + ".new");
  if (MoveSteps::writeSynced(path + ".new", text) == 0 &&
      MoveSteps::renameNoReplace(fresh, MoveSteps::bytesOf(path)) != 0)
    ::unlink(fresh.constData());
  return told;
}
}  // namespace

QStringList DeliveryNotes::itemsBeside(const QString& appFolder) {
  const QString database = appFolder + "/" + SupportPlaces::kDatabaseName;
  QStringList items;
  for (const QString& suffix : QStringList{QString()} + SqliteCompanions::suffixes())
    if (BoundedInput::entryExists(database + suffix)) items << database + suffix;
  const QString images = appFolder + "/" + SupportPlaces::kImagesName;
  if (BoundedInput::entryExists(images)) items << images;
  return items;
}

namespace {
QByteArray linesOf(const QStringList& paths, TreeWalk::Watcher* watcher) {
  QByteArray text;
  for (const QString& path : paths) {
    const QByteArray line = itemLine(path, watcher);
    if (line.isEmpty()) return {};
    text += line;
  }
  return text;
}
}  // namespace

QByteArray DeliveryNotes::stateOf(const QStringList& paths) { return linesOf(paths, nullptr); }

QByteArray DeliveryNotes::stateOf(const QStringList& paths, TreeWalk::Watcher& watcher) {
  return linesOf(paths, &watcher);
}

QString DeliveryNotes::refusedEarlier(const QString& folder, const QByteArray& state) {
  if (state.isEmpty()) return {};
  const std::optional<QByteArray> last =
      noteAfter(folder + "/" + kRefused, kRefusedLine + '\n' + state);
  if (!last || !last->startsWith("why ")) return {};
  const QByteArray why = QByteArray::fromHex(last->mid(4));
  return why.contains('\0') ? QString() : QString::fromUtf8(why);
}

QString DeliveryNotes::refused(const QString& folder, const QByteArray& state, const QString& why) {
  if (state.isEmpty()) return {};
  return writeNote(folder, kRefused, kRefusedLine + '\n' + state,
                   "why " + why.toUtf8().left(kMaxBytes / 4).toHex());
}

namespace {
// What the items hold, a line each by its name; empty when one cannot be read whole.
QByteArray contentLines(const QStringList& items) {
  QByteArray lines;
  for (const QString& path : items) {
    const QByteArray content = ItemIdentity::contentOf(path);
    if (content.isEmpty()) return {};
    lines +=
        "content " + MoveSteps::bytesOf(QFileInfo(path).fileName()).toHex() + ' ' + content + '\n';
  }
  return lines;
}

// A held note as read: its form, the state it was keyed by, what the delivery held (none in the
// earlier form) and the verdict.
struct HeldNote {
  bool earlier = false;
  QByteArray state;
  QByteArray content;
  QByteArray verdict;
};
std::optional<HeldNote> readHeld(const QString& path) {
  QByteArray bytes;
  if (BoundedInput::isSymbolicLink(path) ||
      BoundedInput::readRegularFile(path, kMaxBytes, &bytes) != BoundedInput::ReadStatus::Ok ||
      !MoveSteps::checked(bytes))
    return std::nullopt;
  QList<QByteArray> lines = bytes.split('\n');
  // The first line, the state's and content's lines, the verdict, the check, and the end.
  if (lines.size() < 5 || !lines.constLast().isEmpty()) return std::nullopt;
  HeldNote note;
  if (lines[0] == kHeldLine3)
    note.earlier = true;
  else if (lines[0] != kHeldLine)
    return std::nullopt;
  note.verdict = lines[lines.size() - 3];
  for (qsizetype i = 1; i < lines.size() - 3; ++i) {
    if (lines[i].startsWith("item ") && note.content.isEmpty())
      note.state += lines[i] + '\n';
    else if (lines[i].startsWith("content ") && !note.earlier && !note.state.isEmpty())
      note.content += lines[i] + '\n';
    else
      return std::nullopt;
  }
  if (note.state.isEmpty()) return std::nullopt;
  return note;
}

DeliveryNotes::Verdict verdictOf(const QByteArray& word) {
  if (word == "taken in") return DeliveryNotes::Verdict::TakenIn;
  if (word == "remnant") return DeliveryNotes::Verdict::Remnant;
  return word == "held" ? DeliveryNotes::Verdict::Held : DeliveryNotes::Verdict::None;
}

QString writeHeld(const QString& folder, const QByteArray& state, const QByteArray& content,
                  DeliveryNotes::Verdict verdict) {
  return writeNote(folder, DeliveryNotes::kHeld, kHeldLine + '\n' + state + content,
                   verdict == DeliveryNotes::Verdict::TakenIn   ? "taken in"
                   : verdict == DeliveryNotes::Verdict::Remnant ? "remnant"
                                                                : "held");
}
}  // namespace

DeliveryNotes::Verdict DeliveryNotes::verdictEarlier(const QString& folder,
                                                     const QStringList& items,
                                                     const QByteArray& state) {
  if (state.isEmpty()) return Verdict::None;
  const std::optional<HeldNote> note = readHeld(folder + "/" + kHeld);
  if (!note) return Verdict::None;
  const Verdict verdict = verdictOf(note->verdict);
  if (verdict == Verdict::None) return Verdict::None;
  if (note->state == state) {
    // A note of the earlier form learns what the delivery holds, once.
    if (note->earlier) judged(folder, items, state, verdict);
    return verdict;
  }
  // The same bytes lying anew keep the verdict; other bytes are another delivery.
  if (note->content.isEmpty()) return Verdict::None;
  const QByteArray content = contentLines(items);
  if (content.isEmpty()) return Verdict::None;
  if (content != note->content) {
    forget(folder);
    return Verdict::None;
  }
  if (stateOf(items) == state) writeHeld(folder, state, content, verdict);
  return verdict;
}

QString DeliveryNotes::judged(const QString& folder, const QStringList& items,
                              const QByteArray& state, Verdict verdict) {
  if (state.isEmpty() || verdict == Verdict::None) return {};
  // Noted only as it was read: nothing of it changed meanwhile.
  const QByteArray content = contentLines(items);
  if (stateOf(items) != state) return {};
  return writeHeld(folder, state, content, verdict);
}

void DeliveryNotes::forget(const QString& folder) {
  for (const QString& name : {kRefused, kHeld})
    if (BoundedInput::entryExists(folder + "/" + name))
      ProvenRemoval::removeFile(folder, name, kMaxBytes, isNote);
}
