#include "atlasmove/MoveSettle.h"

#include <unistd.h>

#include <algorithm>

#include "atlasmove/MoveSteps.h"
#include "atlasmove/ProvenRemoval.h"
#include "atlasmove/SettleActs.h"
#include "atlasmove/SettleLook.h"
#include "atlasmove/SettlePlan.h"
#include "atlasmove/SourcePlaces.h"
#include "atlasmove/SupportPlaces.h"
#include "common/BoundedInput.h"
#include "common/FileTools.h"
#include "common/FolderLock.h"
#include "common/RuntimeException.h"

namespace {
using MoveSettle::Kind;
using MoveSettle::Outcome;
using SettlePlan::Way;
using SupportMoveRecord::Phase;
using SupportMoveRecord::Record;

// A record that cannot be used is kept, with whatever lies under the names a move gives while it
// works, in a folder of visible names.
Outcome keepUnusable(const QString& folder, const QString& why, const QString& opening) {
  Record none;
  SettleActs acts(folder, none);
  const bool kept = acts.keepLeft(true);
  const QString opened = opening + ", and its record cannot be used: " + why;
  Outcome o;
  o.settled = true;
  if (!kept) {
    QString error = acts.error();
    error[0] = error[0].toLower();
    o.kind = Kind::Waiting;
    o.message = opened + ". It could not be set aside either, as " + error +
                ". The next start tries again.";
    return o;
  }
  QString text = opened + ". It is kept in " + acts.keptFolder();
  if (!acts.kept().isEmpty())
    text += ", with what lay under hidden names beside it: " + SettleReport::spoken(acts.kept());
  o.kind = Kind::SetAside;
  o.message = text +
              ". Nothing else was changed. Look through that folder and keep what you need of "
              "it; later moves into the support folder go on.";
  return o;
}

// One run of the acts: the way, the acts done, and why it went so or stopped.
struct Run {
  SettlePlan::Plan plan;
  std::unique_ptr<SettleActs> acts;
  bool done = false;
  // Items that no proof finds were taken by the names the move gave them.
  bool byName = false;
};

Run runOnce(const QString& folder, Record& record, ItemIdentity::Contents* contents) {
  Run run;
  SettleLook::Look look = SettleLook::take(folder, record, contents);
  run.plan = SettlePlan::choose(record, look);
  // Where no whole atlas of proven items can be put in use, one that lies under the names the
  // move gave its items is, by renames alone; nothing unproven goes anywhere else. What no proof
  // finds is put in use only as a delivery is, as a whole atlas; otherwise it stays with the move.
  if (run.plan.way == Way::Neither) {
    SettleLook::Look named = SettleLook::take(folder, record, contents, true);
    SettlePlan::Plan plan = SettlePlan::choose(record, named);
    const QString fault = SettlePlan::inUseFault(record, named, plan.way);
    if (plan.way != Way::Neither && fault.isEmpty()) {
      look = std::move(named);
      run.plan = plan;
      run.byName = true;
    } else if (!fault.isEmpty()) {
      run.plan.blocked +=
          "; nor can what lies under the names the move gave its items be put in "
          "use, as " +
          fault;
    }
  }
  run.acts = std::make_unique<SettleActs>(folder, record);
  run.done = run.acts->run(run.plan, look);
  return run;
}
// Removes the record of a move settled as o says, or says why it stays.
void dropRecord(const QString& folder, Outcome& o) {
  if (const int error = SupportMoveRecord::remove(folder)) {
    o.kind = Kind::Waiting;
    o.recordStays = "Its record " + folder + "/" + SupportMoveRecord::kName +
                    " could not be removed: " + FileTools::ErrorText(error) +
                    "; until it is gone no other move into the support folder starts, and the "
                    "next start tries again.";
    o.message += " " + o.recordStays;
    o.told += " " + o.recordStays;
    o.withoutSources += " " + o.recordStays;
  }
}

// A move whose every item was in place when the removal of its copies' sources began is done:
// that removal is finished, each item going where its copy still holds it, whatever the user has
// made of the atlas in use since. Only copies that cannot be written to disk leave it, with its
// record, for the next start.
Outcome finishRemoval(const QString& folder, Record& record, const QString& opening,
                      ItemIdentity::Contents* contents) {
  SettleActs acts(folder, record);
  acts.removeSources(contents, SettleLook::Look(), true);
  Outcome o;
  o.settled = true;
  const bool unsynced = std::any_of(
      acts.sourcesLeft().begin(), acts.sourcesLeft().end(),
      [](const SupportCopy::Left& l) { return l.why == SupportCopy::Left::Why::Unsynced; });
  o.kind = Kind::Finished;
  if (!acts.keepLeft(false)) {
    o.kind = Kind::Waiting;
    o.why = acts.error();
  }
  acts.dropEmptyAside();
  o.done = true;
  o.message = SettleReport::removalFinished(record, folder, acts, opening, true, contents);
  o.withoutSources = SettleReport::removalFinished(record, folder, acts, opening, false, contents);
  if (unsynced) {
    o.kind = Kind::Waiting;
  } else if (o.kind == Kind::Waiting) {
    o.message +=
        " What it left could not be kept visibly: " + o.why + ". The next start tries again.";
  }
  o.told = o.message.mid(opening.size());
  for (const SupportMoveRecord::Entry& e : record.entries)
    if (!e.source.isEmpty()) o.sources << e.source;
  o.sourcesLeft = acts.sourcesLeft();
  o.partWent = acts.partWent();
  o.rest = acts.rest();
  o.leftIn = acts.keptFolder();
  const QString aside = folder + "/" + record.aside;
  if (!record.aside.isEmpty() && BoundedInput::entryExists(aside)) o.keptIn = aside;
  if (o.kind != Kind::Waiting) dropRecord(folder, o);
  return o;
}

// A record whose removal was cut off belongs to a move that was over, finished by a start cut off
// before it could tell of it: where that move kept what stays of its delivery beside the
// application in a folder of its own, this start tells of that folder. Empty otherwise.
QString restOfAMoveOver(const QString& folder) {
  const QString name = ProvenRemoval::privatePath(SupportMoveRecord::kName);
  const QString app = SupportPlaces::appFolder();
  const QString prefix = QString::fromLatin1(SupportPlaces::kReplacedAtlasPrefix);
  Record record;
  if (app.isEmpty() || !BoundedInput::entryExists(folder + "/" + name) ||
      !SupportMoveRecord::read(folder, record, name).isEmpty() || record.phase != Phase::Removing ||
      !record.aside.startsWith(prefix))
    return {};
  for (const SupportMoveRecord::Entry& e : record.entries)
    if (!e.source.isEmpty() && !DeliveryRest::isItemBeside(e.source, app)) return {};
  const DeliveryRest::Kept kept = DeliveryRest::keptBefore(app, record.aside.mid(prefix.size()));
  if (kept.folder.isEmpty()) return {};
  return "The last move into the support folder " + folder +
         " was finished by a start that was cut off before it could tell of it. " +
         DeliveryRest::keptSentence(kept, true);
}
}  // namespace

