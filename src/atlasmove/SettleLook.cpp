/*
 * Works out where each item of a recorded move lies now and what else holds the names the move
 * uses. For each entry, take lists the places an item can be, keeps those that exist, and tries
 * its proofs in a fixed order on the brought and the replaced item. It falls back to names when
 * asked, and what is then left counts as foreign. A path claimed for one item is not given to the
 * other, so the order of these steps decides the result.
 */
#include "atlasmove/SettleLook.h"

#include <QFileInfo>

#include "atlasmove/MoveSteps.h"

namespace {
using SettleLook::Found;
using SettleLook::Place;
using SupportMoveRecord::Entry;

// An entry that exists, and what proves it.
struct Candidate {
  Place place;
  QString path;
  struct stat st {};
};

QList<Candidate> existing(const QList<QPair<Place, QString>>& places) {
  QList<Candidate> found;
  for (const auto& [place, path] : places) {
    // An empty path is how a caller leaves a place out. The lstat below looks at a link itself, so
    // a dangling link still counts as an entry.
    if (path.isEmpty()) continue;
    Candidate c{place, path};
    if (::lstat(MoveSteps::bytesOf(path).constData(), &c.st) == 0) found.append(c);
  }
  return found;
}
}  // namespace

QString SettleLook::at(const QString& folder, const QString& name) { return folder + "/" + name; }

QString SettleLook::discardName(const QString& itemName) { return "." + itemName + ".discard"; }

// Only direct children of the folder count, so an item found in the aside folder adds no name. The
// parent is compared as text with the folder string that take was given.
QStringList SettleLook::Look::proven() const {
  QStringList names;
  for (const Item& item : items)
    for (const Found* f : {&item.brought, &item.replaced})
      if (f->found() && QFileInfo(f->path).path() == folder) names << QFileInfo(f->path).fileName();
  return names;
}

QString SettleLook::asidePath(const QString& folder, const SupportMoveRecord::Record& record,
                              const Entry& e) {
  return record.aside.isEmpty() ? QString() : at(folder, record.aside) + "/" + e.name;
}

