#include "atlasmove/BringIn.h"

#include <sys/stat.h>

#include <QFile>
#include <cerrno>

#include "atlasmove/ItemIdentity.h"
#include "atlasmove/MoveSteps.h"
#include "atlasmove/SupportCopy.h"
#include "atlasmove/SupportPlaces.h"
#include "common/FileTools.h"
#include "common/RuntimeException.h"

namespace fs = std::filesystem;

namespace {
using MoveSteps::pathOf;
using MoveSteps::textOf;

// The folder's child of that hidden name, or of that name with the first free number after it.
fs::path unusedName(const fs::path& dir, const QString& name) {
  const QString free = SupportPlaces::unusedName(
      textOf(dir), [&](int n) { return SupportMoveRecord::hiddenName(name, n); });
  if (free.isEmpty()) throw IOException("No free name for " + name + " is left", EEXIST);
  return dir / pathOf(free);
}
// Why an item could not be counted, at the entry that stopped the count, as a clause.
QString uncounted(int error, const QString& at) {
  if (error == ENOTSUP) return at + " is neither a file, a folder nor a link";
  if (error == ELOOP)
    return at + " lies deeper than " + QString::number(FileTools::kMaxRemovalDepth) + " folders";
  if (error == EFBIG)
    return "it holds more than " + QString::number(ItemTree::kMaxEntries) + " entries";
  return at + " cannot be read: " + FileTools::ErrorText(error);
}
}  // namespace

BringIn::BringIn(const QString& folder, const std::vector<Item>& items, const QString& aside)
    : folder_(folder), aside_(aside) {
  const fs::path dir = pathOf(folder);
  const ItemIdentity::Identity here = ItemIdentity::of(folder);
  for (const Item& item : items) {
    OnItsWay& it = items_.emplace_back();
    it.source = item.source;
    it.name = item.name;
    it.target = dir / pathOf(item.name);
    it.staging = unusedName(dir, "." + item.name + ".incoming");
    it.old = unusedName(dir, "." + item.name + ".old");
    // What the move will replace, known from the start: a look at the folder can always tell it
    // from what came in its place meanwhile.
    it.replaced = ItemIdentity::forRename(textOf(it.target));
    if (item.source.isEmpty()) continue;
    it.src = fs::absolute(pathOf(item.source));
    // A renamed item keeps what it is: the record knows it before it moves. One on another disk
    // is copied, and its copy is read then.
    it.brought = ItemIdentity::of(item.source);
    if (it.brought.device == here.device) it.brought = ItemIdentity::forRename(item.source);
  }
}

QString BringIn::target(std::size_t i) const { return textOf(items_[i].target); }
QString BringIn::staging(std::size_t i) const { return textOf(items_[i].staging); }

bool BringIn::recorded() {
  record_ = SupportMoveRecord::Record();
  record_.phase = SupportMoveRecord::Phase::BringingIn;
  record_.aside = aside_;
  for (const OnItsWay& it : items_)
    record_.entries.append({it.name, it.source.isEmpty() ? QString() : textOf(it.src),
                            textOf(it.staging.filename()), textOf(it.old.filename()), it.copied,
                            it.brought, it.replaced, it.sourceSum, QString(), false, QString()});
  try {
    SupportMoveRecord::write(folder_, record_);
    return true;
  } catch (IOException& e) {
    return fail("Moving into " + folder_ + " failed: " + e.message());
  }
}

bool BringIn::fail(const QString& why) {
  if (failure_.isEmpty()) failure_ = why;
  return false;
}

bool BringIn::run() {
  // The record goes first, so that a move cut off anywhere is put right at the next start-up.
  if (!recorded()) return false;
  onDisk_ = true;
  for (OnItsWay& it : items_)
    if (!it.source.isEmpty() && !bring(it)) return false;
  return true;
}

bool BringIn::bring(OnItsWay& it) {
  struct stat before {};
  const bool looked = ::lstat(it.src.c_str(), &before) == 0;
  const int error = MoveSteps::rename(textOf(it.src), textOf(it.staging));
  if (error == 0) {
    if (looked) ItemIdentity::followRename(it.brought, before, textOf(it.staging));
    return true;
  }
  if (error != EXDEV)
    return fail("Moving " + it.source + " into " + folder_ +
                " failed: " + FileTools::ErrorText(error));
  return copy(it);
}

bool BringIn::copy(OnItsWay& it) {
  // A copy: its top is made and recorded before anything is in it, and its source is never
  // touched until all is placed.
  it.copied = true;
  const QString copy = textOf(it.staging);
  if (const int error = MoveSteps::before("copy " + it.source))
    return fail("Copying " + it.source + " failed: " + FileTools::ErrorText(error));
  // What cannot be counted whole cannot be copied whole, at this start or any other.
  QString stoppedAt;
  if (const int error = ItemTree::countInto(it.source, it.counted, &stoppedAt)) {
    refused_ = true;
    return fail("Copying " + it.source + " failed: " + uncounted(error, stoppedAt));
  }
  int error = SupportCopy::makeTop(it.counted, copy);
  QString mismatch, failedAt;
  if (error == 0) {
    it.brought = ItemIdentity::of(copy);
    it.brought.size = it.brought.modified = it.brought.changed = -1;  // still to be filled
    it.sourceSum = ItemTree::digest(it.counted);
    if (!recorded()) return false;
    const SupportCopy::Filled filled = SupportCopy::fill(it.source, copy, it.counted);
    error = filled.error;
    failedAt = filled.failedItem;
    refused_ = error != 0 && filled.sourceFault;
    // Arrived whole: the record knows it by what it holds from now on.
    if (error == 0) {
      bool sourceSide = false;
      mismatch = SupportCopy::checkCopy(it.source, it.counted, copy, filled.content, &it.brought,
                                        &sourceSide);
      if (mismatch.isEmpty()) return recorded();
      // Only what lies in the delivery itself refuses it; a fault of the copy is tried again.
      refused_ = sourceSide;
    }
  }
  // The source, which this move never touched, is recorded as it is now: the copy is then
  // discarded only while it stays so.
  ItemTree::Counted now;
  it.sourceSum = ItemTree::countInto(it.source, now) == 0 ? ItemTree::digest(now) : QByteArray();
  recorded();
  if (error != 0)
    return fail("Copying " + it.source + " failed: " +
                (failedAt.isEmpty()
                     ? QString()
                     : failedAt + (refused_ ? " could not be read: " : " could not be copied: ")) +
                FileTools::ErrorText(error));
  mismatch[0] = mismatch[0].toUpper();
  return fail(mismatch);
}
