/*
 * Moves the leftovers of a delivery out of the places where start-up looks for one, into a folder
 * of their own beside the application. Where a removal was cut off, putBack runs first and keep
 * after it, as keep is handed items by the names putBack restores. madeBefore lets keep and
 * keptBefore find the folder of an earlier start again by its date. Failures travel in Kept and
 * PutBack as a path and an error number, and keptSentence and putBackSentence turn these results
 * into text for the user.
 */
#include "atlasmove/DeliveryRest.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <string>
#include <vector>

#include "atlasmove/DeliveryNotes.h"
#include "atlasmove/DeliveryTexts.h"
#include "atlasmove/FolderEntries.h"
#include "atlasmove/ItemTree.h"
#include "atlasmove/MoveSteps.h"
#include "atlasmove/ProvenRemoval.h"
#include "atlasmove/Remover.h"
#include "atlasmove/SettleReport.h"
#include "atlasmove/SupportMoveRecord.h"
#include "atlasmove/SupportPlaces.h"
#include "common/BoundedInput.h"
#include "common/FileTools.h"
#include "database/SqliteCompanions.h"
#include "platform/Clock.h"

namespace {
// Entries of the application folder looked through for private names, however many it holds.
constexpr int kMostEntries = 100000;

// The names of the entries of folder, the first most of them; none when it cannot be read.
QStringList entriesOf(const QString& folder, int most) {
  QStringList names;
  for (const std::string& name :
       FolderEntries::firstEntries(MoveSteps::bytesOf(folder).constData(), std::size_t(most)))
    names << QFile::decodeName(QByteArray::fromStdString(name));
  return names;
}

// A folder of that path a start made for what stays of a delivery, which can take the items
// named: a real folder holding nothing but items of a delivery, none of those names.
bool takesMore(const QString& path, const QStringList& names) {
  struct stat st {};
  // lstat does not follow a link, so a link to a folder is turned down here even if its target
  // would do.
  if (::lstat(MoveSteps::bytesOf(path).constData(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
  // A delivery's items are few: a folder holding more is none of these.
  const QStringList there = entriesOf(path, 16);
  for (const QString& name : there)
    if (!SupportMoveRecord::isItemName(name) || names.contains(name)) return false;
  // The listing stops at 16 names, so 16 means 16 or more: 15 items pass, 16 do not. An empty
  // folder passes too, as a start can be cut off between making it and the first move.
  return there.size() < 16;
}
}  // namespace

// Compares text and looks nothing up on disk, so appFolder has to be spelled as it is in path,
// without a slash at its end.
bool DeliveryRest::isItemBeside(const QString& path, const QString& appFolder) {
  const QFileInfo info(path);
  return info.path() == appFolder && SupportMoveRecord::isItemName(info.fileName());
}

QStringList DeliveryRest::hiddenItemsBeside(const QString& appFolder) {
  const QString database = QString::fromLatin1(SupportPlaces::kDatabaseName);
  std::vector<std::string> items{MoveSteps::bytesOf(SupportPlaces::kImagesName).toStdString()};
  // The empty suffix in front stands for the database itself, so it is matched like its
  // companions.
  for (const QString& suffix : QStringList{QString()} + SqliteCompanions::suffixes())
    items.push_back(MoveSteps::bytesOf(database + suffix).toStdString());
  QStringList hidden;
  for (const QString& entry : entriesOf(appFolder, kMostEntries)) {
    if (!entry.startsWith('.')) continue;
    const std::string name = MoveSteps::bytesOf(entry).toStdString();
    for (const std::string& item : items)
      if (ProvenRemoval::isPrivateNameOf(name, item)) {
        hidden << appFolder + "/" + entry;
        // One match is enough; going on could list the same entry twice.
        break;
      }
  }
  // The folder gives its entries in no set order; sorting keeps the result, and the messages made
  // from it, the same from run to run.
  hidden.sort();
  return hidden;
}

// Works in two passes: first the entries directly in appFolder, then what lies inside the items.
// One failure does not stop the rest; failedAt and error tell of the first.
DeliveryRest::PutBack DeliveryRest::putBack(const QString& appFolder) {
  PutBack put;
  const ItemTree::OpenFd folder{
      ItemTree::openFolder(AT_FDCWD, MoveSteps::bytesOf(appFolder).constData())};
  if (folder.fd < 0) {
    put.failedAt = appFolder;
    put.error = errno;
    return put;
  }
  Remover walk;
  const QByteArray at = MoveSteps::bytesOf(appFolder) + '/';
  for (const QString& hidden : hiddenItemsBeside(appFolder)) {
    const std::string entry = MoveSteps::bytesOf(QFileInfo(hidden).fileName()).toStdString();
    const std::optional<std::string> name = ProvenRemoval::privateOf(entry);
    const ProvenRemoval::Result r = ProvenRemoval::restore(folder.fd, entry.c_str(), name,
                                                           at + QByteArray::fromStdString(entry));
    if (r.error != 0 && put.error == 0) {
      put.failedAt = hidden;
      put.error = r.error;
    }
    // An entry that failed or is gone has no new place to report, so it goes into neither list.
    if (r.error != 0 || r.gone) continue;
    if (r.keptAs.isEmpty())
      put.back << appFolder + "/" + QFile::decodeName(QByteArray::fromStdString(*name));
    else
      put.keptAs << r.keptAs;
  }
  // What lies below the delivery's items under private names goes back too.
  for (const QString& item : DeliveryNotes::itemsBeside(appFolder)) {
    // The items are looked up after the pass above, so a picture folder that has just got its name
    // back is walked as well.
    const QByteArray name = MoveSteps::bytesOf(QFileInfo(item).fileName());
    walk.restoreWithin({folder.fd, name.constData(), MoveSteps::bytesOf(item)}, 0);
  }
  put.back << walk.result.cutRestored;
  for (const SupportCopy::Removal::CutKept& k : walk.result.cutKept) put.keptAs << k.keptAt;
  // An error from the first pass stands; the walk's is reported only when there was none.
  if (walk.result.error != 0 && put.error == 0) {
    put.failedAt = walk.result.failedItem;
    put.error = walk.result.error;
  }
  return put;
}

QString DeliveryRest::madeBefore(const QString& appFolder, const QString& dated,
                                 const QStringList& names) {
  // Tries the numbered names in turn and ends at the first that is free. A folder in the way that
  // cannot take the names is passed over: if the first holds something else and the second fits,
  // the second is returned. An empty dated is not caught here; the callers in this file check it
  // first.
  const QString base = QString::fromLatin1(SupportPlaces::kRestPrefix) + dated;
  // Another start made it under the first of these names that was free then.
  for (int n = 1; n < 10000; ++n) {
    const QString folder = appFolder + "/" + SupportPlaces::numbered(base, n);
    if (!BoundedInput::entryExists(folder)) return {};
    if (takesMore(folder, names)) return folder;
  }
  return {};
}

DeliveryRest::Kept DeliveryRest::keptBefore(const QString& appFolder, const QString& dated) {
  Kept kept;
  if (dated.isEmpty()) return kept;
  const QString folder = madeBefore(appFolder, dated);
  if (!folder.isEmpty()) kept.names = entriesOf(folder, 16);
  kept.names.sort();
  // A folder that was made but never filled counts as nothing kept, so folder stays empty with
  // names.
  if (!kept.names.isEmpty()) kept.folder = folder;
  return kept;
}

// Moves the items as a group: when one fails, those moved by this call are renamed back. The
// result can still have both folder and stays set, when some item could not go back.
DeliveryRest::Kept DeliveryRest::keep(const QString& appFolder, const QStringList& items,
                                      const QString& dated) {
  Kept kept;
  if (items.isEmpty()) return kept;
  QStringList names;
  // names runs parallel to items, so names[i] is the target name of items[i] below.
  for (const QString& item : items) names << QFileInfo(item).fileName();
  const QString date =
      dated.isEmpty() ? Clock::now().local.toString(QStringLiteral("yyyy-MM-dd HH.mm.ss")) : dated;
  const QString base = QString::fromLatin1(SupportPlaces::kRestPrefix) + date;
  // One made for them at a start cut off as it moved them there takes the rest, and keeps what it
  // holds.
  QString folder = dated.isEmpty() ? QString() : madeBefore(appFolder, date, names);
  // Rebuilds stays from what is on disk at that moment, so after a failed move it has to be called
  // once the items have been moved back.
  const auto failed = [&](const QString& at, int error) {
    kept.folder.clear();
    kept.names.clear();
    kept.failedAt = at;
    kept.error = error;
    kept.stays.clear();
    for (const QString& item : items)
      if (BoundedInput::entryExists(item)) kept.stays << item;
    return kept;
  };
  bool made = false;
  QStringList before;
  if (!folder.isEmpty()) {
    before = entriesOf(folder, 16);
  } else {
    const QString name = SupportPlaces::unusedName(
        appFolder, [&](int n) { return SupportPlaces::numbered(base, n); });
    if (name.isEmpty()) return failed(appFolder + "/" + base, EEXIST);
    folder = appFolder + "/" + name;
    if (const int error = MoveSteps::before("make " + folder)) return failed(folder, error);
    // mkdir fails on a name that exists, so a folder that turned up since the name was chosen is
    // not taken over.
    if (::mkdir(MoveSteps::bytesOf(folder).constData(), 0777) != 0) return failed(folder, errno);
    made = true;
  }
  QStringList moved;
  for (qsizetype i = 0; i < items.size(); ++i) {
    const QString to = folder + "/" + names[i];
    // Within the application folder: a rename on one disk, never replacing anything.
    int error = MoveSteps::before("keep " + items[i] + " in " + folder);
    if (error == 0)
      error = MoveSteps::renameNoReplace(MoveSteps::bytesOf(items[i]), MoveSteps::bytesOf(to));
    // An item that is no longer there is nothing to keep and does not undo the others.
    if (error == ENOENT) continue;
    if (error != 0) {
      // No item is left beside the application without the rest: those moved go back.
      for (const QString& name : moved)
        MoveSteps::renameNoReplace(MoveSteps::bytesOf(folder + "/" + name),
                                   MoveSteps::bytesOf(appFolder + "/" + name));
      // Say ZorData.sqlite was moved and Rar_Azodav then fails. If the database goes back, stays
      // lists both and names gets nothing new. If it cannot, stays lists only Rar_Azodav, and the
      // loop below puts the database into names with the folder.
      failed(items[i], error);
      // What could not go back is still kept there; a folder made for nothing goes again.
      for (const QString& name : before + moved)
        if (BoundedInput::entryExists(folder + "/" + name)) {
          kept.folder = folder;
          kept.names << name;
        }
      // Only a folder made by this call is removed; one found from an earlier start is left, even
      // if empty.
      if (made && kept.names.isEmpty()) ::rmdir(MoveSteps::bytesOf(folder).constData());
      return kept;
    }
    moved << names[i];
  }
  if (made && moved.isEmpty()) ::rmdir(MoveSteps::bytesOf(folder).constData());
  // What an earlier start had put there is reported along with what was moved now.
  kept.names = before + moved;
  if (!kept.names.isEmpty()) kept.folder = folder;
  return kept;
}

QString DeliveryRest::keptSentence(const Kept& kept, bool partWent) {
  using namespace DeliveryTexts;
  // Both parts can be told at once, when a move failed and an item could not go back. The values
  // go in with one arg call, so a "%2" within a path is not taken for a placeholder.
  QString text;
  if (!kept.folder.isEmpty())
    text = (partWent ? kRestKept : kRestKeptUnproven)
               .arg(kept.folder, SettleReport::spoken(kept.names));
  if (kept.error != 0 && !kept.stays.isEmpty())
    text += QString(text.isEmpty() ? "" : " ") +
            kRestNotKept.arg(
                kept.failedAt, FileTools::ErrorText(kept.error), SettleReport::spoken(kept.stays),
                kept.stays.size() == 1 ? QStringLiteral("stays") : QStringLiteral("stay"));
  return text;
}

QString DeliveryRest::putBackSentence(const PutBack& put, const Kept& kept) {
  using namespace DeliveryTexts;
  // Follows each path into the kept folder. With ZorData.sqlite kept in "/App/Rest of delivery D",
  // "/App/ZorData.sqlite" becomes "/App/Rest of delivery D/ZorData.sqlite"; a path of no kept item
  // stays as it is.
  const auto now = [&](const QStringList& paths) {
    QStringList at;
    for (QString path : paths) {
      for (const QString& name : kept.names)
        path = nowAt(path, QFileInfo(kept.folder).path() + "/" + name, kept.folder + "/" + name);
      at << path;
    }
    return SettleReport::spoken(at);
  };
  QString text;
  if (!put.back.isEmpty())
    text = (put.back.size() == 1 ? kPutBackOne : kPutBackMany).arg(now(put.back));
  if (!put.keptAs.isEmpty())
    text += QString(text.isEmpty() ? "" : " ") + kPutBeside.arg(now(put.keptAs));
  return text;
}

QString DeliveryRest::nowAt(const QString& path, const QString& source, const QString& keptAs) {
  if (keptAs.isEmpty() || source.isEmpty()) return path;
  if (path == source) return keptAs;
  // The slash keeps a mere common beginning from matching: for source "/App/Rar_Azodav",
  // "/App/Rar_Azodav/a" is moved along, "/App/Rar_Azodav (not removed)" is not.
  if (path.startsWith(source + "/")) return keptAs + path.mid(source.size());
  return path;
}
