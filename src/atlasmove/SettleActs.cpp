#include "atlasmove/SettleActs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <functional>
#include <string>
#include <vector>

#include "atlasmove/FolderEntries.h"
#include "atlasmove/ItemIdentity.h"
#include "atlasmove/ItemTree.h"
#include "atlasmove/MoveSteps.h"
#include "atlasmove/ProvenRemoval.h"
#include "atlasmove/SourcePlaces.h"
#include "atlasmove/SupportPlaces.h"
#include "common/BoundedInput.h"
#include "common/FileTools.h"
#include "common/RuntimeException.h"

namespace {
using SettleLook::Found;
using SettleLook::Place;
using SupportMoveRecord::Entry;

// Entries of the support folder looked through for what a move left under its names.
constexpr int kMaxFolderEntries = 100000;
const QString kRecordKeptAs = QStringLiteral("record of the move");
// A way back that the folders as they are close: the place taken, or the folder gone.
bool blocks(int error) {
  return error == EEXIST || error == ENOTEMPTY || error == ENOENT || error == ENOTDIR ||
         error == EXDEV;
}

}  // namespace

SettleActs::SettleActs(const QString& folder, SupportMoveRecord::Record& record)
    : folder_(folder), record_(record) {}

QStringList SettleActs::workingNamesIn(const QString& folder) {
  QStringList names;
  for (const std::string& entry : FolderEntries::firstEntries(
           MoveSteps::bytesOf(folder).constData(), std::size_t(kMaxFolderEntries))) {
    const QString name = QFile::decodeName(QByteArray::fromStdString(entry));
    if (isLeftName(name)) names << name;
  }
  names.sort();
  return names;
}

bool SettleActs::isLeftName(const QString& name) {
  if (SupportMoveRecord::isItemName(SupportMoveRecord::workingName(name).item)) return true;
  // What a removal cut off left under its private name: of an item a move left, or of the
  // folder for replaced items.
  const std::optional<std::string> of =
      ProvenRemoval::privateOf(MoveSteps::bytesOf(name).toStdString());
  if (!of) return false;
  const QString original = QFile::decodeName(QByteArray::fromStdString(*of));
  return isLeftName(original) ||
         original.startsWith(QString::fromLatin1(SupportPlaces::kReplacedAtlasPrefix));
}

QString SettleActs::visibleName(const QString& hidden) {
  const std::optional<std::string> of =
      ProvenRemoval::privateOf(MoveSteps::bytesOf(hidden).toStdString());
  if (of) {
    const QString original = QFile::decodeName(QByteArray::fromStdString(*of));
    return (original.startsWith('.') ? visibleName(original) : original) + " (being removed)";
  }
  const SupportMoveRecord::WorkingName w = SupportMoveRecord::workingName(hidden);
  if (w.item.isEmpty()) return hidden.mid(1);
  const QString role = w.role == "incoming" ? QStringLiteral("brought in")
                       : w.role == "old"    ? QStringLiteral("replaced")
                                            : QStringLiteral("not removed");
  return w.item + " (" + role + (w.number.isEmpty() ? QString() : " " + w.number) + ")";
}

// What a failed act is said to have met.
QString SettleActs::errorText(int error) {
  if (error == ESTALE) return QStringLiteral("something else took its name meanwhile");
  return FileTools::ErrorText(error);
}

bool SettleActs::fail(const QString& text) {
  if (error_.isEmpty()) error_ = text;
  return false;
}

void SettleActs::follow(const Found& found, const struct stat& before, const QString& to) {
  for (Entry& e : record_.entries)
    for (ItemIdentity::Identity* id : {&e.brought, &e.replaced})
      if (id->known() && id->device == quint64(found.st.st_dev) &&
          id->inode == quint64(found.st.st_ino))
        ItemIdentity::followRename(*id, before, to);
}

