#include "app/SupportMove.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "app/SupportMoveMend.h"
#include "app/SupportMoveRecord.h"
#include "app/SupportPlaces.h"
#include "common/FileTools.h"
#include "common/FolderLock.h"
#include "common/RuntimeException.h"
#include "platform/SpecialFolders.h"
#include "platform/SystemLog.h"

namespace fs = std::filesystem;

namespace {
fs::path toPath(const QString& s) { return fs::path(QFile::encodeName(s).toStdString()); }
QString toText(const fs::path& p) {
  return QFile::decodeName(QByteArray::fromStdString(p.string()));
}

fs::path canonicalOf(const fs::path& p) {
  std::error_code ec;
  fs::path c = fs::weakly_canonical(p, ec);
  return ec ? p.lexically_normal() : c;
}

bool existsNoFollow(const fs::path& p) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(p, ec));
}

// The folder's child of that name, or of that name with the first free number after it.
fs::path unusedName(const fs::path& dir, const QString& name) {
  fs::path candidate = dir / toPath(name);
  for (int n = 2; existsNoFollow(candidate) && n < 10000; ++n)
    candidate = dir / toPath(name + "." + QString::number(n));
  if (existsNoFollow(candidate)) throw IOException("No free name for " + name + " is left", EEXIST);
  return candidate;
}

std::function<void(const QString&)>& beforeSourceRemoval() {
  static std::function<void(const QString&)> hook;
  return hook;
}
}  // namespace

bool SupportMove::isWorkingName(const QString& entryName) {
  return !SupportMoveRecord::workingName(entryName).item.isEmpty();
}

bool SupportMove::holds(const QString& path, const QString& other) {
  return pathWithin(path, other).has_value();
}

std::optional<QString> SupportMove::pathWithin(const QString& path, const QString& other) {
  const fs::path a = canonicalOf(toPath(path));
  const fs::path b = canonicalOf(toPath(other));
  auto bi = b.begin();
  for (const fs::path& part : a) {
    if (part.empty()) continue;  // a trailing separator
    if (bi == b.end() || *bi != part) return std::nullopt;
    ++bi;
  }
  fs::path rest;
  for (; bi != b.end(); ++bi)
    if (!bi->empty()) rest /= *bi;
  return toText(rest);
}

QStringList SupportMove::Moved::sentences() const {
  QStringList told;
  for (const SupportCopy::Left& left : sourcesLeft) told << SupportCopy::leftSentence(left);
  if (!recordStays.isEmpty()) told << recordStays;
  return told;
}

void SupportMove::setBeforeSourceRemovalHook(std::function<void(const QString& source)> hook) {
  beforeSourceRemoval() = std::move(hook);
}

SupportMove::Moved SupportMove::moveInto(const QString& source, const QString& folder,
                                         const QString& name, const QString& keepOldIn) {
  return moveGroupInto({{source, name}}, folder, keepOldIn);
}

namespace {
using SupportMoveRecord::Phase;

// One item of a group on its way: where it comes from, where it goes, the hidden names it and
// the item it replaces have meanwhile, and what each of them is.
struct OnItsWay {
  QString source;
  QString name;
  fs::path src, target, staging, old;
  bool copied = false;
  SupportMoveRecord::Identity brought, replaced;
  SupportCopy::Counted counted;
  QByteArray sourceSum;
};

// Renames within the move, as the record's steps do.
bool renamed(const fs::path& from, const fs::path& to, std::error_code& ec) {
  const int error = SupportMoveRecord::renameStep(toText(from), toText(to));
  ec = std::error_code(error, std::generic_category());
  return error == 0;
}

SupportMoveRecord::Record recordOf(const std::vector<OnItsWay>& items, const QString& aside,
                                   Phase phase) {
  SupportMoveRecord::Record record;
  record.phase = phase;
  record.aside = aside;
  for (const OnItsWay& it : items)
    record.entries.append({it.name, it.source.isEmpty() ? QString() : toText(fs::absolute(it.src)),
                           toText(it.staging.filename()), toText(it.old.filename()), it.copied,
                           it.brought, it.replaced, it.sourceSum});
  return record;
}

// The name of keepOldIn, which must be a folder for a replaced atlas directly in folder.
QString asideName(const QString& keepOldIn, const QString& folder) {
  if (keepOldIn.isEmpty()) return {};
  const fs::path aside = toPath(keepOldIn).lexically_normal();
  const QString name = toText(aside.filename());
  if (canonicalOf(aside.parent_path()) != canonicalOf(toPath(folder)) ||
      !name.startsWith(QString::fromLatin1(SupportPlaces::kReplacedAtlasPrefix)))
    throw IOException(keepOldIn + " is no folder of " + folder + " for a replaced atlas", EINVAL);
  return name;
}
}  // namespace

