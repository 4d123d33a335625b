#pragma once

#include <QList>
#include <QString>

#include "atlasmove/SettleReport.h"
#include "atlasmove/SupportCopy.h"
#include "atlasmove/SupportMoveRecord.h"

class FolderLock;

// Settling a group move by its record (SupportMoveRecord) and what the folders hold: a move that
// went well is finished by it, one that failed or was cut off is finished when everything it
// brings can be put in place, undone when everything it replaced can, and otherwise what it left
// is kept under visible names. Only what is provably the move's own is ever renamed, set aside
// or removed; anything else of the same name is left as it is, and the message names it. Once
// the record is gone, nothing is left under the names a move uses while it works.
namespace MoveSettle {
using Kind = SettleReport::Kind;

// What the settling did, and what the user is told: of a move cut off, or of one just made.
struct Outcome {
  bool settled = false;  // false: there was nothing to settle
  Kind kind = Kind::Waiting;
  // The opening, then what the folders hold now, in sentences.
  QString message;
  // The same without the opening, for a move the user is told of in words of its own.
  QString told;
  // The message without what became of the move's sources, for a start that takes them in anew
  // (sources, the paths they were brought from).
  QString withoutSources;
  QStringList sources;
  // Everything it brought is in place, whether or not its record could be removed.
  bool done = false;
  // Why the move went back or stopped, as a clause; empty when it went as the record asked.
  QString why;
  // It failed on an item as it was delivered (BringIn::refused).
  bool refused = false;
  // The folder "Unfinished move <date>" that keeps what the move left, when one was made.
  QString leftIn;
  // The support folder holds what it held before; the folder replaced items were kept in, when
  // it holds any.
  bool oldInPlace = false;
  QString keptIn;
  // What stood in the way of the items placed and was kept with the replaced atlas, a sentence;
  // empty when nothing did.
  QString inTheWay;
  QList<SupportCopy::Left> sourcesLeft;
  // Part of the delivery beside the application it brought went, and where what stays of it was
  // kept (SettleActs::rest).
  bool partWent = false;
  DeliveryRest::Kept rest;
  // Why the record could not be removed; empty when it was, or was kept with what the move left.
  QString recordStays;
  // What the user is told of a move done besides what it replaced, a sentence each: what stood
  // in its way, its sources that stay and where what stays of a delivery is kept (unless told in
  // other words), and its record when it stays.
  QStringList sentences(bool withSources = true) const;
};

// Settles the move whose record is written in folder already, while the caller holds the
// folder's lock. opening begins the message. A failing step of a move going forward turns it
// back; one of a move going back leaves all, with its record, for the next start.
Outcome settle(const QString& folder, SupportMoveRecord::Record record, const QString& opening);

// Settles the move whose record folder holds, while the caller holds the folder's lock; with no
// record, does nothing. A record that cannot be used is kept, with what lies under the names a
// move uses, in a folder of visible names, so that later moves go on.
Outcome finishCutMoveLocked(const QString& folder);
// The same, taking the folder's lock; a folder without anything a move left is not touched.
Outcome finishCutMove(const QString& folder);
// True when folder holds anything a move left: a record, one cut off while it was written, or a
// lock file.
bool leftByAMove(const QString& folder);
}  // namespace MoveSettle
