#include "atlasmove/SourcePlaces.h"

#include <sys/stat.h>

#include <QFileInfo>
#include <QMap>
#include <utility>

#include "atlasmove/MoveSteps.h"
#include "atlasmove/SettleLook.h"
#include "atlasmove/SupportPlaces.h"
#include "platform/SpecialFolders.h"

namespace {
using SupportMoveRecord::Entry;
using SupportMoveRecord::Record;

// True when the item at path is the recorded one, or holds what it holds where it was (original)
// when the record keeps no content of it.
bool provenAt(const QString& path, const ItemIdentity::Identity& id,
              ItemIdentity::Contents* contents, const QString& original = {}) {
  struct stat st {};
  if (!id.known() || ::lstat(MoveSteps::bytesOf(path).constData(), &st) != 0) return false;
  if (ItemIdentity::proves(path, st, id, contents)) return true;
  return id.content.isEmpty() && !original.isEmpty() && original != path &&
         ItemIdentity::provesAgainst(path, st, original, id, contents);
}

// A record that does not say where it was written was written here when an item of the move lies
// in the folder as the very object it recorded (its device and inode with its time), not merely
// one of the same content: a copied home gives every item another inode.
bool writtenHere(const QString& folder, const Record& record) {
  for (const Entry& e : record.entries) {
    const QStringList places = {SettleLook::at(folder, e.name), SettleLook::at(folder, e.staging),
                                SettleLook::at(folder, e.old),
                                SettleLook::at(folder, SettleLook::discardName(e.name)),
                                SettleLook::asidePath(folder, record, e)};
    for (const ItemIdentity::Identity& id : {e.brought, e.replaced}) {
      for (const QString& place : places) {
        if (place.isEmpty() || !id.known()) continue;
        const ItemIdentity::Identity there = ItemIdentity::of(place);
        if (there.device == id.device && there.inode == id.inode && there.kind == id.kind &&
            (id.modified < 0 || there.modified == id.modified))
          return true;
      }
    }
  }
  return false;
}
}  // namespace

bool SourcePlaces::insideNow(const QString& path) {
  for (const QString& base :
       {SupportPlaces::supportFolder(), SupportPlaces::appFolder(), SpecialFolders::home()})
    if (!base.isEmpty() && SupportPlaces::holds(base, path)) return true;
  return false;
}

QString SourcePlaces::aloneClause(const Entry& e) {
  if (!insideNow(e.source)) return e.source + " lies outside the folders this viewer runs in now";
  // Its place is the same now, but the support folder is another.
  if (e.source == e.sourceNow || e.sourceNow.isEmpty())
    return e.source +
           " holds nothing the move brought from there, and the move was made in other folders "
           "than this viewer runs in now";
  return e.source +
         " lies in the folders the move was made in, which are not those this viewer runs in now";
}

void SourcePlaces::resolve(const QString& folder, Record& record,
                           ItemIdentity::Contents* contents) {
  const bool own = record.tree == SupportMoveRecord::Tree::Own ||
                   (record.tree == SupportMoveRecord::Tree::Unknown && writtenHere(folder, record));
  // A record of this support folder names places as the viewer runs now, but where it was written
  // from another application folder; one of an earlier form names them as it always did.
  const auto asWritten = [&](const Entry& e) {
    return own && (e.sourceNow.isEmpty() || record.tree == SupportMoveRecord::Tree::Unknown);
  };
  // The sources of one folder as written go together: one of them found where that folder is now
  // shows where the others belong too.
  QMap<QString, QList<qsizetype>> groups;
  for (qsizetype i = 0; i < record.entries.size(); ++i) {
    const Entry& e = record.entries[i];
    if (e.source.isEmpty() || e.sourceAlone || asWritten(e)) continue;
    groups[QFileInfo(e.source).path()].append(i);
  }
  for (const QList<qsizetype>& group : groups) {
    bool foundNow = false, foundThen = false;
    for (const qsizetype i : group) {
      const Entry& e = record.entries[i];
      // Where it lies now: elsewhere, or where it was written, that place being one of now.
      const QString now = !e.sourceNow.isEmpty() ? e.sourceNow
                          : insideNow(e.source)  ? e.source
                                                 : QString();
      foundNow = foundNow || (!now.isEmpty() && provenAt(now, e.brought, contents, e.source));
      foundThen =
          foundThen || (own && e.source != e.sourceNow && provenAt(e.source, e.brought, contents));
    }
    for (const qsizetype i : group) {
      Entry& e = record.entries[i];
      if (foundNow && !e.sourceNow.isEmpty())
        e.sourceWritten = std::exchange(e.source, e.sourceNow);
      else if (foundNow && insideNow(e.source))
        continue;
      // The place it was written with, by a record of this support folder: where the move's
      // items still are, or inside the folders the viewer runs in now.
      else if (!own || e.source == e.sourceNow || !(foundThen || insideNow(e.source)))
        e.sourceAlone = true;
    }
  }
}
