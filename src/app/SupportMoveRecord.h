#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>

// The record a group move keeps in the folder it moves into while it works. A move cut off (the
// viewer killed, or renames failing so that nothing could be put back) leaves its items under
// hidden names; the record says which belong together, how far the move got, and what each item
// was as the move made or found it, so that the next start-up (SupportMoveMend) finishes or
// undoes it, touching only what is provably the move's own.
namespace SupportMoveRecord {
// The record's name in the folder.
inline const QString kName = QStringLiteral(".divevazud-move");

enum class Phase {
  BringingIn,  // not every item has arrived under its hidden name: the move is undone
  Placing,     // every item has arrived whole: the move is finished
  Undoing,     // the move failed after every item had arrived and is being put back
};

// An item as the move made or found it. The same device, inode and kind, and once known the same
// size (of a regular file) and time of last change to its content, prove that what has a name
// now is that very item: an inode number freed and given to a file made since, even of the same
// size, does not pass for it.
struct Identity {
  quint64 device = 0;
  quint64 inode = 0;
  quint32 kind = 0;      // the file type bits; 0: nothing recorded
  qint64 size = -1;      // a regular file's; -1 while a copy is still being filled
  qint64 modified = -1;  // in nanoseconds since the epoch; -1 while a copy is being filled
  bool known() const { return kind != 0; }
};
// What the item at path is (links not followed); unknown when nothing has that name.
Identity identityOf(const QString& path);
// True when the item at path is the one recorded.
bool is(const QString& path, const Identity& identity);

struct Entry {
  QString name;     // in the folder
  QString source;   // where it came from; empty when the group brings nothing of that name
  QString staging;  // the hidden names in the folder of the item brought in and the one replaced
  QString old;
  bool copied = false;   // brought in by a copy, its source untouched until all is placed
  Identity brought;      // the item brought in, under staging or name
  Identity replaced;     // the item of that name it replaces, set aside under old; unknown: none
  QByteArray sourceSum;  // a copy's: its source as counted (SupportCopy::digest)
};

struct Record {
  Phase phase = Phase::BringingIn;
  QString aside;  // the name in the folder of the folder replaced items are kept in; empty: none
  QList<Entry> entries;
};

// Tests fail or stop a move at a step: the hook runs before each change a move makes on disk (a
// rename, a copy, a write, the removal of a copied source's items or of the record) and returns
// 0 to let it go on, or an error number it then fails with (nullptr: no hook).
void setStepHook(std::function<int(const QString& step)> hook);
// What the hook says of a step: 0, or the error number it fails with.
int beforeStep(const QString& step);
// Renames from to to, never replacing an item already there; 0 or an error number.
int renameStep(const QString& from, const QString& to);

// The parts of a name a move gives an item in the folder while it works: ".<item>.incoming" for
// the item it brings in, ".<item>.old" for the one that item replaces, either with a number after
// it when that name was taken. The item is empty for any other name.
struct WorkingName {
  QString item;
  QString role;    // "incoming" or "old"
  QString number;  // empty: none
};
WorkingName workingName(const QString& entryName);

// True when folder holds a record (whatever it is).
bool exists(const QString& folder);
// Writes the record into folder as a whole or not at all; throws IOException.
void write(const QString& folder, const Record& record);
// Reads the record in folder and holds it to what a move writes; an empty text, or why it
// cannot be used.
QString read(const QString& folder, Record& record);
// Removes the record from folder; 0, or the error number it stays for.
int remove(const QString& folder);
}  // namespace SupportMoveRecord