int SettleActs::moveFound(const Found& found, const QString& to) {
  struct stat before {};
  const bool unchanged = ::lstat(MoveSteps::bytesOf(found.path).constData(), &before) == 0 &&
                         ItemTree::unchanged(before, found.st);
  if (const int error = MoveSteps::rename(found.path, to)) return error;
  struct stat now {};
  if (::lstat(MoveSteps::bytesOf(to).constData(), &now) == 0 &&
      ItemTree::sameObject(now, found.st)) {
    if (unchanged) follow(found, before, to);
    return 0;
  }
  // Something else had taken the name since the look: it goes back where it was.
  MoveSteps::rename(to, found.path);
  return ESTALE;
}

bool SettleActs::removeCopy(const Found& found, const Entry& e) {
  // A name of its own: one the record knows already, or the first free one.
  QString privateName = found.path;
  if (found.place != Place::Discard) {
    const QString folder = QFileInfo(found.path).path();
    const QString free = SupportPlaces::unusedName(folder, [&](int n) {
      return SupportMoveRecord::hiddenName(SettleLook::discardName(e.name), n);
    });
    privateName = free.isEmpty() ? QString() : folder + "/" + free;
  }
  const auto failed = [&](const QString& why) {
    return fail("Removing " + found.path + " failed: " + why);
  };
  if (privateName.isEmpty()) return failed(errorText(EEXIST));
  if (privateName != found.path)
    if (const int error = moveFound(found, privateName)) return failed(errorText(error));
  // Nothing goes whose bytes its source does not hold, as read now.
  const SupportCopy::Removal removal =
      SupportCopy::removeCopied(privateName, e.source, false, true, true);
  keptBeside_ << removal.keptBeside;
  if (!removal.unreadable.isEmpty()) copiesUnread_ << removal.unreadable;
  if (removal.error != 0)
    return failed("it stopped at " + removal.failedItem + ": " + errorText(removal.error));
  if (removal.whole() && found.place == Place::Name && found.byContent)
    copiesRemoved_ << "The " + e.name +
                          " that was in the support folder held just what the move "
                          "had copied from " +
                          e.source + ", so it was removed; " + e.source + " still holds it.";
  return true;
}

bool SettleActs::run(const SettlePlan::Plan& plan, const SettleLook::Look& look) {
  switch (plan.way) {
    case SettlePlan::Way::Forward:
      return forward(look);
    case SettlePlan::Way::Back:
      return back(plan, look);
    case SettlePlan::Way::Neither:
      return neither(look);
  }
  return true;
}

bool SettleActs::moved(const Found& found, const QString& to, const QString& what) {
  const int error = moveFound(found, to);
  return error == 0 || fail((what.isEmpty() ? "Moving " + found.path + " to " + to : what) +
                            " failed: " + errorText(error));
}

bool SettleActs::hide(Found& found, Place place, const QString& name, const QString& what) {
  if (!moved(found, at(name), what)) return false;
  found.place = place;
  found.path = at(name);
  return true;
}

bool SettleActs::asideMade() {
  const QString aside = at(record_.aside);
  return QFileInfo(aside).isDir() || QDir(folder_).mkdir(record_.aside) ||
         fail("The folder " + aside + " cannot be made");
}

bool SettleActs::forward(const SettleLook::Look& look) {
  const QString aside = at(record_.aside);
  // What this forward places: the database's companions are placed only beside it.
  const auto placed = [&](qsizetype i) {
    return !record_.entries[i].source.isEmpty() && look.items[i].brought.place != Place::Name;
  };
  QList<Found> old;
  // Every replaced item is set aside before the first new one is placed.
  for (qsizetype i = 0; i < record_.entries.size(); ++i) {
    const Entry& e = record_.entries[i];
    Found r = look.items[i].replaced;
    if (r.place == Place::Name && !hide(r, Place::Old, e.old, "Setting aside the old " + e.name))
      return false;
    old.append(r);
  }
  // So is what else holds a name where an item of the move is to go, or beside the database the
  // move places; the replaced item takes its own name there.
  if (!keepStrangersAside(look, placed, old)) return false;
  for (qsizetype i = 0; i < record_.entries.size(); ++i) {
    const Entry& e = record_.entries[i];
    const Found& b = look.items[i].brought;
    if (!placed(i)) continue;
    if (!moved(b, at(e.name), "Putting " + e.name + " in place")) return false;
  }
  // Kept aside, never deleted: each old item goes where the move was told to keep it.
  for (qsizetype i = 0; i < record_.entries.size(); ++i) {
    const Entry& e = record_.entries[i];
    if (old[i].place != Place::Old && old[i].place != Place::Discard) continue;
    if (!asideMade() || !moved(old[i], aside + "/" + e.name)) return false;
    // Changed, or not to be told so: a record of an earlier viewer keeps nothing of a folder
    // that would show it unchanged.
    if (old[i].changed)
      (ItemIdentity::tellsChange(e.replaced) ? replacedChanged_ : replacedUnproven_)
          << aside + "/" + e.name;
  }
  return true;
}

