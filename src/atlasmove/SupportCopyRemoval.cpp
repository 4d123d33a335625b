// The removal of copied sources: each item goes only as its copy holds it (Remover).
#include <fcntl.h>
#include <sys/stat.h>

#include <QFileInfo>
#include <cerrno>
#include <vector>

#include "atlasmove/ItemIdentity.h"
#include "atlasmove/ItemTree.h"
#include "atlasmove/MoveSteps.h"
#include "atlasmove/ProvenRemoval.h"
#include "atlasmove/Remover.h"
#include "atlasmove/SupportCopy.h"
#include "common/BoundedInput.h"
#include "common/FileTools.h"

namespace {
using MoveSteps::bytesOf;
using SupportCopy::Left;
using SupportCopy::Removal;
using SupportCopy::Source;

Removal removeWith(Remover& r, const QString& source, const QString& copy, bool ownName) {
  // Each item is removed by its name in the folder that holds it, the source's own included.
  const ItemTree::OpenFd holder{
      ItemTree::openFolder(AT_FDCWD, bytesOf(QFileInfo(source).path()).constData())};
  const ItemTree::OpenFd copyHolder{
      ItemTree::openFolder(AT_FDCWD, bytesOf(QFileInfo(copy).path()).constData())};
  if (holder.fd < 0 || copyHolder.fd < 0) {
    r.result.error = errno;
    r.result.failedItem = holder.fd < 0 ? source : copy;
    return r.result;
  }
  const QByteArray name = bytesOf(QFileInfo(source).fileName());
  const QByteArray copyName = bytesOf(QFileInfo(copy).fileName());
  r.copied({holder.fd, name.constData(), bytesOf(source)},
           {copyHolder.fd, copyName.constData(), bytesOf(copy)}, 0, ownName);
  return r.result;
}
}  // namespace

Removal SupportCopy::removeCopied(const QString& source, const QString& copy, bool dryRun,
                                  bool beginnings, bool ownName,
                                  const std::function<int()>& beforeFirst) {
  Remover r;
  r.dryRun = dryRun;
  r.beginnings = beginnings;
  r.beforeFirst = beforeFirst;
  return removeWith(r, source, copy, ownName);
}

Removal SupportCopy::finishCutOff(const QString& source, const QString& copy, bool ownName,
                                  bool mayRemove) {
  Remover r;
  r.cutOnly = true;
  r.mayRemove = mayRemove;
  return removeWith(r, source, copy, ownName);
}

