#pragma once

#include <sys/stat.h>

#include <QList>
#include <QString>
#include <QStringList>

#include "atlasmove/ItemIdentity.h"
#include "atlasmove/SupportMoveRecord.h"

// A look at the folders a move named, taken before its settling acts and again after them: where
// each item the record names is now, proven by identity or by content, or found as the very
// object recorded though changed since, and what else lies under the names the move uses. Every
// decision and every message of the settling is built from one.
namespace SettleLook {
// Discard: the name an item is given just before it is removed.
enum class Place { Nowhere, Source, Staging, Name, Old, Aside, Discard };

// Where a recorded item was found, and the item as it was then: an act on it proves by that
// stat that it acts on the very item found.
struct Found {
  Place place = Place::Nowhere;
  QString path;
  struct stat st {};
  // Proven by what it holds, not as the very object recorded.
  bool byContent = false;
  // The very object recorded, but not proven to hold what it held: it may be placed, as a rename
  // loses nothing, but never removed on the record's word.
  bool changed = false;
  // Not proven at all, but lying under the name the move gave that item in the support folder
  // (a look that takes what it cannot prove by its name): it may be renamed within the support
  // folder, so that a whole atlas is in use, but goes nowhere else and is never removed.
  bool byName = false;
  bool found() const { return place != Place::Nowhere; }
};

struct Item {
  Found brought;
  Found replaced;
  // The item's own name in the folder holds what neither is; foreign is where, when it does.
  bool nameForeign = false;
  Found foreign;
  // What holds the name is the very object the move brought, changed since: of its kind, on its
  // device and inode.
  bool foreignBrought = false;
  // The entry names of the folder under the move's hidden names for the item that hold what
  // neither is.
  QStringList foreignHidden;
};

struct Look {
  QString folder;
  QList<Item> items;  // in the record's order
  // What was read of the items' contents, for later looks and proofs; none when nullptr.
  ItemIdentity::Contents* contents = nullptr;
  // The entry names of the folder under which an item of the move was found.
  QStringList proven() const;
};

// What the folders hold of the move recorded; contents keeps what was read of them for the
// next look. With byName, what no proof finds is taken from under the name the move gave it in
// the support folder, of the kind recorded: where the record keeps nothing a copy of the home
// proves (a folder it only renamed, a record of an earlier viewer), so that one whole atlas can
// be put in use by renames alone.
Look take(const QString& folder, const SupportMoveRecord::Record& record,
          ItemIdentity::Contents* contents, bool byName = false);

// The path of the item's name, its hidden names, and its place in the folder of replaced items.
QString at(const QString& folder, const QString& name);
QString discardName(const QString& itemName);
QString asidePath(const QString& folder, const SupportMoveRecord::Record& record,
                  const SupportMoveRecord::Entry& e);
}  // namespace SettleLook
