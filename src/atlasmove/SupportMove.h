#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "atlasmove/SupportCopy.h"

class FolderLock;

// Moving support files into the support folder without ever losing the old or the new copy.
namespace SupportMove {
// What a move leaves to tell when it did not fail at once.
struct Moved {
  // Everything it brought is in place.
  bool done = true;
  // When not done: why it failed, a clause; and what the folders hold now, in sentences.
  QString failure;
  QString told;
  // The support folder holds what it held before.
  bool oldInPlace = false;
  // The folder the replaced items were kept in, when it holds any of them.
  QString keptIn;
  // Copied sources that stay, whole or in part (SupportCopy::removeSources).
  QList<SupportCopy::Left> sourcesLeft;
  // Why the move's record could not be removed; empty when it was. Until it is, no other move
  // into the folder starts, and the next start-up removes it.
  QString recordStays;
  // What the user is told of the sources and the record, a sentence each.
  QStringList sentences() const;
};

// Moves source (a file or a folder) into folder under name. An item of that name already there
// is replaced only after the new one is in place; across file systems the source is copied,
// checked, and removed last. Throws IOException when the move is refused or fails and is put
// back whole, in which case source and the old item are where they were; its message is a
// clause, without a full stop. The Desktop, the support folder and any folder that holds the
// support folder are refused. With keepOldIn given (a folder directly in folder, whose name
// begins "Replaced atlas "), a replaced item is not removed but moved into that folder (made
// when needed) under its name.
Moved moveInto(const QString& source, const QString& folder, const QString& name,
               const QString& keepOldIn = QString());

// Moves a group of items that belong together into folder, each under its name, as moveInto
// moves one: none is put in place unless all can be, and an item of a name already there is
// replaced (kept in keepOldIn, or removed) even when the group brings nothing of that name (an
// item with no source). The copied sources are removed last to first, the first item's only once
// the others are gone. The move keeps a record in folder (SupportMoveRecord) and ends, however it
// goes, as a move cut off ends at the next start-up (MoveSettle); no other move into folder
// starts before its record is gone. With held, the caller holds the folder's lock already.
struct Item {
  QString source;
  QString name;
};
Moved moveGroupInto(const QList<Item>& group, const QString& folder,
                    const QString& keepOldIn = QString(), const FolderLock* held = nullptr);

// True for a name a move gives the item it brings in or sets aside while it works
// (".<name>.incoming", ".<name>.old" or ".<name>.discard", a number after it when that was
// taken): what such an item holds may be the only copy when a move was interrupted.
bool isWorkingName(const QString& entryName);

// True when path names the same item as, or a folder that holds, other.
bool holds(const QString& path, const QString& other);
// Where other lies below path, as a relative path ("" for the same item), both taken as they are
// on disk (links resolved); none when path does not hold other.
std::optional<QString> pathWithin(const QString& path, const QString& other);
}  // namespace SupportMove
