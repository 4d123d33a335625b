/*
 * Answers questions about a database and image folder lying beside the application, in two rounds.
 * Construction finds how far the system can look and whether anything is there; takeDelivery then
 * records the items and their key, and has to run before verdictEarlier and privateWithin, which
 * read them. Other answers are worked out on request, and the last two are remembered.
 */
#include "atlasmove/IntakeLook.h"

#include <algorithm>

#include "atlasmove/AtlasFaults.h"
#include "atlasmove/DeliveryRest.h"
#include "atlasmove/ItemIdentity.h"
#include "atlasmove/ProvenRemoval.h"
#include "atlasmove/SupportCopy.h"
#include "atlasmove/SupportMoveRecord.h"
#include "atlasmove/SupportPlaces.h"
#include "common/BoundedInput.h"
#include "database/DatabaseMethods.h"
#include "database/SqliteCompanions.h"

IntakeLook::IntakeLook(const QString& supportFolder, const QString& appFolder, KeyAhead ahead)
    : support_(supportFolder),
      appFolder_(appFolder),
      ahead_(std::move(ahead)),
      databaseBesidePath_(appFolder + "/" + SupportPlaces::kDatabaseName),
      imagesBesidePath_(appFolder + "/" + SupportPlaces::kImagesName) {
  // What the system cannot look up is not known to be absent. Where it cannot give the
  // application's own path, nothing beside the application is looked at.
  if (appFolder_.isEmpty()) {
    // With an empty folder name, both paths built above start at the root of the file system, so
    // going on would probe entries unrelated to the application.
    reach_ = Reach::AppFolderUnknown;
    return;
  }
  tooLong_ = AtlasFaults::pathTooLongToLookUp({databaseBesidePath_, imagesBesidePath_});
  if (!tooLong_.isEmpty()) {
    // Only an item seen there tells that an atlas was delivered at all.
    const bool seen = BoundedInput::entryExists(databaseBesidePath_) ||
                      BoundedInput::entryExists(imagesBesidePath_);
    // Either result leaves besideAtAll_ false, even when an item was seen, so reach() has to be
    // asked first.
    reach_ = seen ? Reach::DeliverySeen : Reach::NothingSeen;
    return;
  }
  // What a removal cut off left there under a private name counts too.
  besideAtAll_ = BoundedInput::entryExists(imagesBesidePath_) ||
                 BoundedInput::entryExists(databaseBesidePath_) ||
                 BoundedInput::entryExists(ProvenRemoval::privatePath(imagesBesidePath_)) ||
                 BoundedInput::entryExists(ProvenRemoval::privatePath(databaseBesidePath_));
}

QString IntakeLook::inUseDatabasePath() const {
  return support_ + "/" + SupportPlaces::kDatabaseName;
}

QString IntakeLook::inUseImagesPath() const { return support_ + "/" + SupportPlaces::kImagesName; }

bool IntakeLook::recordStays() const { return SupportMoveRecord::exists(support_); }

bool IntakeLook::hiddenBeside() const {
  return !DeliveryRest::hiddenItemsBeside(appFolder_).isEmpty();
}

void IntakeLook::takeDelivery(const MoveSettle::Outcome& cut) {
  items_ = DeliveryNotes::itemsBeside(appFolder_);
  const std::optional<QByteArray> ahead =
      ahead_ ? ahead_(appFolder_, items_) : std::optional<QByteArray>();
  // The key made ahead counts only if one was given and the cut move neither settled nor left a
  // message; otherwise the key is worked out afresh from the items just listed.
  state_ = ahead && !cut.settled && cut.message.isEmpty() ? *ahead : DeliveryNotes::stateOf(items_);
}

DeliveryNotes::Verdict IntakeLook::verdictEarlier() const {
  return DeliveryNotes::verdictEarlier(support_, items_, state_);
}

bool IntakeLook::inUseWhole() const {
  return AtlasFaults::deliveryFault(inUseDatabasePath(), inUseImagesPath(),
                                    DatabaseMethods::Check::InUse)
      .isEmpty();
}

bool IntakeLook::privateWithin() const {
  return std::any_of(items_.begin(), items_.end(), [](const QString& item) {
    return !SupportCopy::privateNamesIn(item, 1).isEmpty();
  });
}

// The tests stop at the first that fails, so a database that differs spares comparing the images.
bool IntakeLook::heldInUse() const {
  return ItemIdentity::sameFileContent(databaseBesidePath_, inUseDatabasePath()) &&
         SqliteCompanions::pendingChanges(databaseBesidePath_).fault.isEmpty() &&
         ItemIdentity::heldWithin(imagesBesidePath_, inUseImagesPath());
}

// The first answer is kept for the life of this object, so asking before a cut move is settled
// would fix an outdated one.
bool IntakeLook::databaseBeside() const {
  if (!databaseBeside_) databaseBeside_ = BoundedInput::entryExists(databaseBesidePath_);
  return *databaseBeside_;
}

bool IntakeLook::imagesBeside() const {
  if (!imagesBeside_) imagesBeside_ = BoundedInput::entryExists(imagesBesidePath_);
  return *imagesBeside_;
}
