#pragma once

#include <QString>

#include "atlasmove/SettleActs.h"
#include "atlasmove/SettleLook.h"
#include "atlasmove/SettlePlan.h"
#include "atlasmove/SupportMoveRecord.h"

// What the user is told of a settled move, built from a last look at the folders after its acts:
// where each item is, never what the acts meant to do.
namespace SettleReport {
// What the settling came to.
enum class Kind {
  Finished,  // everything it brought is in place
  Undone,    // everything is back where it was
  SetAside,  // what it left is kept in a folder "Unfinished move <date>"
  Waiting,   // a step failed: what is left stays, with its record, for the next start
};

struct Facts {
  const SupportMoveRecord::Record& record;
  const SettleLook::Look& last;  // after the acts
  const SettleActs& acts;
  Kind kind;
  SettlePlan::Way way;
  QString why;  // why it went the way it did, or why it stopped (a clause); may be empty
  // Why it did not go back either after it could not go forward, a clause; empty otherwise.
  QString whyBack;
  // What became of its sources is told: not so for a start that takes them in anew.
  bool sources = true;
  // Items no proof found were taken by the names the move gave them (last finds them so).
  bool byName = false;
};

// The support folder holds what it held before the move, under its own names.
bool oldInPlace(const Facts& facts);
// Everything the move brought is in place, and nothing it replaced is under its name.
bool newInPlace(const Facts& facts);
// The folder of replaced items, when it holds any of them or of what stood in the way; empty
// otherwise.
QString keptIn(const Facts& facts);
// What stood in the way of the items placed and is kept in the folder of replaced items, in
// sentences: what the move replaced, changed since, and what it neither brought nor replaced;
// empty when nothing is.
QString inTheWay(const Facts& facts);

// The message: opening (what happened to the move, without a full stop), then what was done.
QString message(const Facts& facts, const QString& opening);
// The message of a move whose removal of its copies' sources an earlier start began, now
// finished: opening, then what is in place (each item as the move brought it, or no longer so)
// and what became of the sources (unless sources is false), as acts left them in folder; or,
// where the copies could not all be written to disk, that the removal waits for the next start.
// What items hold is read once into contents.
QString removalFinished(const SupportMoveRecord::Record& record, const QString& folder,
                        const SettleActs& acts, const QString& opening, bool sources = true,
                        ItemIdentity::Contents* contents = nullptr);
// The names as a list read aloud: "a", "a and b", "a, b and c".
QString spoken(const QStringList& names);
// What the look finds in place, a sentence: the new items, the old ones, or some of each.
QString inPlace(const Facts& facts);
}  // namespace SettleReport