bool SettleActs::neither(const SettleLook::Look& look) {
  // A companion stays under its name only beside the database it came or was kept with.
  for (qsizetype i = 0; i < record_.entries.size(); ++i) {
    const Entry& e = record_.entries[i];
    const qsizetype database = SupportMoveRecord::databaseOf(record_, i);
    if (database < 0) continue;
    Found b = look.items[i].brought, r = look.items[i].replaced;
    if (b.place == Place::Name && look.items[database].brought.place != Place::Name &&
        !hide(b, Place::Staging, e.staging))
      return false;
    if (r.place == Place::Name && look.items[database].replaced.place != Place::Name &&
        !hide(r, Place::Old, e.old))
      return false;
  }
  return true;
}

bool SettleActs::keepStrangersAside(const SettleLook::Look& look,
                                    const std::function<bool(qsizetype)>& goesThere,
                                    const QList<Found>& keptWith) {
  const QString aside = at(record_.aside);
  for (qsizetype i = 0; i < record_.entries.size(); ++i) {
    const Entry& e = record_.entries[i];
    const qsizetype database = SupportMoveRecord::databaseOf(record_, i);
    if (!look.items[i].nameForeign || !(goesThere(i) || (database >= 0 && goesThere(database))))
      continue;
    const int skip = keptWith.value(i).found() ? 1 : 0;
    const QString name = SupportPlaces::unusedName(
        aside, [&](int n) { return SupportPlaces::numbered(e.name, n + skip); });
    if (!asideMade()) return false;
    if (name.isEmpty()) return fail("No free name for " + e.name + " is left in " + aside);
    const Found& foreign = look.items[i].foreign;
    if (!moved(foreign, aside + "/" + name, "Keeping aside the " + e.name)) return false;
    (look.items[i].foreignBrought ? broughtChanged_ : keptInTheWay_) << aside + "/" + name;
  }
  return true;
}

bool SettleActs::back(const SettlePlan::Plan& plan, const SettleLook::Look& look) {
  QList<Found> brought;
  for (qsizetype i = 0; i < record_.entries.size(); ++i) {
    const Entry& e = record_.entries[i];
    Found b = look.items[i].brought;
    if (b.place == Place::Name && !hide(b, Place::Staging, e.staging)) return false;
    brought.append(b);
  }
  // What the support folder held goes back where it is found, a companion only beside the
  // database it was kept with.
  const auto restored = [&](qsizetype i) {
    const qsizetype database = SupportMoveRecord::databaseOf(record_, i);
    const auto found = [&](qsizetype j) {
      return !record_.entries[j].replaced.known() || look.items[j].replaced.found();
    };
    return record_.entries[i].replaced.known() && look.items[i].replaced.found() &&
           (database < 0 || found(database));
  };
  // What else holds its name, or a companion's name beside it, is kept out of its way.
  const auto goesThere = [&](qsizetype i) {
    return restored(i) && look.items[i].replaced.place != Place::Name;
  };
  if (!keepStrangersAside(look, goesThere)) return false;
  for (qsizetype i = 0; i < record_.entries.size(); ++i) {
    const Entry& e = record_.entries[i];
    const Found& r = look.items[i].replaced;
    if (!restored(i) ||
        (r.place != Place::Old && r.place != Place::Aside && r.place != Place::Discard))
      continue;
    if (!moved(r, at(e.name))) return false;
  }
  for (qsizetype i = 0; i < record_.entries.size(); ++i) {
    const Entry& e = record_.entries[i];
    const Place at = brought[i].place;
    if ((at != Place::Staging && at != Place::Discard) || plan.stuck.contains(i)) continue;
    if (e.copied) {
      Found copy = brought[i];
      copy.byContent = look.items[i].brought.byContent;
      if (look.items[i].brought.place == Place::Name) copy.place = Place::Name;
      if (!removeCopy(copy, e)) return false;
      continue;
    }
    const int error = moveFound(brought[i], e.source);
    if (blocks(error)) {
      stuck_ << e.source + " cannot be put back: " + errorText(error);
    } else if (error != 0) {
      return fail("Moving " + brought[i].path + " to " + e.source + " failed: " + errorText(error));
    }
  }
  return true;
}

