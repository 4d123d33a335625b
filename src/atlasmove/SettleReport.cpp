/*
 * Puts into sentences how the settling of a move ended, from the record, the last look at the
 * folders and the acts done. message picks the wording by the kind of outcome and adds notes on
 * what was kept, left or not proven; removalFinished has no look to go by and checks the names
 * itself. The pieces are joined by plain appending, so most carry their own leading space and
 * return nothing when there is nothing to say. Several also ask the disk whether a path still
 * exists, so the text has to be built after the acts it tells of. Entries and looked-up items are
 * paired by index.
 */
#include "atlasmove/SettleReport.h"

#include <sys/stat.h>

#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include "common/BoundedInput.h"

namespace {
using SettleLook::Place;
using SupportMoveRecord::Entry;
using SupportMoveRecord::Phase;

using SettleReport::spoken;

// An empty list gives the plural, so callers check that there is something to name.
QString isOrAre(const QStringList& names) { return names.size() == 1 ? " is" : " are"; }

// The leading space lets sentences be appended one after another, and an empty text stays empty so
// that no stray space is left. A text that starts with a path keeps its slash, as upper case does
// not change it.
QString sentence(QString text) {
  if (text.isEmpty()) return text;
  text[0] = text[0].toUpper();
  return " " + text;
}

// The sources of what went back where it came from, of what is nowhere to be found, of what is
// no longer as it was copied, of what holds an item the move cannot prove its own, and the copied
// sources that stay as the move went neither way.
struct Back {
  QStringList back, missing, changed, unproven, stays;
};

// The item brought was kept with what the move left.
bool keptAway(const SettleReport::Facts& f, const Entry& e) {
  // The kept list holds visible names, so the two hidden names a brought item can lie under,
  // staging and discard, are converted before they are compared.
  const QStringList& kept = f.acts.kept();
  return kept.contains(SettleActs::visibleName(e.staging)) ||
         kept.contains(SettleActs::visibleName(SettleLook::discardName(e.name)));
}

// Sorts each source into at most one list. An item still found in the support folder, or kept with
// what the move left, gets no line here, since it is not lost; a copy going back is the exception,
// as its source is judged whatever became of the copy.
Back backOf(const SettleReport::Facts& f) {
  Back b;
  // Without leave to speak of sources all the lists stay empty, and the sentences built from them
  // vanish.
  if (!f.sources) return b;
  for (qsizetype i = 0; i < f.record.entries.size(); ++i) {
    const Entry& e = f.record.entries[i];
    if (e.source.isEmpty()) continue;
    const Place at = f.last.items[i].brought.place;
    const bool there = BoundedInput::entryExists(e.source);
    // Tested before the check for an item in place, so the source of a copy is said to stay even
    // when that copy lies under its own name.
    if (e.copied && f.way == SettlePlan::Way::Neither && there) {
      b.stays << e.source;
      continue;
    }
    if (at == Place::Name) continue;
    if (e.copied) {
      // A copy's source never left: it is back only as it was when it was copied.
      if (f.way == SettlePlan::Way::Back && there) {
        if (SettlePlan::sourceWhole(e, f.last.contents))
          b.back << e.source;
        else
          b.changed << e.source;
        continue;
      }
    } else if (at == Place::Source) {
      b.back << e.source;
      continue;
    }
    if (at != Place::Nowhere || keptAway(f, e)) continue;
    // For a moved item, something at the source path that the look did not match is called
    // unproven, not missing: it may be the item, but the move cannot tell.
    if (e.copied || !there)
      b.missing << e.source;
    else
      b.unproven << e.source;
  }
  return b;
}

// The missing sources are not put into words here; the Undone case of message does that itself.
QString backSentences(const SettleReport::Facts& f, const Back& b) {
  QString text;
  if (!b.back.isEmpty())
    text += sentence(spoken(b.back) + isOrAre(b.back) + " back where " +
                     (b.back.size() == 1 ? "it was." : "they were."));
  for (const QString& source : b.changed) {
    // The same words as the reason cannotReturn gives in SettlePlan. If either wording changes
    // alone, the check on the next line no longer matches and the user is told the same thing
    // twice.
    const QString clause = source + " is no longer as it was when it was copied";
    if (!f.why.contains(clause)) text += sentence(clause + ".");
  }
  if (!b.stays.isEmpty())
    text += sentence(spoken(b.stays) + (b.stays.size() == 1 ? " stays" : " stay") + " where " +
                     (b.stays.size() == 1 ? "it was." : "they were."));
  if (!b.unproven.isEmpty())
    text += sentence(spoken(b.unproven) + (b.unproven.size() == 1 ? " holds" : " hold") +
                     " what the move cannot prove its own, so " +
                     (b.unproven.size() == 1 ? "it was" : "they were") + " left as " +
                     (b.unproven.size() == 1 ? "it is." : "they are."));
  return text;
}

// Items of the move's names that hold what the move neither brought nor replaced, but for the
// one the reason why it went as it did names already.
QString foreignNotes(const SettleReport::Facts& f) {
  QString text;
  for (qsizetype i = 0; i < f.record.entries.size(); ++i) {
    const Entry& e = f.record.entries[i];
    if (!f.last.items[i].nameForeign) continue;
    // An entry without a source has nothing to place when going forward, and without a known
    // replaced item nothing to put back either, so whatever holds its name is no concern of the
    // move.
    if (e.source.isEmpty() && (f.way == SettlePlan::Way::Forward || !e.replaced.known())) continue;
    const QString what = SettlePlan::foreignClause(e);
    // Compared whole, as the reason can be this very clause.
    if (f.why != what) text += sentence(what + ", so it was left as it is.");
  }
  return text;
}

QString leftSentences(const SettleReport::Facts& f) {
  QString text;
  if (!f.acts.keptBeside().isEmpty())
    text += " What came under the name of an item as the move removed it is kept as " +
            spoken(f.acts.keptBeside()) + ".";
  // Each of these is appended as it stands, so it must already be a full sentence. They are told
  // even when nothing is to be said of the sources.
  for (const QString& removed : f.acts.copiesRemoved()) text += " " + removed;
  if (!f.sources) return text;
  for (const SupportCopy::Left& left : f.acts.sourcesLeft())
    text += " " + SupportCopy::leftSentence(left);
  if (f.acts.rest().any())
    text += " " + DeliveryRest::keptSentence(f.acts.rest(), f.acts.partWent());
  return text;
}

// What was moved into a folder "Unfinished move <date>", said as the look finds it.
QString keptSentence(const SettleReport::Facts& f) {
  // With no folder made nothing was kept, so nothing is said. When the record went along, one
  // sentence covers everything; otherwise the remains of the move's own copy are told apart from
  // things it cannot prove its own.
  if (f.acts.keptFolder().isEmpty()) return {};
  QStringList kept = f.acts.kept();
  if (f.acts.recordKept()) {
    if (kept.isEmpty()) return " Its record is kept in " + f.acts.keptFolder() + ".";
    return " What it left is kept in " + f.acts.keptFolder() + ": " + spoken(kept) +
           ", with its record. Look through that folder and keep what you need of it; later "
           "moves into the support folder go on.";
  }
  // What of a copy going back holds bytes its source no longer holds, and what else lay there.
  const QStringList ownCopy = kept.filter(QStringLiteral(" (not removed"));
  for (const QString& name : ownCopy) kept.removeAll(name);
  QString text;
  // One unread file is enough to choose the second wording for all of ownCopy, as it can then no
  // longer be said that the bytes differ from the source.
  if (!ownCopy.isEmpty() && f.acts.copiesUnread().isEmpty())
    text += " What of its copy holds bytes its source no longer holds is kept in " +
            f.acts.keptFolder() + ": " + spoken(ownCopy) + ".";
  else if (!ownCopy.isEmpty())
    text += " What of its copy could not be held against its source, as " +
            spoken(f.acts.copiesUnread()) + " could not be read, is kept in " +
            f.acts.keptFolder() + ": " + spoken(ownCopy) + ".";
  if (!kept.isEmpty())
    text +=
        " What lay under the names the move uses while it works, which it cannot prove its "
        "own, is kept in " +
        f.acts.keptFolder() + ": " + spoken(kept) + ".";
  return text;
}

// What no proof found and was taken by the name the move gave it, where it is now, a sentence.
QString byNameSentence(const SettleReport::Facts& f) {
  // Only items now under their own name or in the aside folder are listed; one taken by name that
  // still lies under a hidden name is passed over here.
  if (!f.byName) return {};
  QStringList parts;
  for (qsizetype i = 0; i < f.record.entries.size(); ++i) {
    const Entry& e = f.record.entries[i];
    const SettleLook::Item& item = f.last.items[i];
    if (item.brought.byName && item.brought.place == Place::Name)
      parts << "the " + e.name + " now in place";
    if (item.replaced.byName && item.replaced.place == Place::Name)
      parts << "the earlier " + e.name + " now in place";
    if (item.replaced.byName && item.replaced.place == Place::Aside)
      parts << "the " + e.name + " kept in " + f.last.folder + "/" + f.record.aside;
  }
  if (parts.isEmpty()) return {};
  return " The move cannot prove by what " + QString(parts.size() == 1 ? "it holds" : "they hold") +
         " that " + spoken(parts) + (parts.size() == 1 ? " is" : " are") +
         " its own, as its record keeps nothing of " + (parts.size() == 1 ? "it" : "them") +
         " that a copy proves; " + (parts.size() == 1 ? "it was" : "they were") +
         " taken by the name the move had given " + (parts.size() == 1 ? "it." : "each.");
}

// The names a move gives its items that are still in the support folder.
QString hiddenSentence(const SettleReport::Facts& f) {
  // Goes by the working names SettleActs reports for the folder, not by the items of the look.
  const QStringList hidden = SettleActs::workingNamesIn(f.last.folder);
  if (hidden.isEmpty()) return {};
  return " What it moved lies under hidden names in " + f.last.folder + ": " + spoken(hidden) + ".";
}
}  // namespace

