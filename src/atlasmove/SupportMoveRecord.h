#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include "atlasmove/ItemIdentity.h"

// The record a group move keeps in the folder it moves into while it works. A move cut off (the
// viewer killed, or renames failing so that nothing could be put back) leaves its items under
// hidden names; the record says which belong together, how far the move got, and what each item
// was as the move made or found it, so that the next start-up (MoveSettle) finishes or undoes
// it, touching only what is provably the move's own. Where each item came from is kept relative
// to the folders the viewer ran in (the support folder, the folder holding the application, the
// home), with those folders as they were, so that a record read where the viewer runs in other
// folders (a copied or moved home, another application folder) tells the place it names there
// from the one it was written with (SourcePlaces decides between them).
namespace SupportMoveRecord {
// The record's name in the folder.
inline const QString kName = QStringLiteral(".divevazud-move");

enum class Phase {
  BringingIn,  // not every item has arrived under its hidden name: the move is undone
  Placing,     // every item has arrived whole: the move is finished
  Undoing,     // the move failed after every item had arrived and is being put back
  Removing,    // every item is in place and the copies' sources are going: the move is done,
               // and only that removal is finished
};

using ItemIdentity::Identity;

struct Entry {
  QString name;     // in the folder
  QString source;   // where it came from; empty when the group brings nothing of that name
  QString staging;  // the hidden names in the folder of the item brought in and the one replaced
  QString old;
  bool copied = false;   // brought in by a copy, its source untouched until all is placed
  Identity brought;      // the item brought in, under staging or name
  Identity replaced;     // the item of that name it replaces, set aside under old; unknown: none
  QByteArray sourceSum;  // a copy's: its source as counted (ItemTree::digest)
  // Where the source lies in the folders the viewer runs in now, when the record was written in
  // others and that is another place than source; empty otherwise.
  QString sourceNow;
  // Nothing is put back into the source or removed from it: it is not proven to be a place of
  // the folders the viewer runs in now.
  bool sourceAlone = false;
  // Where the source was as the record was written, when it is taken where it lies now instead.
  QString sourceWritten;
};

// Whether the record was written in the folders the viewer runs in now: the support folder the
// same (Own) or another (Other); Unknown for a record of an earlier form, which does not say.
enum class Tree { Own, Other, Unknown };

struct Record {
  Phase phase = Phase::BringingIn;
  QString aside;  // the name in the folder of the folder replaced items are kept in; empty: none
  Tree tree = Tree::Own;
  // The support folder it was written in, when it says so and that is another (Tree::Other).
  QString writtenFolder;
  QList<Entry> entries;
};

// The parts of a name a move gives an item in the folder while it works: ".<item>.incoming" for
// the item it brings in, ".<item>.old" for the one that item replaces, ".<item>.discard" for one
// it is about to remove, each with a number after it when that name was taken. The item is empty
// for any other name.
struct WorkingName {
  QString item;
  QString role;    // "incoming", "old" or "discard"
  QString number;  // empty: none
};
WorkingName workingName(const QString& entryName);
// The nth hidden name of base (".<item>.<role>"): base itself, then base + ".2", and so on.
QString hiddenName(const QString& base, int n);
// The names a move gives the items of an atlas in the support folder: the database, the files
// SQLite keeps beside it, and the image folder.
bool isItemName(const QString& name);
// The index of the entry of the database whose companion (-journal, -wal, -shm) entry i is; -1
// when it is none, or the record names no such database.
qsizetype databaseOf(const Record& record, qsizetype i);

// True when folder holds a record (whatever it is).
bool exists(const QString& folder);
// Writes the record into folder as a whole or not at all; throws IOException.
void write(const QString& folder, const Record& record);
// Reads the record in folder (under name: kName, or the private name its removal gives it) and
// holds it to what a move writes; an empty text, or why it cannot be used.
QString read(const QString& folder, Record& record, const QString& name = kName);
// Removes the record from folder, only as a record a move wrote; 0, or the error number it
// stays for (EEXIST: something else holds its name).
int remove(const QString& folder);
// Removes what a write or a removal of the record cut off left under its fresh or private name,
// only as that.
void removeCutOff(const QString& folder);
// Those names.
QStringList cutOffNames();
}  // namespace SupportMoveRecord
