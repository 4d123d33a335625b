#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "app/SupportCopy.h"

// Moving support files into the support folder without ever losing the old or the new copy.
namespace SupportMove {
// What a move that succeeded leaves to tell.
struct Moved {
  // The first error of removing or keeping aside a replaced item, which is then left beside under
  // a hidden name and put aside at the next start-up; 0 when there was none.
  int asideError = 0;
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
// checked, and removed last. Throws IOException when the move itself fails, in which case source
// and the old item are where they were; its message is a clause, without a full stop. The
// Desktop, the support folder and any folder that holds the support folder are refused. With
// keepOldIn given (a folder directly in folder, whose name begins "Replaced atlas "), a replaced
// item is not removed but moved into that folder (made when needed) under its name.
// A source copied across file systems loses only what the check of the copy counted and what is
// still as it was counted.
Moved moveInto(const QString& source, const QString& folder, const QString& name,
               const QString& keepOldIn = QString());

// Moves a group of items that belong together into folder, each under its name, as moveInto
// moves one: none is put in place unless all can be, and an item of a name already there is
// replaced (kept in keepOldIn, or removed) even when the group brings nothing of that name (an
// item with no source). The copied sources are removed last to first, the first item's only once
// the others are gone. While it works, the move keeps a record in folder (SupportMoveRecord): a
// failure is put back as a move cut off by a kill is at the next start-up (SupportMoveMend), and
// no other move into folder starts before its record is gone.
struct Item {
  QString source;
  QString name;
};
Moved moveGroupInto(const QList<Item>& group, const QString& folder,
                    const QString& keepOldIn = QString());

// Tests run something between the check of a copy and the removal of its source (nullptr: no
// longer).
void setBeforeSourceRemovalHook(std::function<void(const QString& source)> hook);

// True for a name a move gives the item it brings in or sets aside while it works
// (".<name>.incoming" or ".<name>.old", a number after it when that was taken): what such an
// item holds may be the only copy when a move was interrupted.
bool isWorkingName(const QString& entryName);

// True when path names the same item as, or a folder that holds, other.
bool holds(const QString& path, const QString& other);
// Where other lies below path, as a relative path ("" for the same item), both taken as they are
// on disk (links resolved); none when path does not hold other.
std::optional<QString> pathWithin(const QString& path, const QString& other);
}  // namespace SupportMove