SettleLook::Look SettleLook::take(const QString& folder, const SupportMoveRecord::Record& record,
                                  ItemIdentity::Contents* contents, bool byName) {
  Look look;
  look.folder = folder;
  look.contents = contents;
  for (const Entry& e : record.entries) {
    Item item;
    // The lists below leave out places that would mislead. An entry without a source brought
    // nothing, so no brought item is sought under its name. A copied item's source is skipped,
    // because the original stays there and could pass for the copy.
    const QString name = at(folder, e.name), staging = at(folder, e.staging),
                  old = at(folder, e.old), discard = at(folder, discardName(e.name));
    // The places each can be, in the order it is looked for there.
    const QList<Candidate> forBrought =
        existing({{Place::Name, e.source.isEmpty() ? QString() : name},
                  {Place::Staging, staging},
                  {Place::Discard, discard},
                  {Place::Source, e.source.isEmpty() || e.copied ? QString() : e.source}});
    const QList<Candidate> forReplaced = existing({{Place::Name, name},
                                                   {Place::Old, old},
                                                   {Place::Aside, asidePath(folder, record, e)},
                                                   {Place::Discard, discard}});
    // Proven by device and inode first, so that a content both share goes to the very item; then
    // what holds the recorded content; then the very item, changed since.
    QStringList taken;
    enum class By { Identity, SameItem, Content, Original };
    // Where the very item recorded lies in the support folder the record was written in, when
    // that is another: a copy of a home is proven against the original it was copied from.
    const auto original = [&](Place place, const ItemIdentity::Identity& id) {
      if (!id.known()) return QString();
      if (place == Place::Source) {
        struct stat st {};
        const bool there = !e.sourceWritten.isEmpty() &&
                           ::lstat(MoveSteps::bytesOf(e.sourceWritten).constData(), &st) == 0 &&
                           ItemIdentity::sameItem(st, id);
        return there ? e.sourceWritten : QString();
      }
      if (record.writtenFolder.isEmpty()) return QString();
      // Any of these names will do, as the original may lie under another name than its copy.
      for (const Candidate& c :
           existing({{Place::Name, at(record.writtenFolder, e.name)},
                     {Place::Staging, at(record.writtenFolder, e.staging)},
                     {Place::Old, at(record.writtenFolder, e.old)},
                     {Place::Discard, at(record.writtenFolder, discardName(e.name))},
                     {Place::Aside, asidePath(record.writtenFolder, record, e)}}))
        if (ItemIdentity::sameItem(c.st, id)) return c.path;
      return QString();
    };
    const auto prove = [&](const QList<Candidate>& candidates, const ItemIdentity::Identity& id,
                           Found& found, By by) {
      if (found.found() || !id.known()) return;
      for (const Candidate& c : candidates) {
        // One path answers for one item of the entry only; otherwise a single file could prove
        // both when old and new hold the same.
        if (taken.contains(c.path)) continue;
        ItemIdentity::Identity fast = id;
        fast.content.clear();
        bool proven = false;
        if (by == By::SameItem) {
          proven = ItemIdentity::sameItem(c.st, id);
        } else if (by == By::Original) {
          // Where content is recorded, the Content pass has already judged by it, so the original
          // is consulted only when the record holds none.
          const QString from = id.content.isEmpty() ? original(c.place, id) : QString();
          proven = !from.isEmpty() && ItemIdentity::provesAgainst(c.path, c.st, from, id, contents);
        } else {
          proven = ItemIdentity::proves(c.path, c.st, by == By::Content ? id : fast, contents);
        }
        if (!proven) continue;
        found = {c.place, c.path, c.st, by == By::Content || by == By::Original,
                 by == By::SameItem};
        taken << c.path;
        return;
      }
    };
    // This order counts, not that of the enum. Both items get a pass before the next pass starts,
    // so a replaced item matched by identity claims its path before the brought one could claim it
    // by content.
    for (const By by : {By::Identity, By::Content, By::Original, By::SameItem}) {
      prove(forBrought, e.source.isEmpty() ? ItemIdentity::Identity() : e.brought, item.brought,
            by);
      prove(forReplaced, e.replaced, item.replaced, by);
    }
    if (byName) {
      // By the names the move gave them: its hidden names first; an item's own name only where
      // the other of the two lies elsewhere, as the move sets the old aside before it places the
      // new, and not at all before all had arrived.
      const auto named = [&](Found& found, const ItemIdentity::Identity& id,
                             const QList<Place>& places) {
        if (found.found() || !id.known()) return;
        for (const Place place : places)
          for (const Candidate& c :
               existing({{place, place == Place::Staging ? staging
                                 : place == Place::Old   ? old
                                 : place == Place::Aside ? asidePath(folder, record, e)
                                                         : name}}))
            if (!taken.contains(c.path) && (c.st.st_mode & S_IFMT) == id.kind) {
              found = {c.place, c.path, c.st, false, false, true};
              taken << c.path;
              return;
            }
      };
      // Suppose nothing is proven, the phase is BringingIn, and objects of the recorded kinds lie
      // under the staging name and the item's own. The first is taken as brought; being elsewhere,
      // it lets the second be taken as replaced.
      const bool arrived = record.phase != SupportMoveRecord::Phase::BringingIn;
      const ItemIdentity::Identity none;
      named(item.brought, e.source.isEmpty() ? none : e.brought, {Place::Staging});
      named(item.replaced, e.replaced, {Place::Old, Place::Aside});
      const auto elsewhere = [](const Found& f) { return f.found() && f.place != Place::Name; };
      if (arrived && (elsewhere(item.replaced) || !e.replaced.known()))
        named(item.brought, e.source.isEmpty() ? none : e.brought, {Place::Name});
      if (elsewhere(item.brought) || item.brought.place == Place::Source || e.source.isEmpty())
        named(item.replaced, e.replaced, {Place::Name});
    }
    for (const Candidate& c :
         existing({{Place::Name, name}, {Place::Staging, staging}, {Place::Old, old}})) {
      // What neither item claimed is foreign. The discard name is not among the places checked
      // here.
      if (taken.contains(c.path)) continue;
      if (c.place == Place::Name) {
        item.nameForeign = true;
        item.foreign = {c.place, c.path, c.st};
        item.foreignBrought =
            !e.source.isEmpty() && e.brought.known() && (c.st.st_mode & S_IFMT) == e.brought.kind &&
            quint64(c.st.st_dev) == e.brought.device && quint64(c.st.st_ino) == e.brought.inode;
      } else {
        // These are entry names, not paths, because SettlePlan compares them with e.staging.
        item.foreignHidden << (c.place == Place::Staging ? e.staging : e.old);
      }
    }
    // Appended even when nothing was found, so that items[i] always belongs to record.entries[i].
    look.items.append(item);
  }
  return look;
}
