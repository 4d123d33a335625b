#include "atlasmove/SettlePlan.h"

#include <QFileInfo>

#include "atlasmove/ItemIdentity.h"
#include "atlasmove/ItemTree.h"
#include "atlasmove/SourcePlaces.h"
#include "common/BoundedInput.h"

namespace {
using SettleLook::Place;
using SupportMoveRecord::Entry;
using SupportMoveRecord::Phase;

// Why the move cannot go forward, or empty: every item it brings is there, whole, to be placed.
// What else holds one of its names is kept with the replaced atlas, out of its way.
QString forwardBlocked(const SupportMoveRecord::Record& record, const SettleLook::Look& look) {
  // Until all had arrived, what came by a copy may be incomplete.
  if (record.phase == Phase::BringingIn) return QStringLiteral("not all it brought had arrived");
  for (qsizetype i = 0; i < record.entries.size(); ++i) {
    const Entry& e = record.entries[i];
    if (!e.source.isEmpty() && !look.items[i].brought.found())
      return "the " + e.name + " it brought is no longer there";
  }
  return {};
}

// Why the support folder cannot hold again what it held before, or empty. Until all had arrived
// the move set nothing aside: what has its names is what it held, whatever became of it since.
QString backBlocked(const SupportMoveRecord::Record& record, const SettleLook::Look& look) {
  if (record.phase == Phase::BringingIn) return {};
  for (qsizetype i = 0; i < record.entries.size(); ++i) {
    const Entry& e = record.entries[i];
    const SettleLook::Item& item = look.items[i];
    if (!e.replaced.known()) continue;
    if (!item.replaced.found()) return "the " + e.name + " it replaced is no longer there";
    if (item.nameForeign) return SettlePlan::foreignClause(e);
  }
  return {};
}

// Why a brought item cannot go back to where it came from, or empty. A copy goes back by being
// removed, which only a source in the folders of now, as it was copied, allows.
QString cannotReturn(const Entry& e, ItemIdentity::Contents* contents) {
  if (e.sourceAlone) return SourcePlaces::aloneClause(e);
  if (e.copied)
    return SettlePlan::sourceWhole(e, contents)
               ? QString()
               : e.source + " is no longer as it was when it was copied";
  if (BoundedInput::entryExists(e.source)) return e.source + " is taken by another item";
  const QString parent = QFileInfo(e.source).path();
  if (!QFileInfo(parent).isDir()) return "the folder " + parent + " is gone";
  return {};
}
}  // namespace

QString SettlePlan::foreignClause(const Entry& e) {
  const QString now = "the " + e.name + " now in the support folder is ";
  if (e.source.isEmpty()) return now + "not the one it held before";
  if (!e.replaced.known()) return now + "not one the move brought";
  return now + "neither the one it held before nor one the move brought";
}

bool SettlePlan::sourceWhole(const Entry& e, ItemIdentity::Contents* contents) {
  ItemTree::Counted counted;
  if (ItemTree::countInto(e.source, counted) != 0) return false;
  // Unchanged since it was counted, or holding what its copy held when all had arrived.
  if (!e.sourceSum.isEmpty() && ItemTree::digest(counted) == e.sourceSum) return true;
  return ItemIdentity::holdsContent(e.source, counted.st, e.brought, contents);
}

SettlePlan::Plan SettlePlan::choose(const SupportMoveRecord::Record& record,
                                    const SettleLook::Look& look) {
  Plan back;
  back.way = Way::Back;
  // The database first: a companion goes back only beside the database it was recorded with. A
  // copy goes nowhere: its source never left.
  const auto goesBack = [&](qsizetype i) {
    const Place at = look.items[i].brought.place;
    return at == Place::Source || (at != Place::Nowhere && !back.stuck.contains(i));
  };
  for (const bool companions : {false, true}) {
    for (qsizetype i = 0; i < record.entries.size(); ++i) {
      const Entry& e = record.entries[i];
      const qsizetype database = SupportMoveRecord::databaseOf(record, i);
      const Place at = look.items[i].brought.place;
      if ((database >= 0) != companions || e.source.isEmpty() || at == Place::Nowhere ||
          at == Place::Source)
        continue;
      QString why = cannotReturn(e, look.contents);
      if (why.isEmpty() && database >= 0 && !e.copied &&
          !record.entries[database].source.isEmpty() && !goesBack(database))
        why = e.source + " goes back only beside the " + record.entries[database].name +
              " it came with, which does not go back";
      if (why.isEmpty()) continue;
      back.stuck << i;
      back.stuckWhy << why;
    }
  }
  const QString noForward = forwardBlocked(record, look);
  const QString noBack = backBlocked(record, look);
  const bool forwardAsked = record.phase == Phase::Placing;
  Plan plan;
  // Forward where the record asks for it, and also where the way back would leave an item
  // nowhere it belongs; back otherwise, with what cannot go back kept visibly.
  if (noForward.isEmpty() && (forwardAsked || !back.stuck.isEmpty() || !noBack.isEmpty())) {
    plan.way = Way::Forward;
    if (!forwardAsked) plan.blocked = !noBack.isEmpty() ? noBack : back.stuckWhy.constFirst();
    return plan;
  }
  if (noBack.isEmpty()) {
    if (forwardAsked) back.blocked = noForward;
    return back;
  }
  plan.blocked = forwardAsked ? noForward : noBack;
  return plan;
}
