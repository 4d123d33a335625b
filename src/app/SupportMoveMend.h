#pragma once

#include <QString>

#include "app/SupportMoveRecord.h"

// Putting right a group move that was cut off or failed, by its record (SupportMoveRecord): the
// move is finished when everything it brought had arrived, and undone otherwise. Only what the
// record proves the move's own (SupportMoveRecord::is) is ever renamed, set aside or removed;
// anything else of the same name is left as it is, and the message names it.
namespace SupportMoveMend {
// How the name of the folder begins that keeps what a move left when it can go neither way.
inline const QString kUnfinishedPrefix = QStringLiteral("Unfinished move ");

// What was done about a move, and what the user is told.
struct Outcome {
  enum class Kind {
    None,      // there was no move to put right
    Finished,  // everything it brought is in place
    Undone,    // everything is back where it was
    SetAside,  // kept, with its record, in a folder "Unfinished move <date>"
    Waiting,   // a step failed: all stays, with its record, for the next start-up
  };
  Kind kind = Kind::None;
  QString message;
};

// Puts right the move whose record folder holds; with none, or while a move is under way there,
// does nothing. When its way back is blocked (the place of a source taken, or its folder gone)
// but everything had arrived, it is finished instead. A move that can go neither way, or whose
// record cannot be used, is kept with the record under visible names in a folder of folder, so
// that later moves go on.
Outcome finishCutMove(const QString& folder);

// The same for a move that failed while the caller holds the folder's lock: its record, written
// already, is settled as a cut move's is. opening begins the message (why the move failed).
Outcome settle(const QString& folder, const SupportMoveRecord::Record& record,
               const QString& opening);
}  // namespace SupportMoveMend