namespace {
// Whether a copied source goes: it holds only what its copy holds, or not; or it is not there,
// or is to be left alone.
enum class Way { Gone, Goes, Changed, CopyChanged, Alone };

// Where a copied source lies: under its name, or, where a removal of it was cut off, under the
// private name the removal gave it (own then true); empty when neither is there.
QString placeOf(const Source& source, bool* own) {
  *own = false;
  if (source.path.isEmpty() || BoundedInput::entryExists(source.path)) return source.path;
  const QString cut = ProvenRemoval::privatePath(source.path);
  if (!BoundedInput::entryExists(cut)) return {};
  *own = true;
  return cut;
}

// Adds to removal what finishing a removal cut off did, kept beside its names, and left.
void withCutOff(Removal& removal, const Removal& finished) {
  removal.cutKept << finished.cutKept;
  removal.cutFinished << finished.cutFinished;
  removal.cutRestored << finished.cutRestored;
  if (removal.firstLeft.isEmpty()) removal.firstLeft = finished.firstLeft;
  if (removal.error == 0 && finished.error != 0) {
    removal.error = finished.error;
    removal.failedItem = finished.failedItem;
  }
}

// What a removal cut off left under private names in a source that stays, put right: it goes
// where its copy holds it, only with mayRemove, and otherwise back under its name.
void finishCutIn(const Source& source, bool mayRemove, Removal& removal) {
  if (BoundedInput::entryExists(source.path))
    withCutOff(removal, SupportCopy::finishCutOff(source.path, source.copy, false, mayRemove));
  const QString cut = ProvenRemoval::privatePath(source.path);
  if (BoundedInput::entryExists(cut))
    withCutOff(removal, SupportCopy::finishCutOff(cut, source.copy, true, mayRemove));
}

// What stays of source, and why.
Left staying(const QString& source, Left::Why why, const Removal& removal = {}) {
  Left left;
  left.source = source;
  left.why = why;
  left.removal = removal;
  return left;
}

// The source left alone, with what a removal cut off left under private names in it named, as
// nothing of it is acted on.
Left alone(const Source& source) {
  Left left = staying(source.path, Left::Why::Alone);
  left.aloneWhy = source.aloneWhy;
  bool own = false;
  const QString path = placeOf(source, &own);
  if (!path.isEmpty()) left.hidden = SupportCopy::privateNamesIn(path, 10, &left.hiddenMore);
  return left;
}

// Removes the source at its place, and what a removal cut off left under its private name beside
// a new item of its name.
Removal removeAt(const Source& source, const std::function<int()>& beforeFirst) {
  bool own = false;
  const QString path = placeOf(source, &own);
  Removal removal = SupportCopy::removeCopied(path, source.copy, false, false, own, beforeFirst);
  if (!own && removal.error == 0)
    withCutOff(removal, SupportCopy::finishCutOff(ProvenRemoval::privatePath(source.path),
                                                  source.copy, true, true));
  return removal;
}

// True when no source after the first is there any more.
bool othersGone(const QList<Source>& sources) {
  bool own = false;
  for (qsizetype j = 1; j < sources.size(); ++j)
    if (!placeOf(sources[j], &own).isEmpty()) return false;
  return true;
}

// Writes every copy of a source still there to disk; what could not be, with why, and the
// source whose copy that was (*failing).
Removal unsyncedOf(const QList<Source>& sources, const std::vector<bool>& going,
                   qsizetype* failing) {
  Removal unsynced;
  *failing = -1;
  for (qsizetype i = 0; i < sources.size() && unsynced.error == 0; ++i) {
    if (!going[std::size_t(i)] || !BoundedInput::entryExists(sources[i].copy)) continue;
    unsynced.error = SupportCopy::sync(sources[i].copy);
    unsynced.failedItem = sources[i].copy;
    *failing = i;
  }
  return unsynced;
}

// The removal of a group that began at an earlier start, finished: each item goes where its copy
// still holds it, whatever the user made of the copies since; what nothing proves stays, out of
// its private name.
QList<Left> finishBegun(const QList<Source>& sources) {
  QList<Left> left;
  std::vector<bool> going;
  bool own = false;
  for (const Source& source : sources)
    going.push_back(source.copied && !source.alone && !placeOf(source, &own).isEmpty());
  qsizetype failing = -1;
  const Removal unsynced = unsyncedOf(sources, going, &failing);
  for (qsizetype i = sources.size() - 1; i >= 0; --i) {
    const Source& source = sources[i];
    if (!source.copied || placeOf(source, &own).isEmpty()) continue;
    if (source.alone) {
      left.append(alone(source));
      left.back().begun = true;
      continue;
    }
    Left stays = staying(source.path, Left::Why::HeldBack);
    stays.begun = true;
    if (unsynced.error != 0 || (i == 0 && !othersGone(sources))) {
      if (unsynced.error != 0) {
        // Blamed on the copy that could not be written alone.
        if (i == failing) stays.removal = unsynced;
        stays.why = Left::Why::Unsynced;
      }
      finishCutIn(source, false, stays.removal);
      left.append(stays);
      continue;
    }
    stays.why = Left::Why::Removal;
    if (const int error = MoveSteps::before("check " + source.path)) {
      stays.removal.error = error;
      stays.removal.failedItem = source.path;
    } else {
      stays.removal = removeAt(source, {});
    }
    if (!stays.removal.whole()) left.append(stays);
  }
  return left;
}

Way wayOf(const Source& source, ItemIdentity::Contents* contents) {
  bool own = false;
  const QString path = placeOf(source, &own);
  if (path.isEmpty() || !source.copied) return Way::Gone;
  if (source.alone) return Way::Alone;
  struct stat st {};
  if (::lstat(bytesOf(source.copy).constData(), &st) != 0 ||
      !ItemIdentity::proves(source.copy, st, source.brought, contents))
    return Way::CopyChanged;
  // Unchanged since it was counted for its copy, which is unchanged too; or holding only what
  // the copy holds, as far as a look without removing tells.
  ItemTree::Counted counted;
  if (ItemTree::countInto(path, counted) != 0) return Way::Changed;
  if (!own && !source.sum.isEmpty() && ItemTree::digest(counted) == source.sum) return Way::Goes;
  return SupportCopy::removeCopied(path, source.copy, true, false, own).whole() ? Way::Goes
                                                                                : Way::Changed;
}
}  // namespace

