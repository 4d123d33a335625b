#include "atlasmove/DeliveryIntake.h"

#include <QFileInfo>
#include <algorithm>
#include <cerrno>

#include "atlasmove/AtlasFaults.h"
#include "atlasmove/DeliveryNotes.h"
#include "atlasmove/DeliveryRest.h"
#include "atlasmove/DeliveryTexts.h"
#include "atlasmove/ItemIdentity.h"
#include "atlasmove/MoveSteps.h"
#include "atlasmove/ProvenRemoval.h"
#include "atlasmove/SettleReport.h"
#include "atlasmove/SupportCopy.h"
#include "atlasmove/SupportMove.h"
#include "atlasmove/SupportMoveRecord.h"
#include "atlasmove/SupportPlaces.h"
#include "common/BoundedInput.h"
#include "common/FileTools.h"
#include "common/FolderLock.h"
#include "common/RuntimeException.h"
#include "database/DatabaseMethods.h"
#include "database/SqliteCompanions.h"

using namespace DeliveryTexts;

namespace {
// How long start-up waits for another viewer that is moving an atlas into the support folder:
// long enough for it to put in place what it brought, not for a long copy, which leaves the
// support folder whole meanwhile.
constexpr int kWaitForAnotherViewer = 3000;

// A clause that may begin a sentence, to follow within one.
QString lowerFirst(QString clause) {
  if (!clause.isEmpty()) clause[0] = clause[0].toLower();
  return clause;
}

// A source that stays beside the application as the remnant of a delivery taken in: its removal
// failed or was held back, or its copy is the user's to change now. Not one that somebody else
// changed, or under whose names something came, since it was copied: what stays of it is a
// delivery of theirs, to be judged anew; nor one whose copy could not be written to disk, which
// the next start reads again.
bool remnant(const SupportCopy::Left& left) {
  using Why = SupportCopy::Left::Why;
  const SupportCopy::Removal& r = left.removal;
  // Once its removal began, the move was done: what stays is the rest of a delivery taken in.
  if (left.begun && left.why != Why::Unsynced) return true;
  return left.why == Why::HeldBack || left.why == Why::CopyChanged ||
         (left.why == Why::Removal && r.keptBeside.isEmpty() &&
          (r.error != 0 || !r.unreadable.isEmpty()));
}

// True when every source left stays only because nothing beside the application may be
// removed there: the first removal was refused as on read-only media; *error is then why.
bool cannotWrite(const QList<SupportCopy::Left>& left, int* error) {
  bool refused = false;
  for (const SupportCopy::Left& l : left) {
    if (l.why == SupportCopy::Left::Why::HeldBack) continue;
    const int e = l.removal.error;
    if (l.why != SupportCopy::Left::Why::Removal || (e != EROFS && e != EACCES && e != EPERM))
      return false;
    *error = e;
    refused = true;
  }
  return refused;
}
}  // namespace

DeliveryIntake::DeliveryIntake(const QString& supportFolder, const QString& appFolder,
                               KeyAhead ahead)
    : support_(supportFolder), appFolder_(appFolder), ahead_(std::move(ahead)) {}

QString DeliveryIntake::inUseStays() const {
  return DatabaseMethods::IsAtlasFile(support_ + "/" + SupportPlaces::kDatabaseName) ? kInUseStays
                                                                                     : QString();
}

