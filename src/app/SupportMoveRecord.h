#pragma once

#include <QList>
#include <QString>
#include <functional>

// The record a group move keeps in the folder it moves into while it works. A move cut off (the
// viewer killed, or renames failing so that nothing could be put back) leaves its items under
// hidden names; the record says which belong together and how far the move got, so that the next
// start-up finishes or undoes it and a database never ends up beside another one's companions.
namespace SupportMoveRecord {
// The record's name in the folder.
inline const QString kName = QStringLiteral(".divevazud-move");

enum class Phase {
  BringingIn,  // not every item has arrived under its hidden name: the move is undone
  Placing,     // every item has arrived whole: the move is finished
  Undoing,     // the move failed after every item had arrived and is being put back
};

struct Entry {
  QString name;     // in the folder
  QString source;   // where it came from; empty when the group brings nothing of that name
  QString staging;  // the hidden names in the folder of the item brought in and the one replaced
  QString old;
  bool copied = false;     // brought in by a copy, its source untouched
  bool replacing = false;  // an item of that name was in the folder when placing began
};

struct Record {
  Phase phase = Phase::BringingIn;
  QString aside;  // where replaced items are kept; empty: they stay under their hidden names
  QList<Entry> entries;
};

// Tests fail or stop a move at a step: the hook runs before each change a move makes on disk (a
// rename, a copy, a write or the removal of the record) and returns 0 to let it go on, or an
// error number it then fails with (nullptr: no hook).
void setStepHook(std::function<int(const QString& step)> hook);
// What the hook says of a step: 0, or the error number it fails with.
int beforeStep(const QString& step);
// Renames from to to, never replacing an item already there; 0 or an error number.
int renameStep(const QString& from, const QString& to);

// True when folder holds a record (whatever it is).
bool exists(const QString& folder);
// Writes the record into folder as a whole or not at all; throws IOException.
void write(const QString& folder, const Record& record);
// Removes the record from folder; false when it stays.
bool remove(const QString& folder);

// What start-up did about a move cut off in a folder, and what the user is told.
struct Outcome {
  enum class Kind { None, Finished, Undone, Stuck };
  Kind kind = Kind::None;
  QString message;
};
// Finishes (every item had arrived) or undoes (not all had) the move whose record folder holds,
// then removes the record; with none, or while a move is under way there, does nothing. What
// cannot be put right stays as it is, with its record, for the next start-up.
Outcome finishCutMove(const QString& folder);
}  // namespace SupportMoveRecord