QString SettleReport::spoken(const QStringList& names) {
  // No name gives an empty text and one name gives itself, which also keeps constLast off an empty
  // list. Three names a, b and c become "a, b and c".
  if (names.size() < 2) return names.join(QString());
  return QStringList(names.mid(0, names.size() - 1)).join(", ") + " and " + names.constLast();
}

// True only if each name holds the item that was there before, or holds nothing where the record
// knows of no earlier item. Something foreign under even one name makes it false.
bool SettleReport::oldInPlace(const Facts& f) {
  for (qsizetype i = 0; i < f.record.entries.size(); ++i) {
    const Entry& e = f.record.entries[i];
    const SettleLook::Item& item = f.last.items[i];
    if (item.nameForeign || item.brought.place == Place::Name) return false;
    if (e.replaced.known() && item.replaced.place != Place::Name) return false;
  }
  return true;
}

// A foreign thing under the name of an entry that brings nothing does not count against this,
// unlike in oldInPlace. Where a source is recorded, the brought item itself must hold the name.
bool SettleReport::newInPlace(const Facts& f) {
  for (qsizetype i = 0; i < f.record.entries.size(); ++i) {
    const Entry& e = f.record.entries[i];
    const SettleLook::Item& item = f.last.items[i];
    if (item.replaced.place == Place::Name) return false;
    if (!e.source.isEmpty() && item.brought.place != Place::Name) return false;
  }
  return true;
}