bool DeliveryIntake::takeIn(const FolderLock& lock) {
  const QString databasePath = appFolder_ + "/" + SupportPlaces::kDatabaseName;
  const QString imagesPath = appFolder_ + "/" + SupportPlaces::kImagesName;
  const QString inUsePath = support_ + "/" + SupportPlaces::kDatabaseName;
  // One refused at an earlier start for what lies in it, as it is now, is not read again.
  const QStringList items = DeliveryNotes::itemsBeside(appFolder_);
  const QByteArray state = DeliveryNotes::stateOf(items);
  const QString earlier = DeliveryNotes::refusedEarlier(support_, state);
  if (!earlier.isEmpty()) {
    tell(kDeliveryRefusedEarlier.arg(lowerFirst(earlier)) + inUseStays());
    return false;
  }
  // A delivery is checked before anything moves: a bad one must not replace a working atlas.
  const QString fault = AtlasFaults::deliveryFault(databasePath, imagesPath);
  if (!fault.isEmpty()) {
    tell(kDeliveryRefused.arg(fault) + inUseStays());
    // A database SQLite finds damaged is read whole once: its bytes stay so until it is
    // delivered anew.
    if (fault.contains(DatabaseMethods::kDamaged)) {
      const QString noted =
          DeliveryNotes::refused(support_, state, fault.endsWith('.') ? fault.chopped(1) : fault);
      if (!noted.isEmpty()) tell(noted);
    }
    return false;
  }
  // The support folder itself missing is no fault of the delivery: start-up cannot go on.
  if (!QFileInfo(support_).isDir())
    throw IOException("The support folder " + support_ + " is not a folder.", ENOTDIR);
  // A replaced pair is kept aside under a date stamp, never deleted. The pair moves as one group,
  // so the database never arrives without its pictures or the other way round.
  const QString aside = SupportPlaces::replacedAtlasFolder();
  SupportMove::Moved moved;
  try {
    moved = SupportMove::moveDatabaseInto(
        databasePath, support_, aside,
        {{imagesPath, QString::fromLatin1(SupportPlaces::kImagesName)}}, &lock);
  } catch (SupportMove::Refused& e) {
    // Keyed by the delivery as the move left it, so that any change of it is tried anew.
    const QString noted =
        DeliveryNotes::refused(support_, DeliveryNotes::stateOf(items), e.message());
    tell(kDeliveryNotMoved.arg(e.message()) +
         (BoundedInput::entryExists(databasePath) ? kDeliveryStays : QString()) + inUseStays());
    if (!noted.isEmpty()) tell(noted);
    return false;
  } catch (IOException& e) {
    // Nothing moved: it stays where it is, and start-up goes on with what is in use.
    tell(kDeliveryNotMoved.arg(e.message()) +
         (BoundedInput::entryExists(databasePath) ? kDeliveryStays : QString()) + inUseStays());
    return false;
  }
  QString noted;
  // What stays of the delivery beside the application once it is taken in.
  const QByteArray left = moved.done && !moved.sourcesLeft.isEmpty()
                              ? DeliveryNotes::stateOf(DeliveryNotes::itemsBeside(appFolder_))
                              : QByteArray();
  // Nothing of the delivery went, as nothing beside the application may be removed there.
  int cannot = 0;
  const bool readOnly = !left.isEmpty() && cannotWrite(moved.sourcesLeft, &cannot) && left == state;
  if (moved.done) {
    DeliveryNotes::forget(support_);
    // What stays of it was taken in: later starts leave the atlas in use, the user's from now
    // on, alone until the delivery changes.
    // Once part of it went, what stays is no delivery any more.
    if (std::all_of(moved.sourcesLeft.begin(), moved.sourcesLeft.end(), remnant))
      noted =
          DeliveryNotes::judged(support_, DeliveryNotes::itemsBeside(appFolder_), left,
                                left == state && !moved.partWent ? DeliveryNotes::Verdict::TakenIn
                                                                 : DeliveryNotes::Verdict::Remnant);
  } else if (moved.refused) {
    noted = DeliveryNotes::refused(support_, DeliveryNotes::stateOf(items), moved.why);
  }
  if (!moved.done) {
    const bool stays =
        BoundedInput::entryExists(databasePath) && BoundedInput::entryExists(imagesPath);
    tell(kDeliveryNotMoved.arg(moved.why) + " " + moved.told +
         (stays ? kDeliveryStays : QString()) + (moved.oldInPlace ? inUseStays() : QString()));
  } else if (!moved.keptIn.isEmpty()) {
    tell(kReplacedKept.arg(moved.keptIn));
  }
  for (const QString& sentence : moved.sentences(!readOnly)) tell(sentence);
  // Nothing of it went, so it is named as it was delivered.
  if (readOnly)
    tell(kCannotWriteBeside.arg(SettleReport::spoken(items), FileTools::ErrorText(cannot)));
  if (!noted.isEmpty()) tell(noted);
  if (moved.done && !readOnly && ItemIdentity::sameFileContent(databasePath, inUsePath))
    tell(kLeftBeside);
  return moved.done;
}

