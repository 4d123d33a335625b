// What the user is told of a copied source that stays after its move.
#include <QFile>
#include <algorithm>

#include "atlasmove/DeliveryRest.h"
#include "atlasmove/ProvenRemoval.h"
#include "atlasmove/SupportCopy.h"
#include "common/FileTools.h"

namespace {
using SupportCopy::Left;
using SupportCopy::Removal;

// The names as read aloud, the first few of a long list with how many more.
QString listed(const QStringList& names, qsizetype more = 0) {
  constexpr qsizetype kMostNamed = 10;
  QStringList shown = names.mid(0, kMostNamed);
  more += names.size() - shown.size();
  if (more > 0) shown << QString::number(more) + (more == 1 ? " more" : " more items");
  if (shown.size() < 2) return shown.join(QString());
  return QStringList(shown.mid(0, shown.size() - 1)).join(", ") + " and " + shown.constLast();
}

// Where a path told of what stays of the source is after the start.
QString now(const Left& left, const QString& path) {
  return DeliveryRest::nowAt(path, left.source, left.keptIn);
}

QStringList now(const Left& left, const QStringList& paths) {
  QStringList at;
  for (const QString& path : paths) at << now(left, path);
  return at;
}

// The end of a sentence that says a source stays, where it is kept now with the rest of its
// delivery: after a clause, ": it is kept as <path>."; after a subject that names what stays,
// " is kept as <path>.".
QString itIsKeptAs(const Left& left) { return ": it is kept as " + left.keptIn + "."; }
QString isKeptAs(const Left& left) { return " is kept as " + left.keptIn + "."; }
// The same, or a full stop where it stays where it was.
QString itIsKeptAsOrStop(const Left& left) {
  return left.keptIn.isEmpty() ? QStringLiteral(".") : itIsKeptAs(left);
}

// What stays of a source whose removal an earlier start began, once that removal is finished.
QString begunSentence(const Left& left) {
  const QString& source = left.source;
  const Removal& r = left.removal;
  if (r.firstLeft == source)
    return "The removal of " + source +
           " that an earlier start began could not go on, as the support folder no longer holds "
           "what was copied from it" +
           (left.keptIn.isEmpty() ? ": " + source + " stays where it was." : itIsKeptAs(left));
  const QString finished = "The copy of " + source +
                           " is in the support folder, and the removal of " + source +
                           " that an earlier start began was finished where that copy still holds "
                           "what was copied from it.";
  // What took the name of an item it removed, or of one kept beside that name, is nothing of the
  // original.
  const bool cameAfter =
      std::any_of(r.cutKept.begin(), r.cutKept.end(),
                  [&](const Removal::CutKept& k) { return k.item == r.firstLeft; });
  if (r.cutFinished.contains(r.firstLeft) || cameAfter)
    return finished + " What came under the name of an item it removed stays, such as " +
           now(left, r.firstLeft) + ".";
  // Only what a removal had renamed and put back is known to be the original: what lies under its
  // name may have been written over since it was copied.
  const bool putBack =
      r.cutRestored.contains(r.firstLeft) ||
      std::any_of(r.cutKept.begin(), r.cutKept.end(),
                  [&](const Removal::CutKept& k) { return k.keptAt == r.firstLeft; });
  return finished +
         (putBack ? " Where the copy no longer holds it, the original stays, such as "
                  : " Where it does not, what lies there stays, such as ") +
         now(left, r.firstLeft) + ".";
}

// What came under the name of an item of the source as that was removed, kept beside it (a
// sentence after another); empty where nothing did.
QString cameUnderItsNames(const Left& left) {
  const QStringList& kept = left.removal.keptBeside;
  if (kept.isEmpty()) return {};
  return " What came under the name of an item of it as that was removed is kept as " +
         now(left, kept).join(", ") + ".";
}

// What the user is told of a source that stays, in a sentence.
QString stayingSentence(const Left& left) {
  const QString& source = left.source;
  const bool kept = !left.keptIn.isEmpty();
  if (left.begun && left.why == Left::Why::Removal && left.removal.error == 0 &&
      left.removal.unreadable.isEmpty())
    return begunSentence(left);
  if (left.why == Left::Why::HeldBack)
    return source + (kept ? " was not removed either" : " stays where it was too") +
           ", as it goes only once all that came with it has gone" + itIsKeptAsOrStop(left);
  const QString copied = "The copy of " + source + " is in the support folder, but ";
  if (left.why == Left::Why::Alone)
    return copied + left.aloneWhy +
           (left.begun ? ", so what is left of it there was left as it is."
                       : ", so it was left as it is.");
  if (left.why == Left::Why::Unsynced) {
    // Blamed only on the copy that could not be written.
    if (left.removal.error == 0)
      return source + " stays where it was too, as its removal waits until every copy is on disk.";
    return copied + left.removal.failedItem +
           " could not be written to disk: " + FileTools::ErrorText(left.removal.error) + ", so " +
           source + " stays where it was.";
  }
  if (left.why == Left::Why::Changed)
    return copied + source + " is no longer what was copied from it, so it was left as it is" +
           itIsKeptAsOrStop(left);
  if (left.why == Left::Why::CopyChanged)
    return "The copy of " + source + " in the support folder is no longer what was copied, so " +
           source + " was left as it is" + itIsKeptAsOrStop(left);
  const Removal& r = left.removal;
  const QString cameUnder = cameUnderItsNames(left);
  if (r.error != 0) {
    const QString why = FileTools::ErrorText(r.error);
    if (r.failedItem == source)
      return copied + source + " could not be removed: " + why +
             (kept ? itIsKeptAs(left) : ", so it stays where it was.") + cameUnder;
    return copied + "removing " + source + " stopped at " + now(left, r.failedItem) + ": " + why +
           (kept ? ", so what was not yet removed of it" + isKeptAs(left)
                 : ", so what was not yet removed of it stays there.") +
           cameUnder;
  }
  if (!r.unreadable.isEmpty())
    return copied + now(left, r.unreadable) + " could not be read (" +
           FileTools::ErrorText(r.unreadableError) + "), so " +
           (kept ? "what stays of " + source + " was not proven to hold what was copied" +
                       itIsKeptAs(left)
                 : source +
                       " stays where it was, as far as it could not be proven to hold what was "
                       "copied.") +
           cameUnder;
  if (kept)
    return copied + source + " changed during the move" +
           (r.firstLeft == source
                ? ", so it was not removed" + itIsKeptAs(left)
                : ": what was added or changed after the copy was checked, such as " +
                      now(left, r.firstLeft) + ", was not removed. What stays of " + source +
                      isKeptAs(left)) +
           cameUnder;
  QString text = copied + source + " was left because it changed during the move.";
  if (r.firstLeft != source)
    text += " What was added or changed after the copy was checked, such as " + r.firstLeft +
            ", is still there.";
  return text + cameUnder;
}

// The names the items under private names at paths had, which they may be renamed back to: each
// name where all are known, as read aloud; empty where one is not.
QString namesBack(const QStringList& paths) {
  QStringList names;
  for (const QString& path : paths) {
    const std::optional<std::string> name = ProvenRemoval::privateOf(
        QFile::encodeName(path.mid(path.lastIndexOf('/') + 1)).toStdString());
    if (!name) return {};
    names << QFile::decodeName(QByteArray::fromStdString(*name));
  }
  return listed(names);
}

// What a removal cut off at an earlier start had begun to remove and is kept beside its name, as
// something else has that name now: a sentence each, after another.
QString cutKeptSentences(const Left& left) {
  QString text;
  for (const Removal::CutKept& k : left.removal.cutKept)
    text += k.named ? " The removal of " + now(left, k.item) +
                          " was cut off at an earlier start, and something else has its name "
                          "now, so what it held is kept as " +
                          now(left, k.keptAt) + "."
                    : " The removal of an item that lay under " + now(left, k.item) +
                          " was cut off at an earlier start, and that name does not say whose "
                          "it was, so it is kept as " +
                          now(left, k.keptAt) + ".";
  return text;
}

// What such a removal had begun to remove and went now, as the copy holds it; empty where none.
QString cutFinishedSentence(const Left& left) {
  const QStringList& finished = left.removal.cutFinished;
  if (finished.isEmpty()) return {};
  return " The removal of " + listed(finished) +
         ", which an earlier start had begun, was finished, as the copy holds " +
         (finished.size() == 1 ? "it." : "them.");
}

// What such a removal had begun to remove and is back under its name; empty where none.
QString cutRestoredSentence(const Left& left) {
  const QStringList& restored = left.removal.cutRestored;
  if (restored.isEmpty()) return {};
  return " " + listed(now(left, restored)) + ", which an earlier start had begun to remove, " +
         (restored.size() == 1 ? "is back under its name." : "are back under their names.");
}

// Nothing is done where the viewer does not act: what lies under private names there is named,
// with the name it may take again, or how to find it; empty where nothing does.
QString hiddenStaysSentence(const Left& left) {
  if (left.hidden.isEmpty()) return {};
  const qsizetype count = left.hidden.size() + left.hiddenMore;
  const QString back = left.hiddenMore == 0 ? namesBack(left.hidden) : QString();
  QString how;
  if (!back.isEmpty())
    how = count == 1 ? " to " + back : " to " + back + " respectively,";
  else if (left.hiddenMore > 0)
    how = QStringLiteral(
        " each to the name between its leading dot and its ending .divevazud-discard,");
  else
    how = count == 1
              ? QStringLiteral(" to a name you choose, as its own is not known whole,")
              : QStringLiteral(" to names you choose, as their own are not all known whole,");
  return " A removal cut off at an earlier start left " + listed(left.hidden, left.hiddenMore) +
         " there under the name it gives what it removes; as this viewer does not act there, " +
         (count == 1 ? "it stays so, and may be renamed" : "they stay so, and may be renamed") +
         (back.isEmpty() && left.hiddenMore == 0 ? QString() : QStringLiteral(" back")) + how +
         " or removed by hand.";
}
}  // namespace

QString SupportCopy::leftSentence(const Left& left) {
  return stayingSentence(left) + cutKeptSentences(left) + cutFinishedSentence(left) +
         cutRestoredSentence(left) + hiddenStaysSentence(left);
}
