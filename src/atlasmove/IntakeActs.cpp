#include "atlasmove/IntakeActs.h"

#include <QFileInfo>
#include <algorithm>
#include <cerrno>

#include "atlasmove/AtlasFaults.h"
#include "atlasmove/DeliveryNotes.h"
#include "atlasmove/DeliveryTexts.h"
#include "atlasmove/ItemIdentity.h"
#include "atlasmove/MoveSteps.h"
#include "atlasmove/SettleReport.h"
#include "atlasmove/SupportCopy.h"
#include "atlasmove/SupportMoveRecord.h"
#include "atlasmove/SupportPlaces.h"
#include "common/BoundedInput.h"
#include "common/FileTools.h"
#include "common/FolderLock.h"
#include "common/RuntimeException.h"
#include "database/DatabaseMethods.h"

using namespace DeliveryTexts;
using IntakePlan::Way;

IntakeActs::IntakeActs(const IntakeLook& look, const FolderLock& lock, IntakeReport& report)
    : look_(look), lock_(lock), report_(report) {}

bool IntakeActs::leaveToAnotherViewer(bool worthAWord) {
  if (worthAWord) report_.anotherViewer(look_.besideAtAll());
  namePrivateLeft();
  return true;
}

void IntakeActs::settleCutMove() {
  report_.lockWarning(lock_);
  if (!lock_.held()) {
    if (SupportMoveRecord::exists(look_.supportFolder())) report_.cutMoveUnlocked(lock_);
    return;
  }
  cut_ = MoveSettle::finishCutMoveLocked(look_.supportFolder());
  report_.cutMove(cut_);
}

void IntakeActs::noteTakenInByTheCutMove() {
  // Where part of it went and what stays could not be kept as no delivery, it is noted so.
  note(cut_.partWent ? DeliveryNotes::Verdict::Remnant : DeliveryNotes::Verdict::TakenIn);
}

bool IntakeActs::run(Way way) {
  switch (way) {
    case Way::LeaveToTheMove:
      if (look_.besideAtAll()) namePrivateLeft();
      return true;
    case Way::Leave:
      return true;
    case Way::KeepRest:
      keepWhatACutRemovalLeft();
      return true;
    case Way::NoteHeld:
      note(DeliveryNotes::Verdict::Held);
      return true;
    case Way::HalfWithMove:
      keepHalfWithMove();
      return true;
    case Way::Half:
      report_.half(look_.databaseBeside());
      return false;
    case Way::TakeIn:
      if (takeIn()) report_.thenTakenIn();
      return true;
  }
  return true;
}

void IntakeActs::note(DeliveryNotes::Verdict verdict) {
  report_.tell(DeliveryNotes::judged(look_.supportFolder(), look_.items(), look_.state(), verdict));
}

bool IntakeActs::takeIn() {
  const QStringList items = DeliveryNotes::itemsBeside(look_.appFolder());
  const QByteArray state = DeliveryNotes::stateOf(items);
  if (refusedAsItIs(state)) return false;
  // The support folder itself missing is no fault of the delivery: start-up cannot go on.
  const QString& support = look_.supportFolder();
  if (!QFileInfo(support).isDir())
    throw IOException("The support folder " + support + " is not a folder.", ENOTDIR);
  SupportMove::Moved moved;
  if (!move(items, &moved)) return false;
  tellMoved(moved, items, state);
  return moved.done;
}

bool IntakeActs::refusedAsItIs(const QByteArray& state) {
  const QString& support = look_.supportFolder();
  // One refused at an earlier start for what lies in it, as it is now, is not read again.
  const QString earlier = DeliveryNotes::refusedEarlier(support, state);
  if (!earlier.isEmpty()) {
    report_.refusedEarlier(earlier);
    return true;
  }
  // A delivery is checked before anything moves: a bad one must not replace a working atlas.
  const QString fault =
      AtlasFaults::deliveryFault(look_.databaseBesidePath(), look_.imagesBesidePath());
  if (fault.isEmpty()) return false;
  report_.refused(fault);
  // A database SQLite finds damaged is read whole once: its bytes stay so until it is delivered
  // anew.
  if (fault.contains(DatabaseMethods::kDamaged))
    report_.tell(
        DeliveryNotes::refused(support, state, fault.endsWith('.') ? fault.chopped(1) : fault));
  return true;
}

bool IntakeActs::move(const QStringList& items, SupportMove::Moved* moved) {
  const QString& support = look_.supportFolder();
  const QString& database = look_.databaseBesidePath();
  // Nothing moved: it stays where it is, and start-up goes on with what is in use.
  const auto failed = [&](const QString& why) {
    report_.notMoved(kDeliveryNotMoved.arg(why), BoundedInput::entryExists(database));
  };
  // A replaced pair is kept aside under a date stamp, never deleted. The pair moves as one group,
  // so the database never arrives without its pictures or the other way round.
  const QString aside = SupportPlaces::replacedAtlasFolder();
  try {
    *moved = SupportMove::moveDatabaseInto(
        database, support, aside,
        {{look_.imagesBesidePath(), QString::fromLatin1(SupportPlaces::kImagesName)}}, &lock_);
    return true;
  } catch (SupportMove::Refused& e) {
    // Keyed by the delivery as the move left it, so that any change of it is tried anew.
    const QString noted =
        DeliveryNotes::refused(support, DeliveryNotes::stateOf(items), e.message());
    failed(e.message());
    report_.tell(noted);
  } catch (IOException& e) {
    failed(e.message());
  }
  return false;
}