// The aside folder is named if a replaced item lies there or if anything was moved there to clear
// the way; otherwise the result is empty and the caller leaves the clause out.
QString SettleReport::keptIn(const Facts& f) {
  for (const SettleLook::Item& item : f.last.items)
    if (item.replaced.place == Place::Aside) return f.last.folder + "/" + f.record.aside;
  return inTheWay(f).isEmpty() ? QString() : f.last.folder + "/" + f.record.aside;
}

QString SettleReport::inTheWay(const Facts& f) {
  // A path is named only if it still exists now, so nothing is reported as kept that has since
  // gone. The file name is enough, because each sentence gives the folder.
  const auto namesOf = [](const QStringList& paths) {
    QStringList names;
    for (const QString& path : paths)
      if (BoundedInput::entryExists(path)) names << QFileInfo(path).fileName();
    return names;
  };
  // All four groups below are told as lying in this one folder. The text starts without a space,
  // so message passes it through sentence before appending it.
  const QString kept = f.last.folder + "/" + f.record.aside;
  QString text;
  const QStringList changed = namesOf(f.acts.replacedChanged());
  if (!changed.isEmpty())
    text += "What it replaced, changed since the move began, was kept in " + kept + ": " +
            spoken(changed) + ".";
  const QStringList unproven = namesOf(f.acts.replacedUnproven());
  if (!unproven.isEmpty())
    text += QString(text.isEmpty() ? "" : " ") +
            "What it replaced, which its record cannot prove unchanged since the move began, was "
            "kept in " +
            kept + ": " + spoken(unproven) + ".";
  const QStringList brought = namesOf(f.acts.broughtChanged());
  if (!brought.isEmpty())
    text += QString(text.isEmpty() ? "" : " ") + "What it brought, changed since it was put in " +
            "place, was kept in " + kept + ": " + spoken(brought) + ".";
  const QStringList names = namesOf(f.acts.keptInTheWay());
  if (!names.isEmpty())
    text += QString(text.isEmpty() ? "" : " ") + "What stood in the way of the items it " +
            (f.way == SettlePlan::Way::Forward ? "placed" : "put back") +
            ", which it neither brought nor replaced, was kept in " + kept + ": " + spoken(names) +
            ".";
  return text;
}

