#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "atlasmove/MoveSettle.h"
#include "common/RuntimeException.h"

class FolderLock;

// Moving support files into the support folder without ever losing the old or the new copy.
namespace SupportMove {
// What a move throws that failed on an item as it was delivered (it could not be counted, read
// or copied whole, or changed while it was copied) and was put back whole.
class Refused : public IOException {
 public:
  using IOException::IOException;
};

// What a move leaves to tell when it did not fail at once: as a move cut off is settled, with
// why it failed as its why (a clause) when it is not done.
using Moved = MoveSettle::Outcome;

// Moves source (a file or a folder) into folder under name. An item of that name already there
// is replaced only after the new one is in place; across file systems the source is copied,
// checked, and removed last. Throws IOException (Refused for what it failed on as delivered) when
// the move is refused or fails and is put back whole, in which case source and the old item are
// where they were; its message is a clause, without a full stop. The Desktop, the support folder
// and any folder that holds the support folder are refused. A replaced item is never removed: it is
// moved under its name into keepOldIn (a folder directly in folder, whose name begins "Replaced
// atlas "), or, when none is given, into a new folder "Replaced atlas <date>" of folder, made only
// when something is replaced.
Moved moveInto(const QString& source, const QString& folder, const QString& name,
               const QString& keepOldIn = QString());

// Moves a group of items that belong together into folder, each under its name, as moveInto
// moves one: none is put in place unless all can be, and an item of a name already there is
// replaced (kept aside as moveInto keeps it) even when the group brings nothing of that name (an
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

// Moves a database file into folder under the database's name, with the files SQLite keeps
// beside it (its -journal, -wal and -shm): all of them or none. Whatever of those names is
// already in folder is kept in aside, the companions with the database they belong to. The items
// of with go in the same group. Returns and throws as moveGroupInto, which held is passed to.
Moved moveDatabaseInto(const QString& source, const QString& folder, const QString& aside,
                       const QList<Item>& with = {}, const FolderLock* held = nullptr);

// True for a name a move gives the item it brings in or sets aside while it works
// (".<name>.incoming", ".<name>.old" or ".<name>.discard", a number after it when that was
// taken): what such an item holds may be the only copy when a move was interrupted.
bool isWorkingName(const QString& entryName);

}  // namespace SupportMove