QList<Left> SupportCopy::removeSources(const QList<Source>& sources,
                                       ItemIdentity::Contents* contents, const Removing& how) {
  if (how.begun) return finishBegun(sources);
  QList<Left> left;
  std::vector<Way> ways;
  std::vector<bool> going;
  bool changed = false;
  for (const Source& source : sources) {
    ways.push_back(wayOf(source, contents));
    going.push_back(ways.back() == Way::Goes);
    changed = changed || ways.back() == Way::Changed || ways.back() == Way::CopyChanged;
  }
  // Every copy is on disk before the first source goes; one that cannot be keeps them all.
  qsizetype failing = -1;
  const Removal unsynced = changed ? Removal() : unsyncedOf(sources, going, &failing);
  // The removal begins once, for the whole group; where it cannot, no source goes.
  int begin = -1;
  const std::function<int()> beginning = [&] {
    if (begin < 0) begin = how.beginning ? how.beginning() : 0;
    return begin;
  };
  for (qsizetype i = sources.size() - 1; i >= 0; --i) {
    const Source& source = sources[i];
    const Way way = ways[static_cast<std::size_t>(i)];
    if (way == Way::Gone) continue;
    if (way == Way::Alone) {
      left.append(alone(source));
      continue;
    }
    // The first (a delivery's database) goes only once no other source is there any more.
    const bool others = i != 0 || othersGone(sources);
    Left stays = staying(source.path, Left::Why::HeldBack);
    if (unsynced.error != 0) {
      if (i == failing) stays.removal = unsynced;
      stays.why = Left::Why::Unsynced;
    } else if (changed) {
      // One that is not what was copied stays whole, and so does all that came with it: no half
      // of a delivery is left.
      stays.why = way == Way::Changed       ? Left::Why::Changed
                  : way == Way::CopyChanged ? Left::Why::CopyChanged
                                            : Left::Why::HeldBack;
    } else if (others) {
      Removal removal;
      if (const int error = MoveSteps::before("check " + source.path)) {
        removal.error = error;
        removal.failedItem = source.path;
      } else {
        removal = removeAt(source, beginning);
      }
      if (!removal.whole()) left.append(staying(source.path, Left::Why::Removal, removal));
      continue;
    }
    // What stays is left as it is, but for what a removal cut off left under private names.
    finishCutIn(source, unsynced.error == 0 && others, stays.removal);
    left.append(stays);
  }
  return left;
}

QStringList SupportCopy::privateNamesIn(const QString& path, qsizetype most, qsizetype* more) {
  QStringList found;
  qsizetype over = 0;
  ItemTree::Counted top;
  ItemTree::countSeen(path, top);
  // Depth first, each entry by its path.
  std::vector<std::pair<const ItemTree::Counted*, QByteArray>> walk{{&top, bytesOf(path)}};
  while (!walk.empty()) {
    const auto [item, at] = walk.back();
    walk.pop_back();
    const QByteArray name = at.mid(at.lastIndexOf('/') + 1);
    if (ProvenRemoval::isPrivateName(name.toStdString())) {
      if (found.size() < most)
        found << FileTools::ReadableName(at);
      else
        ++over;
    }
    for (auto it = item->children.rbegin(); it != item->children.rend(); ++it)
      walk.push_back({&*it, at + '/' + QByteArray::fromStdString(it->name)});
  }
  if (more) *more = over;
  return found;
}