// Each entry lands in at most one list, and a foreign holder of a name in none, as foreignNotes
// tells of it. With a brought, b replaced and c absent the result is " The support folder holds
// the new a and the earlier b, but no c."
QString SettleReport::inPlace(const Facts& f) {
  QStringList brought, replaced, absent;
  for (qsizetype i = 0; i < f.record.entries.size(); ++i) {
    const Entry& e = f.record.entries[i];
    const SettleLook::Item& item = f.last.items[i];
    if (!e.source.isEmpty() && item.brought.place == Place::Name)
      brought << e.name;
    else if (item.replaced.place == Place::Name)
      replaced << e.name;
    else if (!item.nameForeign && e.replaced.known())
      absent << e.name;
  }
  if (newInPlace(f))
    return sentence("the new " + spoken(brought) + isOrAre(brought) + " in place.");
  if (oldInPlace(f)) return sentence("the support folder holds what it held before.");
  QStringList parts;
  if (!brought.isEmpty()) parts << "the new " + spoken(brought);
  if (!replaced.isEmpty()) parts << "the earlier " + spoken(replaced);
  QString text = parts.isEmpty() ? QString()
                                 : "the support folder holds " + spoken(parts) +
                                       (absent.isEmpty() ? "." : ", but no ");
  if (!absent.isEmpty())
    text += (parts.isEmpty() ? "the support folder holds no " : QString()) + spoken(absent) + ".";
  return sentence(text);
}

