#pragma once

#include <QList>
#include <QString>

#include "atlasmove/SettleLook.h"
#include "atlasmove/SupportMoveRecord.h"

// Which way a move is settled, decided from a look at what the folders hold: forward, when every
// item it brings can be put in place; back, when every item it replaced can; or neither, when no
// whole atlas of its items can be put under its own names.
namespace SettlePlan {
enum class Way { Forward, Back, Neither };

struct Plan {
  Way way = Way::Neither;
  // Why the way the record's phase asks for was not taken, as a clause; empty when it was.
  QString blocked;
  // Items brought in that cannot go back where they came from (Back): their record indexes, and
  // why, a clause each.
  QList<qsizetype> stuck;
  QStringList stuckWhy;
};

// A copied item's source is still what was copied: unchanged since it was counted, or holding
// the bytes its copy was recorded with.
bool sourceWhole(const SupportMoveRecord::Entry& e, ItemIdentity::Contents* contents);

Plan choose(const SupportMoveRecord::Record& record, const SettleLook::Look& look);

// Why what the way would put in use under the atlas's names is no whole atlas, as a clause; empty
// when it is, or when it puts no database in use: the checks a delivery gets, the database read
// whole (SQLite's quick check), and a folder for every series it lists in the image folder that
// would lie beside it.
QString inUseFault(const SupportMoveRecord::Record& record, const SettleLook::Look& look, Way way);

// What the item's name in the folder holds when it is neither the item the move brought nor
// the one it replaced, as a clause: not them, or not proven them where the record keeps nothing
// of what they held.
QString foreignClause(const SupportMoveRecord::Entry& e);
}  // namespace SettlePlan