QStringList MoveSettle::Outcome::sentences(bool withSources) const {
  QStringList told;
  if (done && !inTheWay.isEmpty()) told << inTheWay;
  if (withSources) {
    for (const SupportCopy::Left& left : sourcesLeft) told << SupportCopy::leftSentence(left);
    if (rest.any()) told << DeliveryRest::keptSentence(rest, partWent);
  }
  if (!recordStays.isEmpty()) told << recordStays;
  return told;
}

MoveSettle::Outcome MoveSettle::settle(const QString& folder, Record record,
                                       const QString& opening) {
  // What each item holds is read once, whatever names it goes by meanwhile.
  ItemIdentity::Contents contents;
  SourcePlaces::resolve(folder, record, &contents);
  // Whatever it replaces is kept: a record of an earlier viewer that names no folder for it
  // gets one, on disk before anything goes there; until it can, nothing moves.
  if (record.aside.isEmpty()) {
    record.aside = SupportPlaces::unusedDatedName(folder, SupportPlaces::kReplacedAtlasPrefix);
    try {
      if (record.aside.isEmpty()) throw IOException("No free name for a replaced atlas is left");
      SupportMoveRecord::write(folder, record);
    } catch (IOException& e) {
      Outcome o;
      o.settled = true;
      o.why = e.message();
      o.message = opening +
                  ", and it cannot be put right now, as the record cannot name a folder "
                  "to keep what it replaces: " +
                  e.message() + ". Nothing was changed; the next start tries again.";
      o.told = o.message.mid(opening.size());
      return o;
    }
  }
  if (record.phase == Phase::Removing) return finishRemoval(folder, record, opening, &contents);
  Run run = runOnce(folder, record, &contents);
  QString why = run.plan.way == Way::Back && !run.plan.stuck.isEmpty()
                    ? run.plan.stuckWhy.constFirst()
                    : run.plan.blocked;
  QString whyBack;
  if (!run.done && run.plan.way == Way::Forward) {
    // A move that cannot go forward goes back if it can; the record says so first.
    why = run.acts->error();
    record.phase = Phase::Undoing;
    try {
      SupportMoveRecord::write(folder, record);
      Run back = runOnce(folder, record, &contents);
      if (back.plan.way != Way::Forward) run = std::move(back);
    } catch (IOException&) {
    }
    // Why it did not go back either, beside why it did not go forward.
    if (!run.done && run.plan.way != Way::Forward) whyBack = run.acts->error();
  }
  SettleActs& acts = *run.acts;
  Kind kind = Kind::Waiting;
  if (run.done) {
    if (run.plan.way == Way::Forward) {
      // A start cut off while the sources go finds the items placed by their identities.
      try {
        SupportMoveRecord::write(folder, record);
      } catch (IOException&) {
      }
      // Only a look that takes items by name finds a copy in place that no proof finds.
      acts.removeSources(&contents, run.byName ? SettleLook::take(folder, record, &contents, true)
                                               : SettleLook::Look());
    }
    const bool keepRecord =
        run.plan.way == Way::Neither || !run.plan.stuck.isEmpty() || !acts.stuck().isEmpty();
    if (!acts.stuck().isEmpty() && why.isEmpty()) why = acts.stuck().constFirst();
    // What the move left under its working names goes where the user sees it.
    if (acts.keepLeft(keepRecord, SettleLook::take(folder, record, &contents, run.byName).proven()))
      kind = run.plan.way == Way::Forward ? Kind::Finished
             : keepRecord                 ? Kind::SetAside
                                          : Kind::Undone;
    else
      why = acts.error();
  } else if (whyBack.isEmpty()) {
    why = acts.error();
  }
  // The move leaves no empty folder behind.
  acts.dropEmptyAside();
  const SettleLook::Look last = SettleLook::take(folder, record, &contents, run.byName);
  SettleReport::Facts facts{record, last, acts, kind, run.plan.way, why, whyBack};
  facts.byName = run.byName;
  Outcome o;
  o.settled = true;
  o.kind = kind;
  o.done = kind == Kind::Finished;
  o.message = SettleReport::message(facts, opening);
  o.told = o.message.mid(opening.size());
  SettleReport::Facts quiet = facts;
  quiet.sources = false;
  o.withoutSources = SettleReport::message(quiet, opening);
  for (const SupportMoveRecord::Entry& e : record.entries)
    if (!e.source.isEmpty()) o.sources << e.source;
  o.oldInPlace = SettleReport::oldInPlace(facts);
  o.keptIn = SettleReport::keptIn(facts);
  o.inTheWay = SettleReport::inTheWay(facts);
  o.sourcesLeft = acts.sourcesLeft();
  o.partWent = acts.partWent();
  o.rest = acts.rest();
  o.why = why;
  o.leftIn = acts.keptFolder();
  if (kind == Kind::Waiting || acts.recordKept()) return o;
  dropRecord(folder, o);
  return o;
}