void SettleActs::removeSources(ItemIdentity::Contents* contents, const SettleLook::Look& look,
                               bool begun) {
  // A copy in place that no proof finds is no proof that its source may go, nor any other of
  // its group: what stays beside a delivery is never half an atlas.
  QString unprovenCopy;
  for (qsizetype i = 0; i < record_.entries.size() && unprovenCopy.isEmpty(); ++i)
    if (record_.entries[i].copied && look.items.value(i).brought.byName)
      unprovenCopy = record_.entries[i].source;
  QList<SupportCopy::Source> sources;
  for (qsizetype i = 0; i < record_.entries.size(); ++i) {
    const Entry& e = record_.entries[i];
    QString why;
    if (e.sourceAlone)
      why = SourcePlaces::aloneClause(e);
    else if (look.items.value(i).brought.byName)
      why = QStringLiteral("the move cannot prove that copy its own");
    else if (!unprovenCopy.isEmpty())
      why = "it goes only with all that came with it, and the move cannot prove the copy of " +
            unprovenCopy + " its own";
    sources.append({e.source, e.copied, e.sourceSum, at(e.name), !why.isEmpty(), e.brought, why});
  }
  SupportCopy::Removing how;
  how.begun = begun;
  // From the first item removed on, the move is done: no later start undoes it.
  how.beginning = [this] {
    const SupportMoveRecord::Phase was = record_.phase;
    record_.phase = SupportMoveRecord::Phase::Removing;
    try {
      SupportMoveRecord::write(folder_, record_);
      return 0;
    } catch (IOException& e) {
      record_.phase = was;
      return e.errorNumber() != 0 ? int(e.errorNumber()) : EIO;
    }
  };
  sourcesLeft_ = SupportCopy::removeSources(sources, contents, how);
  keepRest(contents);
}

void SettleActs::keepRest(ItemIdentity::Contents* contents) {
  // Only a delivery beside the application, every source of it copied from there, whose removal
  // began; while its copies wait to be written to disk, its record waits with it.
  const QString app = SupportPlaces::appFolder();
  bool delivery = false;
  for (const Entry& e : record_.entries) {
    if (e.source.isEmpty()) continue;
    if (!e.copied || e.sourceAlone || !DeliveryRest::isItemBeside(e.source, app)) return;
    delivery = true;
  }
  if (!delivery || record_.phase != SupportMoveRecord::Phase::Removing) return;
  for (const SupportCopy::Left& l : sourcesLeft_)
    if (l.why == SupportCopy::Left::Why::Unsynced) return;
  // Whole as it was copied, nothing of it went: it is judged as any delivery is.
  QStringList there;
  bool whole = true;
  for (const Entry& e : record_.entries) {
    if (e.source.isEmpty()) continue;
    if (BoundedInput::entryExists(e.source)) there << e.source;
    whole = whole && SettlePlan::sourceWhole(e, contents) &&
            SupportCopy::privateNamesIn(e.source, 1).isEmpty();
  }
  partWent_ = !whole;
  if (whole) return;
  const QString prefix = QString::fromLatin1(SupportPlaces::kReplacedAtlasPrefix);
  // Dated as the folder that keeps what the move replaced.
  const QString dated =
      record_.aside.startsWith(prefix) ? record_.aside.mid(prefix.size()) : QString();
  // With nothing of it left beside the application, a start cut off after it filled the folder
  // kept it all there: that folder is told of.
  rest_ = there.isEmpty() ? DeliveryRest::keptBefore(app, dated)
                          : DeliveryRest::keep(app, there, dated);
  for (SupportCopy::Left& l : sourcesLeft_) {
    const QString name = QFileInfo(l.source).fileName();
    if (there.contains(l.source) && rest_.names.contains(name))
      l.keptIn = rest_.folder + "/" + name;
  }
}