// Takes no look, so it checks each name in the folder itself and proves what it finds against the
// brought identity.
QString SettleReport::removalFinished(const SupportMoveRecord::Record& record,
                                      const QString& folder, const SettleActs& acts,
                                      const QString& opening, bool sources,
                                      ItemIdentity::Contents* contents) {
  const QList<SupportCopy::Left>& left = acts.sourcesLeft();
  // One source left for want of a sync turns the whole message into one of waiting, even if the
  // caller wants no word on the sources.
  const bool unsynced = std::any_of(left.begin(), left.end(), [](const SupportCopy::Left& l) {
    return l.why == SupportCopy::Left::Why::Unsynced;
  });
  QString text;
  if (unsynced) {
    // Nothing more of the sources goes until every copy is on disk.
    text = opening +
           " after all it brought had arrived, and the removal of its sources that an earlier "
           "start began waits until every copy is on disk.";
  } else {
    // Every item was in place before the removal began: what has its name now is either what
    // the move brought, or the user's.
    QStringList placed, changed, gone;
    for (const Entry& e : record.entries) {
      if (e.source.isEmpty()) continue;
      const QString at = SettleLook::at(folder, e.name);
      struct stat st {};
      // An lstat that fails for whatever reason counts the item as gone. Being there is not enough
      // to be called new: without proof it is listed as changed.
      if (::lstat(QFile::encodeName(at).constData(), &st) != 0)
        gone << e.name;
      else if (ItemIdentity::proves(at, st, e.brought, contents))
        placed << e.name;
      else
        changed << e.name;
    }
    const QString aside = folder + "/" + record.aside;
    const bool kept = !record.aside.isEmpty() && BoundedInput::entryExists(aside);
    // With no opening, a in place and a replaced atlas kept, this reads "It was finished: the new
    // a is in place, and what was replaced was kept in" and the folder. With nothing in place, the
    // colon leads straight to what was kept.
    text = (opening.isEmpty() ? QStringLiteral("It was finished")
                              : opening +
                                    " after all it brought had arrived, so it was "
                                    "finished") +
           (placed.isEmpty() ? QString()
                             : ": the new " + spoken(placed) + isOrAre(placed) + " in place") +
           (kept ? (placed.isEmpty() ? ": what" : ", and what") +
                       QStringLiteral(" was replaced was kept in ") + aside
                 : QString()) +
           ".";
    if (!changed.isEmpty())
      text += " The " + spoken(changed) + " in the support folder" + isOrAre(changed) +
              " no longer as the move brought " + (changed.size() == 1 ? "it." : "them.");
    if (!gone.isEmpty())
      text += " The " + spoken(gone) + " it brought" + isOrAre(gone) +
              " no longer in the support folder.";
  }
  if (!acts.keptFolder().isEmpty() && !acts.kept().isEmpty())
    text += " What lay under the names the move uses while it works is kept in " +
            acts.keptFolder() + ": " + spoken(acts.kept()) + ".";
  if (!acts.keptBeside().isEmpty())
    text += " What came under the name of an item as the move removed it is kept as " +
            spoken(acts.keptBeside()) + ".";
  if (sources) {
    for (const SupportCopy::Left& l : left) text += " " + SupportCopy::leftSentence(l);
    if (acts.rest().any()) text += " " + DeliveryRest::keptSentence(acts.rest(), acts.partWent());
  }
  // Comes last, after all that was kept or left, so that the promise to try again closes the
  // message.
  if (unsynced) text += " The next start tries again.";
  return text;
}

namespace {
// The opening with what happened to the move after it; without an opening (a move the user is
// told of in words of its own), what happened as a sentence of its own.
QString joined(const QString& opening, const QString& clause, const QString& alone) {
  // The opening carries no full stop of its own: each clause brings its leading space or comma,
  // while the wording for no opening is a complete sentence.
  if (!opening.isEmpty()) return opening + clause;
  return alone;
}
}  // namespace