bool MoveSettle::leftByAMove(const QString& folder) {
  for (const QString& name : SupportMoveRecord::cutOffNames())
    if (BoundedInput::entryExists(folder + "/" + name)) return true;
  return SupportMoveRecord::exists(folder) ||
         BoundedInput::entryExists(folder + "/" + FolderLock::kFileName);
}

MoveSettle::Outcome MoveSettle::finishCutMoveLocked(const QString& folder) {
  // A record cut off while it was written never counted: the one before it, if any, holds.
  const QString rest = restOfAMoveOver(folder);
  SupportMoveRecord::removeCutOff(folder);
  if (!SupportMoveRecord::exists(folder)) {
    Outcome o;
    o.message = rest;
    return o;
  }
  const QString opening = "The last move into the support folder " + folder + " was cut off";
  Record record;
  const QString unusable = SupportMoveRecord::read(folder, record);
  if (!unusable.isEmpty()) return keepUnusable(folder, unusable, opening);
  return settle(folder, record, opening);
}

MoveSettle::Outcome MoveSettle::finishCutMove(const QString& folder) {
  if (folder.isEmpty() || !leftByAMove(folder)) return {};
  const FolderLock lock(folder, FolderLock::Shared{0, true});
  if (lock.busy()) return {};
  // Never settled unlocked, as another viewer may be settling it too.
  if (!lock.held()) {
    if (!SupportMoveRecord::exists(folder)) return {};
    Outcome o;
    o.settled = true;
    o.message = "The last move into the support folder " + folder +
                " was cut off, and it cannot be put right now, as the folder cannot be locked "
                "against another move: " +
                lock.failure() + ". Nothing was changed; the next start tries again.";
    return o;
  }
  return finishCutMoveLocked(folder);
}
