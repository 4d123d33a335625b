#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

#include "atlasmove/ItemIdentity.h"
#include "atlasmove/ItemTree.h"

// A move between file systems copies: the source is counted first, copied as counted, the copy
// checked to hold the same bytes under the same names, and the source loses only what is provably
// in the copy: each file only once the copy is read at its removal to hold the same bytes.
namespace SupportCopy {
using ItemTree::Counted;

// Makes the top of the copy at to: an empty file or folder, or the link itself, so that it can be
// recorded before anything is in it. 0 or an error number.
int makeTop(const Counted& item, const QString& to);
// Copies into the top made at to what was counted of from: 0 or an error number, and what the
// source held as it was read, empty when anything of it changed meanwhile.
struct Filled {
  int error = 0;
  // The error met the source, not the copy; at the source's entry failedItem (shown readably).
  bool sourceFault = false;
  QString failedItem;
  QByteArray content;
};
Filled fill(const QString& from, const QString& to, const Counted& item);
// Why the copy does not hold what the source, counted as item, held as it was filled (a clause),
// or empty when it does: the same names and kinds, each file with the same bytes, each link with
// the same target. *copied is then the copy with what it holds; *sourceSide tells whether what
// failed lies in the source (it changed while it was copied) or in the copy.
QString checkCopy(const QString& source, const Counted& item, const QString& copy,
                  const QByteArray& sourceContent, ItemIdentity::Identity* copied,
                  bool* sourceSide);
// Writes the item at path to disk, every file and folder in it, and the folder that holds it:
// what a source's removal waits for, so that no power cut leaves an empty copy of a source
// already gone. 0 or an error number.
int sync(const QString& path);

// What removing a source found: the first item it left (as it changed, or is not in the copy),
// and the first error, which stops the removal. Items are shown readably.
struct Removal {
  QString firstLeft;
  int error = 0;
  QString failedItem;
  // The first file that could not be opened to be read, and why; empty when none.
  QString unreadable;
  int unreadableError = 0;
  // What else was found under the name of an item as it was removed and could not go back under
  // it, kept under a name of its own beside it.
  QStringList keptBeside;
  // What a removal cut off at an earlier start had given a private name and is kept under a
  // visible one beside its name, which something else holds now: the item (its private path
  // where its name is not known), and where it is kept.
  struct CutKept {
    QString item;
    bool named = true;
    QString keptAt;
  };
  QList<CutKept> cutKept;
  // What a removal cut off at an earlier start had given a private name and that went now, as
  // its copy holds it, and what went back under its name; each by that name.
  QStringList cutFinished;
  QStringList cutRestored;
  bool whole() const { return firstLeft.isEmpty() && error == 0; }
};
// Removes of the source only what the copy holds byte for byte (link targets alike), each file as
// it is read at its removal, and a folder once nothing is left in it; with dryRun, only tells what
// it would leave. Never follows a link. The roles turn for a copy that goes back: it loses only
// what its source holds, and with beginnings a file that holds the first bytes of its source's
// goes too, as a copy cut off while it was filled holds, and so does an empty one. Each item goes
// as ProvenRemoval removes it; with ownName, source has a name of its own already. An item under
// a private name that nothing in the copy proves goes back under its name, or is kept visibly
// beside it.
// beforeFirst runs once, just before the first item is renamed to its private name: an error
// number it returns ends the removal there, with nothing renamed.
Removal removeCopied(const QString& source, const QString& copy, bool dryRun = false,
                     bool beginnings = false, bool ownName = false,
                     const std::function<int()>& beforeFirst = {});
// Finishes in source only what a removal cut off at an earlier start left under private names:
// each goes where the copy's item of its name proves it, once the copy is on disk, and only
// with mayRemove; otherwise back under its name, or visibly beside it. Nothing else is touched.
Removal finishCutOff(const QString& source, const QString& copy, bool ownName, bool mayRemove);

// A source of a group as the move recorded it.
struct Source {
  QString path;  // empty when the group brings nothing of that name
  bool copied = false;
  QByteArray sum;      // a copy's source as counted (ItemTree::digest)
  QString copy;        // the copy in place
  bool alone = false;  // not proven a place of the folders the viewer runs in now: never removed
  ItemIdentity::Identity brought;  // the copy as recorded
  QString aloneWhy;                // why it is left alone, as a clause (SourcePlaces::aloneClause)
};
// How the copied sources of a group go.
struct Removing {
  // Their removal began at an earlier start, once every copy was in place: it is finished, each
  // item going where its copy still holds it, whatever else changed since.
  bool begun = false;
  // Runs once, just before the first item is renamed to its private name, as the removal begins;
  // an error number it returns keeps every source.
  std::function<int()> beginning;
};
// A copied source that stays, whole or in part, after the move.
struct Left {
  enum class Why {
    Removal,      // its removal left something, or failed: removal says what
    Changed,      // it is no longer what was copied, so it was left whole
    CopyChanged,  // its copy is no longer what was recorded, so it was left whole
    HeldBack,     // not removed, as another source of its group stays
    Alone,        // outside the folders the viewer runs in now, so never removed
    Unsynced,     // the copies could not be written to disk: removal says why
  };
  QString source;
  Removal removal;
  Why why = Why::Removal;
  QString aloneWhy;  // Alone: why, as a clause
  // Its removal had begun: what stays of it is the rest of a delivery taken in.
  bool begun = false;
  // Where what stays of it is kept now, when it was moved there from source (DeliveryRest);
  // empty while it stays where it was.
  QString keptIn;
  // What a removal cut off at an earlier start left under private names in a source left alone,
  // where the viewer does not act (the first few, by their paths).
  QStringList hidden;
  qsizetype hiddenMore = 0;
};
// Removes the copied sources of a group (in group order), each only while it holds only what its
// copy holds, as both are read at the removal: last to first, the group's first only once no
// other source is there any more, and none before every copy is on disk. A source that holds
// anything else, or a copy that cannot be written to disk, leaves every source of the group
// whole, so that what stays beside a delivery is never part of an atlas; so is one whose copy is
// no longer what was recorded. Once the removal has begun (how.begun), it is finished instead:
// each item goes where its copy still holds it, the rest stays. Returns what stays.
QList<Left> removeSources(const QList<Source>& sources, ItemIdentity::Contents* contents,
                          const Removing& how = {});
// The paths of what lies under private names a removal gives in the item at path, the item
// itself included: the first most of them, and how many more.
QStringList privateNamesIn(const QString& path, qsizetype most, qsizetype* more = nullptr);
// What the user is told of a source that stays, in a sentence, and of what a removal cut off at
// an earlier start left of it, kept beside its name, in one more each.
QString leftSentence(const Left& left);
}  // namespace SupportCopy
