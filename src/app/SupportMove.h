#pragma once

#include <QList>
#include <QString>
#include <functional>
#include <optional>

// Moving support files into the support folder without ever losing the old or the new copy.
namespace SupportMove {
// Moves source (a file or a folder) into folder under name. An item of that name already there
// is replaced only after the new one is in place; across file systems the source is copied,
// checked, and removed last. Returns 0, or the error number of removing (or keeping aside) the
// replaced item, which is then left beside under a hidden name. Throws IOException when the move
// itself fails, in which case source and the old item are where they were. The Desktop, the support
// folder and any folder that holds the support folder are refused. With keepOldIn given, a replaced
// item is not removed but moved into that folder (made when needed) under its name.
// A source copied across file systems loses only what the check of the copy counted and what is
// still as it was counted; with leftInSource given, it is set to the first item (shown readably)
// left there because it was added, changed or replaced meanwhile, and stays empty otherwise.
int moveInto(const QString& source, const QString& folder, const QString& name,
             const QString& keepOldIn = QString(), QString* leftInSource = nullptr);

// Moves a group of items that belong together into folder, each under its name, as moveInto
// moves one: none is put in place unless all can be, and an item of a name already there is
// replaced (kept in keepOldIn, or removed) even when the group brings nothing of that name (an
// item with no source). Returns the first error of removing or keeping aside a replaced item;
// leftInSource is given the first item left in any source. While it works, the move keeps a
// record in folder (SupportMoveRecord): what a failure cannot put back, or a move cut off by a
// kill, is put right at the next start-up, and no other move into folder starts before.
struct Item {
  QString source;
  QString name;
};
int moveGroupInto(const QList<Item>& group, const QString& folder,
                  const QString& keepOldIn = QString(), QString* leftInSource = nullptr);

// What the user is told when a copied source was left because it changed: leftItem is what
// moveInto gave for it.
QString sourceLeftMessage(const QString& source, const QString& leftItem);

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
