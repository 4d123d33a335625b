#include "atlasmove/SupportMove.h"

#include <cerrno>
#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

#include "atlasmove/BringIn.h"
#include "atlasmove/ItemIdentity.h"
#include "atlasmove/MoveSettle.h"
#include "atlasmove/MoveSteps.h"
#include "atlasmove/SupportMoveRecord.h"
#include "atlasmove/SupportPlaces.h"
#include "common/BoundedInput.h"
#include "common/FolderLock.h"
#include "common/RuntimeException.h"
#include "database/SqliteCompanions.h"
#include "platform/SpecialFolders.h"

namespace fs = std::filesystem;

namespace {
using SupportMoveRecord::Phase;

using MoveSteps::pathOf;
using MoveSteps::textOf;

bool existsNoFollow(const fs::path& p) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(p, ec));
}

// The name of keepOldIn, which must be a folder for a replaced atlas directly in folder.
QString asideName(const QString& keepOldIn, const QString& folder) {
  const fs::path aside = pathOf(keepOldIn).lexically_normal();
  const QString name = textOf(aside.filename());
  if (MoveSteps::canonicalOf(aside.parent_path()) != MoveSteps::canonicalOf(pathOf(folder)) ||
      !name.startsWith(QString::fromLatin1(SupportPlaces::kReplacedAtlasPrefix)))
    throw IOException(keepOldIn + " is no folder of " + folder + " for a replaced atlas", EINVAL);
  return name;
}

// The move's end, as a move cut off ends: failure says why it failed (empty: it went well). A
// failure put back whole throws, as nothing changed.
SupportMove::Moved settled(const QString& folder, const SupportMoveRecord::Record& record,
                           const QString& failure, bool refused = false) {
  MoveSettle::Outcome o = MoveSettle::settle(folder, record, QString());
  if (!failure.isEmpty()) o.why = failure;
  o.refused = refused;
  // What was kept of it is told.
  if (o.kind == MoveSettle::Kind::Undone && o.recordStays.isEmpty() && o.leftIn.isEmpty()) {
    if (refused) throw SupportMove::Refused(o.why, EIO);
    throw IOException(o.why, EIO);
  }
  o.done = o.done && failure.isEmpty();
  if (o.done) o.why.clear();
  o.told = o.told.trimmed();
  return o;
}
}  // namespace

bool SupportMove::isWorkingName(const QString& entryName) {
  return !SupportMoveRecord::workingName(entryName).item.isEmpty();
}

SupportMove::Moved SupportMove::moveInto(const QString& source, const QString& folder,
                                         const QString& name, const QString& keepOldIn) {
  return moveGroupInto({{source, name}}, folder, keepOldIn);
}

SupportMove::Moved SupportMove::moveGroupInto(const QList<Item>& group, const QString& folder,
                                              const QString& keepOldIn, const FolderLock* held) {
  const fs::path dir = pathOf(folder);
  const QString desktop = SpecialFolders::desktop();
  std::vector<BringIn::Item> items;
  for (const Item& item : group) {
    items.push_back({item.source, item.name});
    if (item.source.isEmpty()) continue;
    const fs::path src = pathOf(item.source);
    if (!existsNoFollow(src))
      throw IOException("The item " + item.source + " does not exist", ENOENT);
    if (!desktop.isEmpty() &&
        MoveSteps::canonicalOf(src) == MoveSteps::canonicalOf(pathOf(desktop)))
      throw IOException("The Desktop cannot be moved into the support folder", EINVAL);
    if (SupportPlaces::holds(item.source, folder))
      throw IOException(
          "The folder " + item.source + " holds the support folder and cannot be moved into it",
          EINVAL);
    if (MoveSteps::canonicalOf(src) == MoveSteps::canonicalOf(dir / pathOf(item.name))) {
      Moved inPlace;
      inPlace.done = true;
      return inPlace;
    }
  }
  QString aside = keepOldIn.isEmpty() ? QString() : asideName(keepOldIn, folder);
  std::unique_ptr<FolderLock> own;
  if (!held) {
    own = std::make_unique<FolderLock>(folder, FolderLock::Shared{0, true});
    held = own.get();
  }
  if (held->busy())
    throw IOException("Another move into " + folder + " is under way, so nothing was moved", EBUSY);
  // Never unlocked: another viewer could move into the folder at the same time.
  if (!held->held())
    throw IOException(
        "The folder " + folder +
            " cannot be locked against another move, so nothing was moved: " + held->failure(),
        held->error());
  // What an earlier move left must be put right first, or its record would be lost.
  if (SupportMoveRecord::exists(folder))
    throw IOException("An earlier move into " + folder +
                          " was cut off and is not yet put right, so nothing was moved",
                      EBUSY);

  // What the move replaces is always kept: in the folder asked for, or in one of its own, named
  // under the lock.
  if (aside.isEmpty())
    aside = SupportPlaces::unusedDatedName(folder, SupportPlaces::kReplacedAtlasPrefix);
  if (aside.isEmpty()) throw IOException("No free name for a replaced atlas is left", EEXIST);
  BringIn bringing(folder, items, aside);
  if (!bringing.run()) {
    if (!bringing.recordOnDisk()) throw IOException(bringing.failure(), EIO);
    return settled(folder, bringing.record(), bringing.failure(), bringing.refused());
  }
  // Every item has arrived whole: from here on a move cut off is finished, not undone.
  SupportMoveRecord::Record record = bringing.record();
  record.phase = Phase::Placing;
  // What each is now; what it holds is read again only where it may have changed.
  const auto now = [](const QString& path, const ItemIdentity::Identity& before) {
    ItemIdentity::Identity id = ItemIdentity::withBelow(path);
    if (!id.known()) return id;
    if (!ItemIdentity::unchangedSince(id, before)) return ItemIdentity::forRename(path);
    id.content = before.content;
    return id;
  };
  for (qsizetype i = 0; i < record.entries.size(); ++i) {
    SupportMoveRecord::Entry& e = record.entries[i];
    e.replaced = now(bringing.target(std::size_t(i)), e.replaced);
    if (!e.source.isEmpty()) e.brought = now(bringing.staging(std::size_t(i)), e.brought);
  }
  try {
    SupportMoveRecord::write(folder, record);
  } catch (IOException& e) {
    return settled(folder, bringing.record(), "Moving into " + folder + " failed: " + e.message());
  }
  return settled(folder, record, QString());
}

SupportMove::Moved SupportMove::moveDatabaseInto(const QString& source, const QString& folder,
                                                 const QString& aside, const QList<Item>& with,
                                                 const FolderLock* held) {
  const QString name = QString::fromLatin1(SupportPlaces::kDatabaseName);
  QList<Item> group{{source, name}};
  for (const QString& suffix : SqliteCompanions::suffixes()) {
    const QString companion = source + suffix;
    group.append({BoundedInput::entryExists(companion) ? companion : QString(), name + suffix});
  }
  group.append(with);
  return moveGroupInto(group, folder, aside, held);
}