bool DeliveryIntake::keepWhatACutRemovalLeft(const FolderLock& lock) {
  // Never while another viewer may be moving into the support folder.
  if (!lock.held()) {
    namePrivateLeft();
    return true;
  }
  const DeliveryRest::PutBack put = DeliveryRest::putBack(appFolder_);
  const DeliveryRest::Kept kept =
      DeliveryRest::keep(appFolder_, DeliveryNotes::itemsBeside(appFolder_));
  QString text = DeliveryRest::putBackSentence(put, kept);
  const QString rest = DeliveryRest::keptSentence(kept, false);
  if (!rest.isEmpty()) text += (text.isEmpty() ? QString() : QStringLiteral(" ")) + rest;
  if (!text.isEmpty()) tell(text);
  // What could not be kept so is noted, so that later starts leave it alone.
  if (!kept.stays.isEmpty()) {
    const QStringList items = DeliveryNotes::itemsBeside(appFolder_);
    const QString noted = DeliveryNotes::judged(support_, items, DeliveryNotes::stateOf(items),
                                                DeliveryNotes::Verdict::Remnant);
    if (!noted.isEmpty()) tell(noted);
  }
  namePrivateLeft(kept);
  return true;
}

void DeliveryIntake::namePrivateLeft(const DeliveryRest::Kept& kept) {
  constexpr qsizetype kMostNamed = 10;
  // Nothing beside an application whose folder the system cannot give is looked at.
  if (appFolder_.isEmpty()) return;
  QStringList hidden = DeliveryRest::hiddenItemsBeside(appFolder_);
  QStringList items = DeliveryNotes::itemsBeside(appFolder_);
  for (const QString& name : kept.names) items << kept.folder + "/" + name;
  for (const QString& item : items) hidden << SupportCopy::privateNamesIn(item, kMostNamed);
  if (hidden.isEmpty()) return;
  const qsizetype more = hidden.size() - kMostNamed;
  QStringList named = hidden.mid(0, kMostNamed);
  if (more > 0) named << QString::number(more) + (more == 1 ? " more" : " more items");
  tell(kPrivateLeft.arg(SettleReport::spoken(named), hidden.size() == 1
                                                         ? QStringLiteral("it stays")
                                                         : QStringLiteral("they stay")));
}

