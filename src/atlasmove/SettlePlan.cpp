#include "atlasmove/SettlePlan.h"

#include <QFileInfo>

#include "atlasmove/ItemIdentity.h"
#include "atlasmove/ItemTree.h"
#include "atlasmove/SourcePlaces.h"
#include "atlasmove/SupportPlaces.h"
#include "common/BoundedInput.h"
#include "database/DatabaseMethods.h"

namespace {
using SettleLook::Place;
using SupportMoveRecord::Entry;
using SupportMoveRecord::Phase;
using SupportMoveRecord::Record;

// Why the item the move brought is not to be found: gone, or under its hidden name or its own but
// no longer what it brought.
QString notFound(const Entry& e, const SettleLook::Item& item) {
  if (item.foreignHidden.contains(e.staging))
    return "the " + e.name + " it brought is no longer what it brought";
  if (item.nameForeign && item.foreignBrought)
    return "the " + e.name + " it brought changed since it was put in place";
  return "the " + e.name + " it brought is no longer there";
}

// Why the move cannot go forward, or empty: every item it brings is there, whole, to be placed.
// What else holds one of its names is kept with the replaced atlas, out of its way.
QString forwardBlocked(const SupportMoveRecord::Record& record, const SettleLook::Look& look) {
  // Until all had arrived, what came by a copy may be incomplete.
  if (record.phase == Phase::BringingIn) return QStringLiteral("not all it brought had arrived");
  for (qsizetype i = 0; i < record.entries.size(); ++i) {
    const Entry& e = record.entries[i];
    if (!e.source.isEmpty() && !look.items[i].brought.found()) return notFound(e, look.items[i]);
  }
  return {};
}

// Why the support folder cannot hold again what it held before, or empty. Until all had arrived
// the move set nothing aside: what has its names is what it held, whatever became of it since.
// What else holds one of its names is kept out of its way.
QString backBlocked(const SupportMoveRecord::Record& record, const SettleLook::Look& look) {
  if (record.phase == Phase::BringingIn) return {};
  for (qsizetype i = 0; i < record.entries.size(); ++i) {
    const Entry& e = record.entries[i];
    if (e.replaced.known() && !look.items[i].replaced.found())
      return "the " + e.name + " it replaced is no longer there";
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
  // What the record keeps no content of (a folder renamed, or a record of an earlier form), the
  // move cannot tell from what it held or brought, moved or copied since: it only cannot prove it.
  const bool held = e.replaced.known(), brought = !e.source.isEmpty();
  const bool telling =
      (!held || !e.replaced.content.isEmpty()) && (!brought || !e.brought.content.isEmpty());
  if (!telling) {
    const QString what = held && brought
                             ? QStringLiteral("the one it held before or one it brought")
                         : held ? QStringLiteral("the one it held before")
                                : QStringLiteral("one it brought");
    return now + "one the move cannot prove to be " + what;
  }
  if (!brought) return now + "not the one it held before";
  if (!held) return now + "not one the move brought";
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
  // What it brought goes back only as a whole, so that no database goes back beside the
  // application without its pictures: an item that cannot, or is not to be found, keeps every
  // other where the move keeps what it left. A copy goes nowhere: its source never left.
  QString whole;
  QList<qsizetype> returning;
  for (qsizetype i = 0; i < record.entries.size(); ++i) {
    const Entry& e = record.entries[i];
    const SettleLook::Item& item = look.items[i];
    const Place at = item.brought.place;
    if (e.source.isEmpty() || at == Place::Source) continue;
    if (e.copied && at == Place::Nowhere) {
      if (!BoundedInput::entryExists(e.source) && whole.isEmpty())
        whole = e.source + " is no longer there";
      continue;
    }
    if (at == Place::Nowhere) {
      if (whole.isEmpty()) whole = notFound(e, item);
      continue;
    }
    // What no proof finds goes nowhere outside the support folder.
    const QString why = item.brought.byName && !e.copied
                            ? "the " + e.name + " under the name the move gave what it brought " +
                                  "is not proven its own"
                            : cannotReturn(e, look.contents);
    if (why.isEmpty()) {
      returning << i;
      continue;
    }
    back.stuck << i;
    back.stuckWhy << why;
    if (whole.isEmpty()) whole = why;
  }
  for (const qsizetype i : returning) {
    if (whole.isEmpty() || record.entries[i].copied) continue;
    back.stuck << i;
    back.stuckWhy << record.entries[i].source + " goes back only with all that came with it, but " +
                         whole;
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
  // Neither: what lies under the items' names stays, what lies under hidden names is kept where
  // the user sees it.
  plan.blocked = forwardAsked ? noForward : noBack;
  return plan;
}

namespace {
// Where what the way puts under the name of the folder lies now: the item the look found that
// goes there, or what holds the name when the record names no item of it; empty when nothing
// would be there.
QString goesUnder(const Record& record, const SettleLook::Look& look, SettlePlan::Way way,
                  const QString& name) {
  for (qsizetype i = 0; i < record.entries.size(); ++i) {
    const Entry& e = record.entries[i];
    if (e.name != name) continue;
    const SettleLook::Item& item = look.items[i];
    const bool brought = way == SettlePlan::Way::Forward;
    if (brought && e.source.isEmpty()) return {};
    const SettleLook::Found& found = brought ? item.brought : item.replaced;
    return found.found() ? found.path : QString();
  }
  const QString path = SettleLook::at(look.folder, name);
  return BoundedInput::entryExists(path) ? path : QString();
}
}  // namespace

QString SettlePlan::inUseFault(const Record& record, const SettleLook::Look& look, Way way) {
  if (way == Way::Neither) return {};
  const QString databaseName = QString::fromLatin1(SupportPlaces::kDatabaseName);
  const QString imagesName = QString::fromLatin1(SupportPlaces::kImagesName);
  const QString database = goesUnder(record, look, way, databaseName);
  if (database.isEmpty()) return {};
  const QString it = "the " + databaseName + " that would be put in use ";
  const QFileInfo info(database);
  if (info.isSymLink() || !info.isFile()) return it + "is not a file";
  // Read whole once, as a delivery is: a file SQLite finds damaged is no atlas.
  const QString fault =
      DatabaseMethods::AtlasFault(database, nullptr, DatabaseMethods::Check::Whole);
  if (!fault.isEmpty()) return it + fault;
  // What SQLite keeps beside a database goes in use only beside the one it came or was kept
  // with: a database no proof finds is not proven that one.
  const auto found = [&](qsizetype i) -> const SettleLook::Found& {
    return way == Way::Forward ? look.items[i].brought : look.items[i].replaced;
  };
  for (qsizetype i = 0; i < record.entries.size(); ++i) {
    const qsizetype d = SupportMoveRecord::databaseOf(record, i);
    if (d >= 0 && found(d).byName && found(i).found() && !found(i).byName &&
        (way == Way::Back || !record.entries[i].source.isEmpty()))
      return it + "is not proven the one the move " +
             (way == Way::Forward ? "brought" : "replaced") + ", which the " +
             record.entries[i].name + " that would be put beside it came with";
  }
  const QString images = goesUnder(record, look, way, imagesName);
  const QFileInfo folder(images);
  if (images.isEmpty() || folder.isSymLink() || !folder.isDir())
    return it + "would have no " + imagesName + " folder beside it";
  const DatabaseMethods::SeriesFolders series = DatabaseMethods::SeriesFoldersIn(database, images);
  if (!series.read) return it + "cannot be read";
  // An atlas is put in use only whole: every series its database lists has its folder.
  const QString beside = ", which the " + imagesName + " beside it would have no folder for";
  if (series.listed == 0) return it + "lists no series";
  if (series.missing.size() == series.listed) return it + "lists only series" + beside;
  if (!series.missing.isEmpty()) return it + "lists the series " + series.missingNamed() + beside;
  return {};
}