SupportMove::Moved SupportMove::moveGroupInto(const QList<Item>& group, const QString& folder,
                                              const QString& keepOldIn) {
  const fs::path dir = toPath(folder);
  const QString desktop = SpecialFolders::desktop();
  std::vector<OnItsWay> items;
  for (const Item& item : group) {
    OnItsWay& it = items.emplace_back();
    it.source = item.source;
    it.name = item.name;
    it.target = dir / toPath(item.name);
    if (item.source.isEmpty()) continue;
    it.src = toPath(item.source);
    if (!existsNoFollow(it.src))
      throw IOException("The item " + item.source + " does not exist", ENOENT);
    if (!desktop.isEmpty() && canonicalOf(it.src) == canonicalOf(toPath(desktop)))
      throw IOException("The Desktop cannot be moved into the support folder", EINVAL);
    if (holds(item.source, folder))
      throw IOException(
          "The folder " + item.source + " holds the support folder and cannot be moved into it",
          EINVAL);
    if (canonicalOf(it.src) == canonicalOf(it.target)) return {};  // already in place
  }
  const QString aside = asideName(keepOldIn, folder);
  const FolderLock lock(folder);
  if (lock.busy())
    throw IOException("Another move into " + folder + " is under way, so nothing was moved", EBUSY);
  // Never unlocked: another viewer could move into the folder at the same time.
  if (!lock.held())
    throw IOException(
        "The folder " + folder +
            " cannot be locked against another move, so nothing was moved: " + lock.failure(),
        lock.error());
  // What an earlier move left must be put right first, or its record would be lost.
  if (SupportMoveRecord::exists(folder))
    throw IOException("An earlier move into " + folder +
                          " was cut off and is not yet put right, so nothing was moved",
                      EBUSY);

  std::error_code ec;
  // Every item is brought in under a hidden name first, so that none is put in place unless all
  // can be. What an interrupted move left under such a name may be the only copy, so it is never
  // removed here.
  for (OnItsWay& it : items) {
    it.staging = unusedName(dir, "." + it.name + ".incoming");
    it.old = unusedName(dir, "." + it.name + ".old");
    // A renamed item keeps what it is: the record knows it before it moves.
    if (!it.source.isEmpty()) it.brought = SupportMoveRecord::identityOf(it.source);
  }
  // The record goes first, so that a move cut off anywhere is put right at the next start-up.
  SupportMoveRecord::Record record = recordOf(items, aside, Phase::BringingIn);
  try {
    SupportMoveRecord::write(folder, record);
  } catch (IOException& e) {
    throw IOException("Moving into " + folder + " failed: " + e.message(), e.errorNumber());
  }
  // A failure is put back by the record, as a move cut off is at the next start-up.
  const auto failWith = [&](qint64 errorNumber, const QString& why) {
    const qint64 number = errorNumber ? errorNumber : EIO;
    record =
        recordOf(items, aside, record.phase == Phase::Placing ? Phase::Undoing : Phase::BringingIn);
    try {
      SupportMoveRecord::write(folder, record);
    } catch (IOException&) {
      // The record on disk still says how to put it right.
      throw IOException(why + ", and what it moved so far is put right at the next start", number);
    }
    const SupportMoveMend::Outcome settled = SupportMoveMend::settle(folder, record, why);
    if (settled.kind == SupportMoveMend::Outcome::Kind::Undone) throw IOException(why, number);
    QString told = settled.message;
    if (told.endsWith('.')) told.chop(1);
    throw IOException(told, number);
  };
  const auto failed = [](const std::error_code& err, const QString& what) {
    return what + ": " + QString::fromStdString(err.message());
  };
  for (OnItsWay& it : items) {
    if (it.source.isEmpty()) continue;
    if (renamed(it.src, it.staging, ec)) continue;
    if (ec != std::errc::cross_device_link)
      failWith(ec.value(), failed(ec, "Moving " + it.source + " into " + folder + " failed"));
    // A copy: its top is made and recorded before anything is in it, and its source is never
    // touched until all is placed.
    it.copied = true;
    const QString copy = toText(it.staging);
    try {
      if (const int error = SupportMoveRecord::beforeStep("copy " + it.source))
        throw IOException("Copying " + it.source + " failed: " + FileTools::ErrorText(error),
                          error);
      it.counted = SupportCopy::count(it.source);
    } catch (IOException& e) {
      failWith(e.errorNumber(), e.message());
    }
    int error = SupportCopy::makeTop(it.counted, copy);
    if (error == 0) {
      it.brought = SupportMoveRecord::identityOf(copy);
      it.brought.size = it.brought.modified = -1;  // still to be filled
      it.sourceSum = SupportCopy::digest(it.counted);
      try {
        SupportMoveRecord::write(folder, recordOf(items, aside, Phase::BringingIn));
      } catch (IOException& e) {
        failWith(e.errorNumber(), "Moving into " + folder + " failed: " + e.message());
      }
      error = SupportCopy::fill(it.source, copy, it.counted);
    }
    if (error == 0 && SupportCopy::matches(it.counted, copy)) continue;
    // The source, which this move never touched, is recorded as it is now: the copy is then
    // discarded only while it stays so.
    try {
      it.sourceSum = SupportCopy::digest(SupportCopy::count(it.source));
    } catch (IOException&) {
      it.sourceSum.clear();
    }
    if (error != 0)
      failWith(error, "Copying " + it.source + " failed: " + FileTools::ErrorText(error));
    failWith(EIO, "The copy of " + it.source + " differs from the original");
  }
  // Every item has arrived whole: from here on a move cut off is finished, not undone.
  for (OnItsWay& it : items) {
    it.replaced = SupportMoveRecord::identityOf(toText(it.target));
    if (!it.source.isEmpty()) it.brought = SupportMoveRecord::identityOf(toText(it.staging));
  }
  record = recordOf(items, aside, Phase::Placing);
  try {
    SupportMoveRecord::write(folder, record);
  } catch (IOException& e) {
    failWith(e.errorNumber(), "Moving into " + folder + " failed: " + e.message());
  }
  for (OnItsWay& it : items)
    if (it.replaced.known() && !renamed(it.target, it.old, ec))
      failWith(ec.value(), failed(ec, "Setting aside the old " + it.name + " failed"));
  for (OnItsWay& it : items)
    if (!it.source.isEmpty() && !renamed(it.staging, it.target, ec))
      failWith(ec.value(), failed(ec, "Putting " + it.name + " in place failed"));
  Moved moved;
  QStringList copies;
  for (const OnItsWay& it : items) copies << (it.copied ? it.source : QString());
  for (const QString& source : copies)
    if (!source.isEmpty() && beforeSourceRemoval()) beforeSourceRemoval()(source);
  moved.sourcesLeft = SupportCopy::removeSources(copies, [&](qsizetype i) {
    const OnItsWay& it = items[static_cast<std::size_t>(i)];
    return SupportCopy::removeCounted(it.source, it.counted);
  });
  for (const SupportCopy::Left& left : moved.sourcesLeft)
    if (left.removal.error != 0)
      SystemLog::write("SupportMove: the copied source " + left.source + " could not be removed (" +
                       left.removal.failedItem + ": " + FileTools::ErrorText(left.removal.error) +
                       ")");
  for (OnItsWay& it : items) {
    if (!it.replaced.known()) continue;
    if (!aside.isEmpty()) {
      // Kept aside, not deleted: the old item goes where the caller says it is.
      const fs::path asideFolder = dir / toPath(aside);
      fs::create_directory(asideFolder, ec);
      if (!ec && renamed(it.old, asideFolder / toPath(it.name), ec)) continue;
      SystemLog::write("SupportMove: the replaced " + it.name + " could not be kept in " +
                       keepOldIn + "; it stays beside as " + toText(it.old.filename()));
    } else {
      fs::remove_all(it.old, ec);
    }
    if (ec && moved.asideError == 0) moved.asideError = ec.value();
  }
  // A replaced item that could not go aside is put there at the next start-up.
  if (moved.asideError != 0 && !aside.isEmpty()) return moved;
  if (const int error = SupportMoveRecord::remove(folder))
    moved.recordStays = "The record of that move, " + folder + "/" + SupportMoveRecord::kName +
                        ", could not be removed: " + FileTools::ErrorText(error) +
                        ". Until it is gone no other move into the support folder starts; the "
                        "next start removes it.";
  return moved;
}
