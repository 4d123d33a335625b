#include "atlasmove/RefusedDelivery.h"

#include <sys/stat.h>

#include <QCryptographicHash>
#include <QFile>
#include <QSaveFile>

#include "atlasmove/ItemTree.h"
#include "atlasmove/MoveSteps.h"
#include "common/BoundedInput.h"

namespace {
const QByteArray kFirstLine = "divevazud refused delivery 1";
// A delivery is a database, its companions and a picture folder; a why is a sentence or two.
constexpr qint64 kMaxBytes = 64 * 1024;

// One line for the item at path as it is now; empty when nothing is there.
QByteArray itemLine(const QString& path) {
  struct stat st {};
  if (::lstat(MoveSteps::bytesOf(path).constData(), &st) != 0) return {};
  return "item " + MoveSteps::bytesOf(path).toHex() + ' ' + QByteArray::number(quint64(st.st_dev)) +
         ' ' + QByteArray::number(quint64(st.st_ino)) + ' ' +
         QByteArray::number(st.st_mode & S_IFMT, 8) + ' ' +
         QByteArray::number(ItemTree::nanoseconds(st.st_mtim)) + ' ' +
         QByteArray::number(ItemTree::nanoseconds(st.st_ctim)) + '\n';
}

// What the memory says of the items as they are now, without its why and check lines; empty
// when one of them is not there.
QByteArray itemsNow(const QStringList& items) {
  QByteArray text = kFirstLine + '\n';
  for (const QString& item : items) {
    const QByteArray line = itemLine(item);
    if (line.isEmpty()) return {};
    text += line;
  }
  return text;
}

QByteArray checkOf(const QByteArray& text) {
  return QCryptographicHash::hash(text, QCryptographicHash::Sha256).toHex();
}
}  // namespace

QString RefusedDelivery::earlier(const QString& folder, const QStringList& items) {
  const QString path = folder + "/" + kName;
  QByteArray bytes;
  if (BoundedInput::isSymbolicLink(path) ||
      BoundedInput::readRegularFile(path, kMaxBytes, &bytes) != BoundedInput::ReadStatus::Ok)
    return {};
  const QByteArray now = itemsNow(items);
  if (now.isEmpty() || !bytes.startsWith(now)) return {};
  // The why line and a check line of all before it, and nothing else.
  const QList<QByteArray> rest = bytes.mid(now.size()).split('\n');
  if (rest.size() != 3 || !rest[2].isEmpty() || !rest[0].startsWith("why ") ||
      rest[1] != "check " + checkOf(now + rest[0] + '\n'))
    return {};
  const QByteArray why = QByteArray::fromHex(rest[0].mid(4));
  return why.contains('\0') ? QString() : QString::fromUtf8(why);
}

void RefusedDelivery::remember(const QString& folder, const QStringList& items,
                               const QString& why) {
  const QByteArray now = itemsNow(items);
  if (now.isEmpty()) return;
  QByteArray text = now + "why " + why.toUtf8().left(kMaxBytes / 4).toHex() + '\n';
  text += "check " + checkOf(text) + '\n';
  QSaveFile file(folder + "/" + kName);
  if (file.open(QIODevice::WriteOnly) && file.write(text) == text.size()) file.commit();
}

void RefusedDelivery::forget(const QString& folder) {
  const QString path = folder + "/" + kName;
  if (BoundedInput::entryExists(path)) QFile::remove(path);
}
