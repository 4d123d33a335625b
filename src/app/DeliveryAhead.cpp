#include "app/DeliveryAhead.h"

#include <system_error>

#include "atlasmove/DeliveryNotes.h"
#include "atlasmove/SupportPlaces.h"
#include "atlasmove/TreeWatch.h"

DeliveryAhead::DeliveryAhead() = default;

DeliveryAhead::~DeliveryAhead() { forget(); }

void DeliveryAhead::start(const QString& appFolder) {
  forget();
  spent_.reset();
  // Nothing beside the application, or no folder of its the system can give: the start takes no
  // key.
  if (appFolder.isEmpty() || DeliveryNotes::itemsBeside(appFolder).isEmpty()) return;
  auto watch = std::make_shared<TreeWatch>();
  // Without the system's watches, no key made ahead could stand.
  if (watch->ended()) return;
  try {
    made_ = std::async(std::launch::async, [appFolder, watch] {
      Made made{appFolder, {}, {}};
      // Watched before its items are looked for, and each folder of theirs before it is listed:
      // whatever changes after a look is told.
      if (!watch->watchBeside(appFolder)) return made;
      made.items = DeliveryNotes::itemsBeside(appFolder);
      watch->items(made.items);
      if (!made.items.isEmpty()) made.state = DeliveryNotes::stateOf(made.items, *watch);
      return made;
    });
    watch_ = std::move(watch);
  } catch (const std::system_error&) {
    // No thread to spare: the open event makes the key itself.
  }
}

std::optional<QByteArray> DeliveryAhead::take(const QString& appFolder, const QStringList& items) {
  if (!made_.valid()) return std::nullopt;
  Made made;
  try {
    made = made_.get();
  } catch (...) {
    // What failed ahead is done again, and fails, if it does, where it always did.
    close();
    return std::nullopt;
  }
  // Stands only for the delivery as it still is.
  const bool unchanged = watch_ && watch_->unchanged();
  close();
  if (made.appFolder != appFolder || made.items != items || made.state.isEmpty() || !unchanged)
    return std::nullopt;
  return made.state;
}

void DeliveryAhead::forget() {
  if (watch_) watch_->end();
  if (made_.valid()) {
    try {
      made_.get();
    } catch (...) {
      // Stands for nothing either way.
    }
  }
  close();
  // No thread outlives the start.
  if (unwatched_.valid()) unwatched_.get();
}

void DeliveryAhead::close() {
  if (!watch_) return;
  if (unwatched_.valid()) unwatched_.get();
  spent_ = std::move(watch_);
  try {
    unwatched_ = std::async(std::launch::async, [watch = spent_] { watch->unwatch(); });
  } catch (const std::system_error&) {
    spent_->unwatch();
  }
}