bool DeliveryIntake::run() {
  const QString imagesBesidePath = appFolder_ + "/" + SupportPlaces::kImagesName;
  const QString databaseBesidePath = appFolder_ + "/" + SupportPlaces::kDatabaseName;
  // What the system cannot look up is not known to be absent: the user is told, and it is left.
  // Where it cannot give the application's own path, nothing beside the application is looked at.
  const QString tooLong =
      appFolder_.isEmpty()
          ? QString()
          : AtlasFaults::pathTooLongToLookUp({databaseBesidePath, imagesBesidePath});
  const bool outOfReach = appFolder_.isEmpty() || !tooLong.isEmpty();
  if (appFolder_.isEmpty()) {
    tell(kAppFolderTooLong + kShorterFolder + inUseStays());
  } else if (!tooLong.isEmpty()) {
    // Only an item seen there tells that an atlas was delivered at all.
    const bool seen = BoundedInput::entryExists(databaseBesidePath) ||
                      BoundedInput::entryExists(imagesBesidePath);
    tell((seen ? kDeliveryRefused.arg(
                     AtlasFaults::faultSentence(tooLong, AtlasFaults::lookUpFault())) +
                     kNothingMoved
               : kBesideOutOfReach.arg(tooLong)) +
         kShorterFolder + inUseStays());
  }
  // What a removal cut off left there under a private name counts too.
  const bool besideAtAll =
      !outOfReach && (BoundedInput::entryExists(imagesBesidePath) ||
                      BoundedInput::entryExists(databaseBesidePath) ||
                      BoundedInput::entryExists(ProvenRemoval::privatePath(imagesBesidePath)) ||
                      BoundedInput::entryExists(ProvenRemoval::privatePath(databaseBesidePath)));
  // A support folder with nothing a move left, and nothing to take in, is not touched.
  if (!besideAtAll && !MoveSettle::leftByAMove(support_)) return true;
  // One lock for settling a cut move and for taking a delivery in: a viewer started at the same
  // time waits for this one, and then finds the delivery taken in already.
  // A lock file alone, which a killed move left, is not worth a wait.
  const bool worthAWait = besideAtAll || SupportMoveRecord::exists(support_);
  const FolderLock lock(support_, FolderLock::Shared{worthAWait ? kWaitForAnotherViewer : 0, true});
  if (lock.busy()) {
    if (worthAWait) tell(kAnotherViewer.arg(support_, besideAtAll ? kAtlasBeside : kItsLastMove));
    namePrivateLeft();
    return true;
  }
  if (!lock.warning().isEmpty()) tell(lock.warning() + "." + kRemoveLockEntry);
  if (!lock.held() && SupportMoveRecord::exists(support_))
    tell(kCutMoveUnlocked.arg(support_, lock.failure()) +
         (lock.error() == EEXIST ? kRemoveLockEntry : QString()));
  MoveSettle::Outcome cut;
  const qsizetype cutTold = told_.size();
  if (lock.held()) {
    // What a move cut off left is put right before anything else looks at the support folder.
    cut = MoveSettle::finishCutMoveLocked(support_);
    if (!cut.message.isEmpty()) tell(cut.message);
  }
  // While a move waits to be settled, what it brought from beside the application is part of
  // it: no half of a delivery there ends the start.
  if (SupportMoveRecord::exists(support_)) {
    if (besideAtAll) namePrivateLeft();
    return true;
  }
  // A delivery the system cannot look up is neither judged nor taken in.
  if (outOfReach) return true;
  // What a removal cut off left beside the application under private names, which no record
  // tells of any more, may stand for more that went: it is put back and kept as no delivery.
  if (besideAtAll && !DeliveryRest::hiddenItemsBeside(appFolder_).isEmpty())
    return keepWhatACutRemovalLeft(lock);
  // A delivery that stays beside the application once an earlier start took it in, or found it
  // held by the atlas in use, is judged once: while it is unchanged, the atlas in use is the
  // user's, whatever they made of it. Known without reading a picture, by the identities and
  // times of everything in the delivery; judged anew where the atlas in use is no longer whole.
  const QStringList items = DeliveryNotes::itemsBeside(appFolder_);
  // The key made while the application started stands where no cut move was settled since and
  // each item is still the entry it was.
  const std::optional<QByteArray> ahead =
      ahead_ ? ahead_(appFolder_, items) : std::optional<QByteArray>();
  const QByteArray state =
      ahead && !cut.settled && cut.message.isEmpty() ? *ahead : DeliveryNotes::stateOf(items);
  // What a cut move left beside the application of a delivery it took in, unchanged by anyone
  // else since, was taken in: it is not judged anew as a delivery of its own.
  const auto fromBeside = [&](const QString& s) { return s.startsWith(appFolder_ + "/"); };
  if (cut.done && !cut.sources.isEmpty() &&
      std::all_of(cut.sources.begin(), cut.sources.end(), fromBeside) &&
      !cut.sourcesLeft.isEmpty() &&
      std::all_of(cut.sourcesLeft.begin(), cut.sourcesLeft.end(), remnant)) {
    // Where part of it went and what stays could not be kept as no delivery, it is noted so.
    const QString noted = DeliveryNotes::judged(
        support_, items, state,
        cut.partWent ? DeliveryNotes::Verdict::Remnant : DeliveryNotes::Verdict::TakenIn);
    if (!noted.isEmpty()) tell(noted);
  }
  const QString inUseDatabase = support_ + "/" + SupportPlaces::kDatabaseName;
  const QString inUseImages = support_ + "/" + SupportPlaces::kImagesName;
  // Whole as at every start: changes another program committed to its log leave it so. What
  // stays of a delivery part of which went is never taken in, whatever the atlas in use is.
  const DeliveryNotes::Verdict verdict = DeliveryNotes::verdictEarlier(support_, items, state);
  if (verdict == DeliveryNotes::Verdict::Remnant ||
      (verdict != DeliveryNotes::Verdict::None &&
       AtlasFaults::deliveryFault(inUseDatabase, inUseImages, DatabaseMethods::Check::InUse)
           .isEmpty()))
    return true;
  // What a removal cut off left under a private name may stand for more that went: no such
  // delivery is judged, held or taken in; it is put back and kept as no delivery.
  for (const QString& item : items)
    if (!SupportCopy::privateNamesIn(item, 1).isEmpty()) return keepWhatACutRemovalLeft(lock);
  // Held byte for byte, with nothing beside its database that would change what it reads.
  if (ItemIdentity::sameFileContent(databaseBesidePath, inUseDatabase) &&
      SqliteCompanions::pendingChanges(databaseBesidePath).fault.isEmpty() &&
      ItemIdentity::heldWithin(imagesBesidePath, inUseImages)) {
    const QString noted =
        DeliveryNotes::judged(support_, items, state, DeliveryNotes::Verdict::Held);
    if (!noted.isEmpty()) tell(noted);
    return true;
  }
  // As settling left it.
  const bool imagesBeside = BoundedInput::entryExists(imagesBesidePath);
  const bool databaseBeside = BoundedInput::entryExists(databaseBesidePath);
  if (!imagesBeside && !databaseBeside) return true;
  // Half of a delivery a cut move brought in, kept with what that move left, goes with it: the
  // two halves stay together, and start-up goes on with the atlas in use.
  if (databaseBeside != imagesBeside && !cut.leftIn.isEmpty() && !cut.sources.isEmpty()) {
    // The cut move brought a delivery in: its sources are an atlas's items.
    const QString half = databaseBeside ? databaseBesidePath : imagesBesidePath;
    const QString name = QFileInfo(half).fileName();
    const QString kept = SupportPlaces::unusedName(cut.leftIn, [&](int n) {
      return SupportPlaces::numbered(name + kBesideTheApplication, n);
    });
    const int error = kept.isEmpty() ? EEXIST : MoveSteps::rename(half, cut.leftIn + "/" + kept);
    tell((error == 0 ? kHalfKeptWithMove.arg(half, cut.leftIn, kept)
                     : kHalfNotKeptWithMove.arg(half, cut.leftIn, FileTools::ErrorText(error))) +
         inUseStays());
    return true;
  }
  // Half a delivery changes nothing on disk; a whole one replaces the old pair, each old item
  // going only once its new one is in place.
  if (databaseBeside && !imagesBeside) {
    tell(kDatabaseWithoutImages);
    return false;
  }
  if (imagesBeside && !databaseBeside) {
    tell(kImagesWithoutDatabase);
    return false;
  }
  // A delivery taken in makes what the cut move said of its sources beside the application old
  // news: only what happened last is told. What it said the support folder holds is no longer
  // all it holds, so it says what this start did next.
  const bool cutFromBeside =
      !cut.sources.isEmpty() && std::all_of(cut.sources.begin(), cut.sources.end(), fromBeside);
  if (takeIn(lock) && !cut.message.isEmpty()) {
    if (cutFromBeside) told_[cutTold] = cut.withoutSources;
    told_[cutTold] += kThenTakenIn;
  }
  return true;
}
