#include "atlasmove/DeliveryNotes.h"

#include <sys/stat.h>

#include <QCryptographicHash>
#include <QFile>
#include <QSaveFile>
#include <optional>

#include "atlasmove/ItemTree.h"
#include "atlasmove/MoveSteps.h"
#include "common/BoundedInput.h"

namespace {
// A delivery is a database, its companions and a picture folder; a why is a sentence or two.
constexpr qint64 kMaxBytes = 64 * 1024;

// One line for the item at path as it is now: its own identity and times, or with below those of
// everything below it too; empty when it cannot be looked at.
QByteArray itemLine(const QString& path, bool below) {
  QByteArray state;
  if (below) {
    ItemTree::Counted counted;
    if (ItemTree::countInto(path, counted) != 0) return {};
    // Only compared with a later start's: the quicker hash, as a start reads it each time.
    state = ItemTree::digest(counted, QCryptographicHash::Blake2b_256);
  } else {
    struct stat st {};
    if (::lstat(MoveSteps::bytesOf(path).constData(), &st) != 0) return {};
    state = QByteArray::number(quint64(st.st_dev)) + ' ' + QByteArray::number(quint64(st.st_ino)) +
            ' ' + QByteArray::number(st.st_mode & S_IFMT, 8) + ' ' +
            QByteArray::number(ItemTree::nanoseconds(st.st_mtim)) + ' ' +
            QByteArray::number(ItemTree::nanoseconds(st.st_ctim));
  }
  return "item " + MoveSteps::bytesOf(path).toHex() + ' ' + state + '\n';
}

// The note's lines for the items as they are now; empty when one of them cannot be looked at.
QByteArray itemsNow(const QByteArray& firstLine, const QStringList& items, bool below) {
  QByteArray text = firstLine + '\n';
  for (const QString& item : items) {
    const QByteArray line = itemLine(item, below);
    if (line.isEmpty()) return {};
    text += line;
  }
  return text;
}

QByteArray checkOf(const QByteArray& text) {
  return QCryptographicHash::hash(text, QCryptographicHash::Sha256).toHex();
}

// What the note at path says after the items' lines, when they are now's: its one last line
// before the check; none when the note is not there, not whole, or of other items.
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

void writeNote(const QString& path, const QByteArray& now, const QByteArray& last) {
  if (now.isEmpty()) return;
  QByteArray text = now + last + '\n';
  text += "check " + checkOf(text) + '\n';
  QSaveFile file(path);
  if (file.open(QIODevice::WriteOnly) && file.write(text) == text.size()) file.commit();
}

const QByteArray kRefusedLine = "divevazud refused delivery 1";
const QByteArray kHeldLine = "divevazud held delivery 1";
}  // namespace

QString DeliveryNotes::refusedEarlier(const QString& folder, const QStringList& items) {
  const std::optional<QByteArray> last =
      noteAfter(folder + "/" + kRefused, itemsNow(kRefusedLine, items, false));
  if (!last || !last->startsWith("why ")) return {};
  const QByteArray why = QByteArray::fromHex(last->mid(4));
  return why.contains('\0') ? QString() : QString::fromUtf8(why);
}

void DeliveryNotes::refused(const QString& folder, const QStringList& items, const QString& why) {
  writeNote(folder + "/" + kRefused, itemsNow(kRefusedLine, items, false),
            "why " + why.toUtf8().left(kMaxBytes / 4).toHex());
}

QByteArray DeliveryNotes::heldState(const QStringList& beside, const QStringList& inUse) {
  const QByteArray besideNow = itemsNow(kHeldLine, beside, true);
  const QByteArray inUseNow = itemsNow("in use", inUse, false);
  return besideNow.isEmpty() || inUseNow.isEmpty() ? QByteArray() : besideNow + inUseNow;
}

bool DeliveryNotes::heldEarlier(const QString& folder, const QByteArray& state) {
  const std::optional<QByteArray> last = noteAfter(folder + "/" + kHeld, state);
  return last && *last == "held";
}

void DeliveryNotes::held(const QString& folder, const QByteArray& state) {
  writeNote(folder + "/" + kHeld, state, "held");
}

void DeliveryNotes::forget(const QString& folder) {
  for (const QString& name : {kRefused, kHeld})
    if (BoundedInput::entryExists(folder + "/" + name)) QFile::remove(folder + "/" + name);
}