void SettleActs::dropEmptyAside() {
  // The folder for replaced items, made for this move, is no longer wanted once empty.
  if (!record_.aside.isEmpty()) removeIfEmpty(at(record_.aside), true);
}

bool SettleActs::removeIfEmpty(const QString& path, bool folderOnly) {
  const QByteArray bytes = MoveSteps::bytesOf(path);
  const ItemTree::OpenFd dir{
      ItemTree::openFolder(AT_FDCWD, MoveSteps::bytesOf(folder_).constData())};
  const QByteArray name = MoveSteps::bytesOf(QFileInfo(path).fileName());
  struct stat st {};
  if (dir.fd < 0 || ::fstatat(dir.fd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) return true;
  // A folder with nothing in it, or (unless folderOnly) a file of no bytes.
  const auto empty = [&](int d, const char* n, const struct stat& s) {
    if (S_ISREG(s.st_mode)) return !folderOnly && s.st_size == 0;
    if (!S_ISDIR(s.st_mode)) return false;
    const ItemTree::OpenFd inside{ItemTree::openFolder(d, n)};
    std::vector<std::string> names;
    return inside.fd >= 0 && ItemTree::entriesOf(inside.fd, names) && names.empty();
  };
  if (!empty(dir.fd, name.constData(), st)) return false;
  // Only the very item looked at, still empty: rmdir keeps a folder something was put into.
  const ProvenRemoval::Result r = ProvenRemoval::remove(
      dir.fd, name.constData(), bytes,
      [&](int d, const char* n, const struct stat& now) {
        return ItemTree::sameObject(now, st) && empty(d, n, now);
      },
      ProvenRemoval::isPrivateName(name.toStdString()));
  if (!r.keptAs.isEmpty()) keptBeside_ << r.keptAs;
  return r.removed || r.gone;
}

bool SettleActs::keepLeft(bool withRecord, const QStringList& proven) {
  QStringList hidden = workingNamesIn(folder_);
  for (qsizetype i = hidden.size() - 1; i >= 0; --i)
    if (!proven.contains(hidden[i]) && removeIfEmpty(at(hidden[i]))) hidden.removeAt(i);
  if (hidden.isEmpty() && !withRecord) return true;
  if (keptFolder_.isEmpty()) {
    const QString folder =
        at(SupportPlaces::unusedDatedName(folder_, SupportPlaces::kUnfinishedPrefix));
    if (!QDir().mkdir(folder)) return fail("The folder " + folder + " cannot be made");
    keptFolder_ = folder;
  }
  const auto moved = [&](const QString& name, const QString& to) {
    const QString from = at(name);
    const int error = MoveSteps::rename(from, keptFolder_ + "/" + to);
    return error == 0 || fail("Moving " + from + " to " + keptFolder_ + "/" + to +
                              " failed: " + errorText(error));
  };
  for (const QString& name : hidden) {
    if (!moved(name, visibleName(name))) return false;
    kept_ << visibleName(name);
  }
  kept_.sort();
  if (withRecord && !recordKept_) {
    if (!moved(SupportMoveRecord::kName, kRecordKeptAs)) return false;
    recordKept_ = true;
  }
  return true;
}
