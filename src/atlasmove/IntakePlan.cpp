#include "atlasmove/IntakePlan.h"

#include <algorithm>
#include <cerrno>

using IntakePlan::Way;

std::optional<Way> IntakePlan::beforeJudging(const IntakeLook& look) {
  // While a move waits to be settled, what it brought from beside the application is part of
  // it: no half of a delivery there ends the start.
  if (look.recordStays()) return Way::LeaveToTheMove;
  // A delivery the system cannot look up is neither judged nor taken in.
  if (look.reach() != IntakeLook::Reach::Whole) return Way::Leave;
  // What a removal cut off left beside the application under private names, which no record
  // tells of any more, may stand for more that went: it is put back and kept as no delivery.
  if (look.besideAtAll() && look.hiddenBeside()) return Way::KeepRest;
  return std::nullopt;
}

Way IntakePlan::choose(const IntakeLook& look, const MoveSettle::Outcome& cut) {
  // A delivery that stays beside the application once an earlier start took it in, or found it
  // held by the atlas in use, is judged once: while it is unchanged, the atlas in use is the
  // user's, whatever they made of it. Known without reading a picture, by the identities and
  // times of everything in the delivery; judged anew where the atlas in use is no longer whole.
  // What stays of a delivery part of which went is never taken in, whatever the atlas in use is.
  const DeliveryNotes::Verdict verdict = look.verdictEarlier();
  if (verdict == DeliveryNotes::Verdict::Remnant ||
      (verdict != DeliveryNotes::Verdict::None && look.inUseWhole()))
    return Way::Leave;
  // What a removal cut off left under a private name may stand for more that went: no such
  // delivery is judged, held or taken in; it is put back and kept as no delivery.
  if (look.privateWithin()) return Way::KeepRest;
  if (look.heldInUse()) return Way::NoteHeld;
  const bool images = look.imagesBeside();
  const bool database = look.databaseBeside();
  if (!images && !database) return Way::Leave;
  // Half a delivery changes nothing on disk, but for half of one a cut move brought in, kept
  // with what that move left: the two halves stay together, and start-up goes on.
  if (database != images)
    return !cut.leftIn.isEmpty() && !cut.sources.isEmpty() ? Way::HalfWithMove : Way::Half;
  return Way::TakeIn;
}

bool IntakePlan::broughtFromBeside(const MoveSettle::Outcome& cut, const QString& appFolder) {
  return !cut.sources.isEmpty() &&
         std::all_of(cut.sources.begin(), cut.sources.end(),
                     [&](const QString& s) { return s.startsWith(appFolder + "/"); });
}

bool IntakePlan::tookInWhatStays(const MoveSettle::Outcome& cut, const QString& appFolder) {
  return cut.done && broughtFromBeside(cut, appFolder) && !cut.sourcesLeft.isEmpty() &&
         std::all_of(cut.sourcesLeft.begin(), cut.sourcesLeft.end(), remnant);
}

bool IntakePlan::remnant(const SupportCopy::Left& left) {
  // Not one that somebody else changed, or under whose names something came, since it was
  // copied: what stays of it is a delivery of theirs, to be judged anew; nor one whose copy could
  // not be written to disk, which the next start reads again.
  using Why = SupportCopy::Left::Why;
  const SupportCopy::Removal& r = left.removal;
  // Once its removal began, the move was done: what stays is the rest of a delivery taken in.
  if (left.begun && left.why != Why::Unsynced) return true;
  return left.why == Why::HeldBack || left.why == Why::CopyChanged ||
         (left.why == Why::Removal && r.keptBeside.isEmpty() &&
          (r.error != 0 || !r.unreadable.isEmpty()));
}

bool IntakePlan::cannotWrite(const QList<SupportCopy::Left>& left, int* error) {
  bool refused = false;
  for (const SupportCopy::Left& l : left) {
    if (l.why == SupportCopy::Left::Why::HeldBack) continue;
    const int e = l.removal.error;
    if (l.why != SupportCopy::Left::Why::Removal || (e != EROFS && e != EACCES && e != EPERM))
      return false;
    *error = e;
    refused = true;
  }
  return refused;
}
