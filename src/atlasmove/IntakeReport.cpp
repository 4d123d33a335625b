/*
 * Collects the messages of one start as finished sentences, in the order the reporting methods are
 * called. Each of them composes its text at once and passes it to tell, except cutMove, which
 * stores the outcome and its position. messages() puts that one in at the end, because a later
 * thenTakenIn changes its wording.
 */
#include "atlasmove/IntakeReport.h"

#include <cerrno>

#include "atlasmove/AtlasFaults.h"
#include "atlasmove/DeliveryTexts.h"
#include "atlasmove/IntakePlan.h"
#include "atlasmove/SettleReport.h"
#include "atlasmove/SupportPlaces.h"
#include "common/FileTools.h"
#include "common/FolderLock.h"
#include "database/DatabaseMethods.h"

using namespace DeliveryTexts;

IntakeReport::IntakeReport(const QString& supportFolder, const QString& appFolder)
    : support_(supportFolder), appFolder_(appFolder) {}

// The database file is checked at each call, so the sentence reflects the support folder at the
// moment a message is composed.
QString IntakeReport::inUseStays() const {
  return DatabaseMethods::IsAtlasFile(support_ + "/" + SupportPlaces::kDatabaseName) ? kInUseStays
                                                                                     : QString();
}

void IntakeReport::tell(const QString& text) {
  if (!text.isEmpty()) told_ << text;
}

void IntakeReport::outOfReach(const IntakeLook& look) {
  QString text;
  switch (look.reach()) {
    case IntakeLook::Reach::Whole:
      return;
    case IntakeLook::Reach::AppFolderUnknown:
      text = kAppFolderTooLong;
      break;
    case IntakeLook::Reach::DeliverySeen:
      text = kDeliveryRefused.arg(
                 AtlasFaults::faultSentence(look.tooLong(), AtlasFaults::lookUpFault())) +
             kNothingMoved;
      break;
    case IntakeLook::Reach::NothingSeen:
      text = kBesideOutOfReach.arg(look.tooLong());
      break;
  }
  tell(text + kShorterFolder + inUseStays());
}

void IntakeReport::anotherViewer(bool besideAtAll) {
  // Both texts go in through a single arg call, which fills the places in one pass; with chained
  // calls, a %1 in the folder's name would itself be replaced.
  tell(kAnotherViewer.arg(support_, besideAtAll ? kAtlasBeside : kItsLastMove));
}

void IntakeReport::lockWarning(const FolderLock& lock) {
  if (!lock.warning().isEmpty()) tell(lock.warning() + "." + kRemoveLockEntry);
}

void IntakeReport::cutMoveUnlocked(const FolderLock& lock) {
  tell(kCutMoveUnlocked.arg(support_, lock.failure()) +
       (lock.error() == EEXIST ? kRemoveLockEntry : QString()));
}

void IntakeReport::cutMove(const MoveSettle::Outcome& cut) {
  if (cut.message.isEmpty()) return;
  // Messages are only ever appended to told_, so this index stays valid: with one message told
  // before, it is 1, and the cut move's text later goes in second.
  cutAt_ = told_.size();
  cut_ = cut;
}

void IntakeReport::putBackAndKept(const DeliveryRest::PutBack& put,
                                  const DeliveryRest::Kept& kept) {
  QStringList sentences{DeliveryRest::putBackSentence(put, kept),
                        DeliveryRest::keptSentence(kept, false)};
  // Either sentence may be empty; dropping it avoids a stray space, and with both gone tell gets
  // an empty text and adds nothing.
  sentences.removeAll(QString());
  tell(sentences.join(' '));
}

void IntakeReport::privateLeft(const QStringList& hidden) {
  if (hidden.isEmpty()) return;
  // With 12 items, ten are named and "2 more items" follows; with 11 it is "1 more"; with ten or
  // fewer this is zero or negative and nothing is added.
  const qsizetype more = hidden.size() - kMostNamed;
  QStringList named = hidden.mid(0, kMostNamed);
  if (more > 0) named << QString::number(more) + (more == 1 ? " more" : " more items");
  tell(kPrivateLeft.arg(SettleReport::spoken(named), hidden.size() == 1
                                                         ? QStringLiteral("it stays")
                                                         : QStringLiteral("they stay")));
}

void IntakeReport::halfWithMove(const QString& half, const QString& leftIn, const QString& kept,
                                int error) {
  tell((error == 0 ? kHalfKeptWithMove.arg(half, leftIn, kept)
                   : kHalfNotKeptWithMove.arg(half, leftIn, FileTools::ErrorText(error))) +
       inUseStays());
}

void IntakeReport::half(bool databaseBeside) {
  tell(databaseBeside ? kDatabaseWithoutImages : kImagesWithoutDatabase);
}

void IntakeReport::refusedEarlier(const QString& earlier) {
  // A clause that may begin a sentence, to follow within one.
  QString clause = earlier;
  // The check comes first because an empty string has no first character to change.
  if (!clause.isEmpty()) clause[0] = clause[0].toLower();
  tell(kDeliveryRefusedEarlier.arg(clause) + inUseStays());
}

void IntakeReport::refused(const QString& fault) {
  tell(kDeliveryRefused.arg(fault) + inUseStays());
}

void IntakeReport::notMoved(const QString& failed, bool stays, bool oldInPlace) {
  tell(failed + (stays ? kDeliveryStays : QString()) + (oldInPlace ? inUseStays() : QString()));
}

QStringList IntakeReport::messages() const {
  QStringList told = told_;
  if (cutAt_ < 0) return told;
  // A delivery taken in makes what the cut move said of its sources beside the application old
  // news: only what happened last is told. What it said the support folder holds is no longer
  // all it holds, so it says what this start did next.
  const bool oldNews = thenTakenIn_ && IntakePlan::broughtFromBeside(cut_, appFolder_);
  // The shorter text is used only if every source came from beside the application; a move with
  // any source elsewhere keeps its full message, with the later taking-in added after it.
  told.insert(cutAt_, (oldNews ? cut_.withoutSources : cut_.message) +
                          (thenTakenIn_ ? kThenTakenIn : QString()));
  return told;
}
