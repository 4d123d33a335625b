#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

#include "atlasmove/DeliveryRest.h"
#include "atlasmove/SettleLook.h"
#include "atlasmove/SettlePlan.h"
#include "atlasmove/SupportCopy.h"
#include "atlasmove/SupportMoveRecord.h"

// The acts that settle a move the way its plan says, each on the very item a look found: a rename
// is checked at the new name and put back when something else had taken the old one meanwhile,
// and a removal first renames the item to a name of its own and checks it there.
class SettleActs {
 public:
  // The record's identities follow the renames of its items, so that a later look still proves
  // them by their identities.
  SettleActs(const QString& folder, SupportMoveRecord::Record& record);

  // Runs the plan's way on what look found; false when a step failed (error() says which), in
  // which case the rest is left as it is.
  bool run(const SettlePlan::Plan& plan, const SettleLook::Look& look);
  // Removes the copied sources of a move gone forward (SupportCopy::removeSources), reading what
  // items hold once into contents; none whose copy look finds only by its name. The record says
  // so (Phase::Removing) before the first item goes; with begun, it did at an earlier start, and
  // that removal is finished.
  void removeSources(ItemIdentity::Contents* contents, const SettleLook::Look& look,
                     bool begun = false);
  // Where what stays beside the application of a delivery part of which went was kept, once its
  // removal is over (DeliveryRest); nothing when none of it stays, or it is whole.
  const DeliveryRest::Kept& rest() const { return rest_; }
  // Part of the delivery beside the application went, and what stays of it is no delivery.
  bool partWent() const { return partWent_; }
  // Removes the folder for replaced items when it holds nothing.
  void dropEmptyAside();
  // Moves what lies under the names the move uses while it works into a folder of visible names
  // "Unfinished move <date>" of the folder, with the record when withRecord; false when a step
  // failed. An empty file or folder there goes instead, unless proven (entry names) says it is
  // an item of the move.
  bool keepLeft(bool withRecord, const QStringList& proven = {});

  const QString& error() const { return error_; }
  // The folder "Unfinished move <date>" made, and the names kept in it; empty when none was.
  const QString& keptFolder() const { return keptFolder_; }
  const QStringList& kept() const { return kept_; }
  bool recordKept() const { return recordKept_; }
  const QList<SupportCopy::Left>& sourcesLeft() const { return sourcesLeft_; }
  // Why items brought in could not go back where they came from, a clause each.
  const QStringList& stuck() const { return stuck_; }
  // Where what stood in the way of the items placed was kept: what the move neither brought nor
  // replaced, and the very item it replaced, changed since it was recorded.
  const QStringList& keptInTheWay() const { return keptInTheWay_; }
  // Where what the move brought, changed since it was put in place, was kept out of the way of
  // the items put back.
  const QStringList& broughtChanged() const { return broughtChanged_; }
  const QStringList& replacedChanged() const { return replacedChanged_; }
  // The very item it replaced, which its record keeps too little of to tell whether it changed.
  const QStringList& replacedUnproven() const { return replacedUnproven_; }
  // What was said of each copy removed from the item's own name that was not the very copy the
  // move made but held just what it copied, a sentence each.
  const QStringList& copiesRemoved() const { return copiesRemoved_; }
  // What else was found under a name as its item was removed, kept beside it under a name of its
  // own as that name was taken meanwhile.
  const QStringList& keptBeside() const { return keptBeside_; }
  // Files of the sources of copies going back that could not be read, so what of the copies they
  // were held against stays.
  const QStringList& copiesUnread() const { return copiesUnread_; }

  // The entries of folder named as the move names an atlas's items while it works, and what a
  // removal cut off left under its private name of one of them.
  static QStringList workingNamesIn(const QString& folder);
  static bool isLeftName(const QString& name);
  // The visible name that keeps an item found under such a name: ".ZorData.sqlite.incoming.2"
  // is kept as "ZorData.sqlite (brought in 2)".
  static QString visibleName(const QString& hidden);

 private:
  bool forward(const SettleLook::Look& look);
  // Makes the folder for replaced items when it is not there; false when it cannot be.
  bool asideMade();
  // Goes back as far as the plan lets it: what the support folder held, where it is found, and
  // what the move brought but for what the plan holds back.
  bool back(const SettlePlan::Plan& plan, const SettleLook::Look& look);
  // Neither way: what lies under the items' names stays there, but for a companion without the
  // database it came or was kept with, which is hidden to be kept with what the move left.
  bool neither(const SettleLook::Look& look);
  // Keeps what else holds the name of an item that goes there, or of a companion beside a
  // database that goes there, in the folder for replaced items, never removed; an item of
  // keptWith found takes its own name there.
  bool keepStrangersAside(const SettleLook::Look& look,
                          const std::function<bool(qsizetype)>& goesThere,
                          const QList<SettleLook::Found>& keptWith = {});
  // Renames the found item to to; 0, or the error number of the step that failed.
  int moveFound(const SettleLook::Found& found, const QString& to);
  // The identities the record keeps of the item found, renamed to to by the move, which before
  // showed unchanged since the look.
  void follow(const SettleLook::Found& found, const struct stat& before, const QString& to);
  // The same; false when it failed, saying what failed (what, or the rename).
  bool moved(const SettleLook::Found& found, const QString& to, const QString& what = {});
  // Moves the found item from its own name to the hidden name given, where found then says it
  // is; false when it failed.
  bool hide(SettleLook::Found& found, SettleLook::Place place, const QString& name,
            const QString& what = {});
  // Removes of the copy found what its source holds byte for byte; what else it holds stays
  // under a hidden name, kept visibly with what the move left. False when a step failed.
  bool removeCopy(const SettleLook::Found& found, const SupportMoveRecord::Entry& e);
  bool fail(const QString& text);
  static QString errorText(int error);
  // Keeps what stays of a delivery beside the application part of which went in a folder of its
  // own there, once the removal of its sources is over.
  void keepRest(ItemIdentity::Contents* contents);
  // Removes an empty file or an empty folder of the folder (only a folder with folderOnly), such
  // as the top of a copy cut off before the record knew it: it holds nothing of anyone's. False
  // for anything else, which stays.
  bool removeIfEmpty(const QString& path, bool folderOnly = false);
  QString at(const QString& name) const { return folder_ + "/" + name; }

  QString folder_;
  SupportMoveRecord::Record& record_;
  QString error_;
  QString keptFolder_;
  QStringList kept_;
  bool recordKept_ = false;
  QList<SupportCopy::Left> sourcesLeft_;
  QStringList stuck_;
  QStringList keptInTheWay_;
  QStringList broughtChanged_;
  QStringList replacedChanged_;
  QStringList replacedUnproven_;
  QStringList copiesRemoved_;
  QStringList keptBeside_;
  QStringList copiesUnread_;
  DeliveryRest::Kept rest_;
  bool partWent_ = false;
};
