#include "atlasmove/SupportMove.h"

#include <QFile>
#include <cerrno>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "atlasmove/BringIn.h"
#include "atlasmove/ItemIdentity.h"
#include "atlasmove/MoveSettle.h"
#include "atlasmove/MoveSteps.h"
#include "atlasmove/SupportMoveRecord.h"
#include "atlasmove/SupportPlaces.h"
#include "common/FolderLock.h"
#include "common/RuntimeException.h"
#include "platform/SpecialFolders.h"

namespace fs = std::filesystem;

namespace {
using SupportMoveRecord::Phase;

using MoveSteps::pathOf;
using MoveSteps::textOf;

fs::path canonicalOf(const fs::path& p) {
  std::error_code ec;
  fs::path c = fs::weakly_canonical(p, ec);
  return ec ? p.lexically_normal() : c;
}

bool existsNoFollow(const fs::path& p) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(p, ec));
}

// The name of keepOldIn, which must be a folder for a replaced atlas directly in folder.
QString asideName(const QString& keepOldIn, const QString& folder) {
  if (keepOldIn.isEmpty()) return {};
  const fs::path aside = pathOf(keepOldIn).lexically_normal();
  const QString name = textOf(aside.filename());
  if (canonicalOf(aside.parent_path()) != canonicalOf(pathOf(folder)) ||
      !name.startsWith(QString::fromLatin1(SupportPlaces::kReplacedAtlasPrefix)))
    throw IOException(keepOldIn + " is no folder of " + folder + " for a replaced atlas", EINVAL);
  return name;
}

// The move's end, as a move cut off ends: failure says why it failed (empty: it went well). A
// failure put back whole throws, as nothing changed.
SupportMove::Moved settled(const QString& folder, const SupportMoveRecord::Record& record,
                           const QString& failure) {
  const MoveSettle::Outcome o = MoveSettle::settle(folder, record, QString());
  const QString why = !failure.isEmpty() ? failure : o.why;
  if (o.kind == MoveSettle::Kind::Undone && o.recordStays.isEmpty()) throw IOException(why, EIO);
  SupportMove::Moved moved;
  moved.done =
      o.kind == MoveSettle::Kind::Finished ||
      (o.kind == MoveSettle::Kind::Waiting && !o.recordStays.isEmpty() && failure.isEmpty());
  moved.failure = moved.done ? QString() : why;
  moved.told = o.told.trimmed();
  moved.oldInPlace = o.oldInPlace;
  moved.keptIn = o.keptIn;
  moved.sourcesLeft = o.sourcesLeft;
  moved.recordStays = o.recordStays;
  return moved;
}
}  // namespace

bool SupportMove::isWorkingName(const QString& entryName) {
  return !SupportMoveRecord::workingName(entryName).item.isEmpty();
}

bool SupportMove::holds(const QString& path, const QString& other) {
  return pathWithin(path, other).has_value();
}

std::optional<QString> SupportMove::pathWithin(const QString& path, const QString& other) {
  const fs::path a = canonicalOf(pathOf(path));
  const fs::path b = canonicalOf(pathOf(other));
  auto bi = b.begin();
  for (const fs::path& part : a) {
    if (part.empty()) continue;  // a trailing separator
    if (bi == b.end() || *bi != part) return std::nullopt;
    ++bi;
  }
  fs::path rest;
  for (; bi != b.end(); ++bi)
    if (!bi->empty()) rest /= *bi;
  return textOf(rest);
}

QStringList SupportMove::Moved::sentences() const {
  QStringList told;
  for (const SupportCopy::Left& left : sourcesLeft) told << SupportCopy::leftSentence(left);
  if (!recordStays.isEmpty()) told << recordStays;
  return told;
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
    if (!desktop.isEmpty() && canonicalOf(src) == canonicalOf(pathOf(desktop)))
      throw IOException("The Desktop cannot be moved into the support folder", EINVAL);
    if (holds(item.source, folder))
      throw IOException(
          "The folder " + item.source + " holds the support folder and cannot be moved into it",
          EINVAL);
    if (canonicalOf(src) == canonicalOf(dir / pathOf(item.name))) return {};  // already in place
  }
  const QString aside = asideName(keepOldIn, folder);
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

  BringIn bringing(folder, items, aside);
  if (!bringing.run()) {
    if (!bringing.recordOnDisk()) throw IOException(bringing.failure(), EIO);
    return settled(folder, bringing.record(), bringing.failure());
  }
  // Every item has arrived whole: from here on a move cut off is finished, not undone.
  SupportMoveRecord::Record record = bringing.record();
  record.phase = Phase::Placing;
  // What each is now; what it holds is read again only where it may have changed.
  const auto now = [](const QString& path, const ItemIdentity::Identity& before) {
    ItemIdentity::Identity id = ItemIdentity::of(path);
    if (ItemIdentity::proves(path, before))
      id.content = before.content;
    else if (id.known())
      id = ItemIdentity::withContent(path);
    return id;
  };
  for (qsizetype i = 0; i < record.entries.size(); ++i) {
    SupportMoveRecord::Entry& e = record.entries[i];
    e.replaced = now(bringing.target(std::size_t(i)), e.replaced);
    if (!e.source.isEmpty())
      e.brought = e.copied ? ItemIdentity::withContent(bringing.staging(std::size_t(i)))
                           : now(bringing.staging(std::size_t(i)), e.brought);
  }
  try {
    SupportMoveRecord::write(folder, record);
  } catch (IOException& e) {
    return settled(folder, bringing.record(), "Moving into " + folder + " failed: " + e.message());
  }
  return settled(folder, record, QString());
}
