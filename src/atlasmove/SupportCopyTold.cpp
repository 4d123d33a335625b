// What the user is told of a copied source that stays after its move.
#include "atlasmove/SupportCopy.h"
#include "common/FileTools.h"

namespace {
// The names as read aloud, the first few of a long list with how many more.
QString listed(const QStringList& names, qsizetype more = 0) {
  constexpr qsizetype kMostNamed = 10;
  QStringList shown = names.mid(0, kMostNamed);
  more += names.size() - shown.size();
  if (more > 0) shown << QString::number(more) + (more == 1 ? " more" : " more items");
  if (shown.size() < 2) return shown.join(QString());
  return QStringList(shown.mid(0, shown.size() - 1)).join(", ") + " and " + shown.constLast();
}

// What stays of a source whose removal an earlier start began, once that removal is finished.
QString begunSentence(const SupportCopy::Left& left) {
  const QString& source = left.source;
  const SupportCopy::Removal& r = left.removal;
  const QString copied = "The copy of " + source + " is in the support folder, ";
  if (r.firstLeft == source)
    return "The removal of " + source +
           " that an earlier start began could not go on, as the support folder no longer holds "
           "what was copied from it: " +
           source + " stays where it was.";
  return copied + "and the removal of " + source +
         " that an earlier start began was finished where that copy still holds what was copied "
         "from it. Where the copy no longer holds it, the original stays, such as " +
         r.firstLeft + ".";
}

// What the user is told of a source that stays, in a sentence.
QString stayingSentence(const SupportCopy::Left& left) {
  using SupportCopy::Left;
  using SupportCopy::Removal;
  const QString& source = left.source;
  if (left.begun && left.why == Left::Why::Removal && left.removal.error == 0 &&
      left.removal.unreadable.isEmpty())
    return begunSentence(left);
  if (left.why == Left::Why::HeldBack)
    return source + " stays where it was too, as it goes only once all that came with it has gone.";
  const QString copied = "The copy of " + source + " is in the support folder, but ";
  if (left.why == Left::Why::Alone) return copied + left.aloneWhy + ", so it was left as it is.";
  if (left.why == Left::Why::Unsynced)
    return copied + left.removal.failedItem +
           " could not be written to disk: " + FileTools::ErrorText(left.removal.error) + ", so " +
           source + " stays where it was.";
  if (left.why == Left::Why::Changed)
    return copied + source + " is no longer what was copied from it, so it was left as it is.";
  if (left.why == Left::Why::CopyChanged)
    return "The copy of " + source + " in the support folder is no longer what was copied, so " +
           source + " was left as it is.";
  const Removal& r = left.removal;
  // What another program put under a name as its item was removed, kept beside it.
  const QString kept = r.keptAs.isEmpty()
                           ? QString()
                           : " What came under the name of an item of it as that was removed is "
                             "kept as " +
                                 r.keptAs.join(", ") + ".";
  if (r.error != 0) {
    const QString why = FileTools::ErrorText(r.error);
    if (r.failedItem == source)
      return copied + source + " could not be removed: " + why + ", so it stays where it was." +
             kept;
    return copied + "removing " + source + " stopped at " + r.failedItem + ": " + why +
           ", so what was not yet removed of it stays there." + kept;
  }
  if (!r.unreadable.isEmpty())
    return copied + r.unreadable + " could not be read (" +
           FileTools::ErrorText(r.unreadableError) + "), so " + source +
           " stays where it was, as far as it could not be proven to hold what was copied." + kept;
  QString text = copied + source + " was left because it changed during the move.";
  if (r.firstLeft != source)
    text += " What was added or changed after the copy was checked, such as " + r.firstLeft +
            ", is still there.";
  return text + kept;
}
}  // namespace

QString SupportCopy::leftSentence(const Left& left) {
  // What a removal cut off at an earlier start had begun to remove is kept beside its name.
  QString cutOff;
  for (const Removal::CutKept& k : left.removal.cutKept)
    cutOff += k.named ? " The removal of " + k.item +
                            " was cut off at an earlier start, and something else has its name "
                            "now, so what it held is kept as " +
                            k.keptAs + "."
                      : " The removal of an item that lay under " + k.item +
                            " was cut off at an earlier start, and that name does not say whose "
                            "it was, so it is kept as " +
                            k.keptAs + ".";
  const Removal& r = left.removal;
  if (!r.cutFinished.isEmpty())
    cutOff += " The removal of " + listed(r.cutFinished) +
              ", which an earlier start had begun, was finished, as the copy holds " +
              (r.cutFinished.size() == 1 ? "it." : "them.");
  if (!r.cutRestored.isEmpty())
    cutOff +=
        " " + listed(r.cutRestored) + ", which an earlier start had begun to remove, " +
        (r.cutRestored.size() == 1 ? "is back under its name." : "are back under their names.");
  // Nothing is done where the viewer does not act: what lies under private names there is named.
  if (!left.hidden.isEmpty())
    cutOff +=
        " A removal cut off at an earlier start left " + listed(left.hidden, left.hiddenMore) +
        " there under the name it gives what it removes; as this viewer does not act there, " +
        (left.hidden.size() + left.hiddenMore == 1 ? "it stays" : "they stay") +
        " so, and may be renamed back or removed by hand.";
  return stayingSentence(left) + cutOff;
}
