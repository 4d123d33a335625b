#pragma once

#include <QList>
#include <optional>

#include "atlasmove/IntakeLook.h"
#include "atlasmove/MoveSettle.h"
#include "atlasmove/SupportCopy.h"

// What becomes of a delivery beside the application, decided from a look at it once a move cut
// off is settled: left as it is, noted, kept as no delivery, or taken in; or the start ends, as
// only half of one is there.
namespace IntakePlan {
enum class Way {
  LeaveToTheMove,  // a cut move's record stays, and what it brought from beside is part of it
  Leave,           // out of reach, judged at an earlier start, or nothing of it is there
  KeepRest,        // what a removal cut off left is put back and kept as no delivery
  NoteHeld,        // the atlas in use holds it byte for byte
  HalfWithMove,    // half of one a cut move brought in goes with what that move left
  Half,            // half of one ends the start
  TakeIn,
};

// The way decided before the delivery is judged; none when it is to be judged (choose).
std::optional<Way> beforeJudging(const IntakeLook& look);
// The way for the delivery as it is now, cut being the move settled before.
Way choose(const IntakeLook& look, const MoveSettle::Outcome& cut);

// Every source of the cut move was brought from beside the application in appFolder.
bool broughtFromBeside(const MoveSettle::Outcome& cut, const QString& appFolder);
// The cut move took in a delivery from beside the application, and what stays of it there,
// unchanged by anyone else since, was taken in with it: it is not judged anew as a delivery of
// its own.
bool tookInWhatStays(const MoveSettle::Outcome& cut, const QString& appFolder);
// A source that stays beside the application as the remnant of a delivery taken in: its removal
// failed or was held back, or its copy is the user's to change now.
bool remnant(const SupportCopy::Left& left);
// True when every source left stays only because nothing beside the application may be
// removed there: the first removal was refused as on read-only media; *error is then why.
bool cannotWrite(const QList<SupportCopy::Left>& left, int* error);
}  // namespace IntakePlan