QString SettleReport::message(const Facts& f, const QString& opening) {
  const QString way = sentence(inTheWay(f));
  // The order here is the order the user reads. The Waiting case leaves these notes out and uses
  // only what was put out of the way.
  const QString notes =
      foreignNotes(f) + way + byNameSentence(f) + keptSentence(f) + leftSentences(f);
  switch (f.kind) {
    case Kind::Finished: {
      QStringList brought;
      for (qsizetype i = 0; i < f.record.entries.size(); ++i)
        if (f.last.items[i].brought.place == Place::Name) brought << f.record.entries[i].name;
      // An empty reason means the move simply went forward. A reason here is why the way back was
      // closed, which is why it is worded as finished instead.
      QString text =
          joined(opening,
                 f.why.isEmpty() ? QStringLiteral(" after all it brought had arrived, so it was "
                                                  "finished: ")
                                 : ", and its way back was blocked (" + f.why +
                                       "), so it was finished instead, as all it brought had "
                                       "arrived: ",
                 QStringLiteral("It was finished: "));
      text += "the new " + spoken(brought) + isOrAre(brought) + " in place";
      const QString kept = keptIn(f);
      return text + (kept.isEmpty() ? QString() : ", and what was replaced was kept in " + kept) +
             "." + notes;
    }
    case Kind::Undone: {
      const Back b = backOf(f);
      // The sentences begin with a space but the body follows ": ", so it is trimmed here and
      // again after the missing sources are added, which may be its first text.
      QString body = backSentences(f, b).trimmed();
      if (!b.missing.isEmpty())
        body += sentence(spoken(b.missing) + isOrAre(b.missing) +
                         " not back, as the move no longer finds " +
                         (b.missing.size() == 1 ? "it." : "them."));
      body = body.trimmed();
      if (oldInPlace(f) && b.missing.isEmpty()) {
        // The body now continues a sentence after ", and", so its capital is taken back. A body
        // "/x is back where it was." ends as "the support folder holds what it held before, and /x
        // is back where it was."
        if (!body.isEmpty()) body[0] = body[0].toLower();
        body = "the support folder holds what it held before" +
               (body.isEmpty() ? QStringLiteral(".") : ", and " + body);
      } else {
        body = (body + inPlace(f)).trimmed();
      }
      const QString end = body.isEmpty() ? QStringLiteral(".") : ": " + body;
      // The reason is tested before the phase: a move that should have gone forward but could not
      // says so, and only without a reason does the phase decide the wording.
      return joined(opening,
                    !f.why.isEmpty()
                        ? ", and it could not be finished (" + f.why + "), so it was undone" + end
                    : f.record.phase == Phase::BringingIn
                        ? " before all it brought had arrived, so it was undone" + end
                        : " while it was being put back, so it was undone" + end,
                    "It was undone" + end) +
             notes;
    }
    // The parts that follow bring their own leading spaces, so they are appended to the full stop
    // as they are.
    case Kind::SetAside:
      return joined(opening, ", and it could be neither finished nor undone: " + f.why + ".",
                    "It could be neither finished nor undone: " + f.why + ".") +
             inPlace(f) + backSentences(f, backOf(f)) + notes;
    case Kind::Waiting: {
      // A second reason means that neither way worked. It is set in the middle of a sentence, so
      // its first letter is lowered; the check above makes sure there is one.
      if (!f.whyBack.isEmpty()) {
        QString back = f.whyBack;
        back[0] = back[0].toLower();
        const QString both = "neither finished nor undone now: " + f.why + "; then " + back + ".";
        return joined(opening, ", and it could be " + both, "It could be " + both) + way +
               hiddenSentence(f) + " The next start tries again.";
      }
      // Any way other than Forward is worded as undone.
      const QString how = f.way == SettlePlan::Way::Forward ? "finished" : "undone";
      return joined(opening, ", and it could not be " + how + " now: " + f.why + ".",
                    "It could not be " + how + " now: " + f.why + ".") +
             way + hiddenSentence(f) + " The next start tries again.";
    }
  }
  return opening + ".";
}
