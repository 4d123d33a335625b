#include "app/DeliveryAhead.h"

#include <fcntl.h>

#include <system_error>

#include "atlasmove/DeliveryNotes.h"
#include "atlasmove/ItemTree.h"
#include "atlasmove/MoveSteps.h"
#include "atlasmove/SupportPlaces.h"
#include "common/BoundedInput.h"
#include "database/SqliteCompanions.h"

namespace {
// Each item as it is now; none when one is not there.
std::optional<std::vector<struct stat>> topsOf(const QStringList& items) {
  std::vector<struct stat> tops(std::size_t(items.size()));
  for (qsizetype i = 0; i < items.size(); ++i)
    if (::fstatat(AT_FDCWD, MoveSteps::bytesOf(items[i]).constData(), &tops[std::size_t(i)],
                  AT_SYMLINK_NOFOLLOW) != 0)
      return std::nullopt;
  return tops;
}
}  // namespace

QStringList DeliveryAhead::itemsBeside(const QString& appFolder) {
  return DeliveryNotes::itemsBeside(appFolder);
}

void DeliveryAhead::start(const QString& appFolder) {
  try {
    made_ = std::async(std::launch::async, [appFolder] {
      Made made{appFolder, itemsBeside(appFolder), {}, {}};
      const std::optional<std::vector<struct stat>> tops = topsOf(made.items);
      if (!tops || made.items.isEmpty()) return made;
      made.tops = *tops;
      made.state = DeliveryNotes::stateOf(made.items);
      return made;
    });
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
    return std::nullopt;
  }
  if (made.appFolder != appFolder || made.items != items || made.state.isEmpty())
    return std::nullopt;
  const std::optional<std::vector<struct stat>> now = topsOf(items);
  if (!now) return std::nullopt;
  for (std::size_t i = 0; i < now->size(); ++i)
    if (!ItemTree::unchanged((*now)[i], made.tops[i])) return std::nullopt;
  return made.state;
}

void DeliveryAhead::forget() {
  if (!made_.valid()) return;
  try {
    made_.get();
  } catch (...) {
    // Stands for nothing either way.
  }
}