void IntakeActs::tellMoved(const SupportMove::Moved& moved, const QStringList& items,
                           const QByteArray& state) {
  const QString& support = look_.supportFolder();
  const QString& app = look_.appFolder();
  // What stays of the delivery beside the application once it is taken in.
  const QByteArray left = moved.done && !moved.sourcesLeft.isEmpty()
                              ? DeliveryNotes::stateOf(DeliveryNotes::itemsBeside(app))
                              : QByteArray();
  // Nothing of the delivery went, as nothing beside the application may be removed there.
  int cannot = 0;
  const bool readOnly =
      !left.isEmpty() && IntakePlan::cannotWrite(moved.sourcesLeft, &cannot) && left == state;
  QString noted;
  if (moved.done) {
    DeliveryNotes::forget(support);
    // What stays of it was taken in: later starts leave the atlas in use, the user's from now
    // on, alone until the delivery changes. Once part of it went, what stays is no delivery any
    // more.
    if (std::all_of(moved.sourcesLeft.begin(), moved.sourcesLeft.end(), IntakePlan::remnant))
      noted =
          DeliveryNotes::judged(support, DeliveryNotes::itemsBeside(app), left,
                                left == state && !moved.partWent ? DeliveryNotes::Verdict::TakenIn
                                                                 : DeliveryNotes::Verdict::Remnant);
  } else if (moved.refused) {
    noted = DeliveryNotes::refused(support, DeliveryNotes::stateOf(items), moved.why);
  }
  if (!moved.done) {
    const bool stays = BoundedInput::entryExists(look_.databaseBesidePath()) &&
                       BoundedInput::entryExists(look_.imagesBesidePath());
    report_.notMoved(kDeliveryNotMoved.arg(moved.why) + " " + moved.told, stays, moved.oldInPlace);
  } else if (!moved.keptIn.isEmpty()) {
    report_.tell(kReplacedKept.arg(moved.keptIn));
  }
  for (const QString& sentence : moved.sentences(!readOnly)) report_.tell(sentence);
  // Nothing of it went, so it is named as it was delivered.
  if (readOnly)
    report_.tell(kCannotWriteBeside.arg(SettleReport::spoken(items), FileTools::ErrorText(cannot)));
  report_.tell(noted);
  if (moved.done && !readOnly &&
      ItemIdentity::sameFileContent(look_.databaseBesidePath(), look_.inUseDatabasePath()))
    report_.tell(kLeftBeside);
}

void IntakeActs::keepWhatACutRemovalLeft() {
  // Never while another viewer may be moving into the support folder.
  if (!lock_.held()) {
    namePrivateLeft();
    return;
  }
  const QString& app = look_.appFolder();
  const DeliveryRest::PutBack put = DeliveryRest::putBack(app);
  const DeliveryRest::Kept kept = DeliveryRest::keep(app, DeliveryNotes::itemsBeside(app));
  report_.putBackAndKept(put, kept);
  // What could not be kept so is noted, so that later starts leave it alone.
  if (!kept.stays.isEmpty()) {
    const QStringList items = DeliveryNotes::itemsBeside(app);
    report_.tell(DeliveryNotes::judged(look_.supportFolder(), items, DeliveryNotes::stateOf(items),
                                       DeliveryNotes::Verdict::Remnant));
  }
  namePrivateLeft(kept);
}

void IntakeActs::namePrivateLeft(const DeliveryRest::Kept& kept) {
  const QString& app = look_.appFolder();
  // Nothing beside an application whose folder the system cannot give is looked at.
  if (app.isEmpty()) return;
  QStringList hidden = DeliveryRest::hiddenItemsBeside(app);
  QStringList items = DeliveryNotes::itemsBeside(app);
  for (const QString& name : kept.names) items << kept.folder + "/" + name;
  for (const QString& item : items)
    hidden << SupportCopy::privateNamesIn(item, IntakeReport::kMostNamed);
  report_.privateLeft(hidden);
}

void IntakeActs::keepHalfWithMove() {
  // The cut move brought a delivery in: its sources are an atlas's items.
  const QString half =
      look_.databaseBeside() ? look_.databaseBesidePath() : look_.imagesBesidePath();
  const QString name = QFileInfo(half).fileName();
  const QString kept = SupportPlaces::unusedName(
      cut_.leftIn, [&](int n) { return SupportPlaces::numbered(name + kBesideTheApplication, n); });
  const int error = kept.isEmpty() ? EEXIST : MoveSteps::rename(half, cut_.leftIn + "/" + kept);
  report_.halfWithMove(half, cut_.leftIn, kept, error);
}
