#pragma once

#include <QByteArray>
#include <QStringList>

#include "atlasmove/DeliveryRest.h"
#include "atlasmove/IntakeLook.h"
#include "atlasmove/IntakePlan.h"
#include "atlasmove/IntakeReport.h"
#include "atlasmove/MoveSettle.h"
#include "atlasmove/SupportMove.h"

class FolderLock;

// The acts of a start on a delivery beside the application, under the support folder's lock:
// settling a move cut off, then the way the plan chose. Each tells report what it did.
class IntakeActs {
 public:
  IntakeActs(const IntakeLook& look, const FolderLock& lock, IntakeReport& report);

  // Leaves the support folder to the other viewer that holds its lock, telling so where that is
  // worth a word; true, as the start goes on.
  bool leaveToAnotherViewer(bool worthAWord);
  // Settles a move into the support folder that was cut off, where the lock is held; what stands
  // in the lock's way is told first.
  void settleCutMove();
  const MoveSettle::Outcome& cut() const { return cut_; }
  // Notes that what the cut move left beside the application of the delivery it took in was
  // taken in (IntakePlan::tookInWhatStays), so that it is not judged anew.
  void noteTakenInByTheCutMove();
  // Goes the way; false when the start ends.
  bool run(IntakePlan::Way way);

 private:
  // Takes in a database and image folder delivered beside the application, once both pass their
  // checks, keeping the replaced pair aside. True when the delivery was taken in.
  bool takeIn();
  // Tells why the delivery whose items are now as state says is not taken in as it is, where it
  // is not: refused at an earlier start, or failing its checks now.
  bool refusedAsItIs(const QByteArray& state);
  // Moves the delivery into the support folder; false, told, when that failed at once and it is
  // put back whole.
  bool move(const QStringList& items, SupportMove::Moved* moved);
  // Notes and tells what the move did with the delivery whose items were as state says.
  void tellMoved(const SupportMove::Moved& moved, const QStringList& items,
                 const QByteArray& state);
  // Puts back what a removal cut off left beside the application under private names, of a
  // delivery no record tells of any more, and keeps all of that delivery there as no delivery
  // (DeliveryRest).
  void keepWhatACutRemovalLeft();
  // Names what lies beside the application under private names after all this start did, what
  // it kept as no delivery (kept) included.
  void namePrivateLeft(const DeliveryRest::Kept& kept = {});
  // Keeps the half of a delivery beside the application with what the cut move left.
  void keepHalfWithMove();
  // Notes a verdict on the delivery as the look found it, telling what stood in the note's way.
  void note(DeliveryNotes::Verdict verdict);

  const IntakeLook& look_;
  const FolderLock& lock_;
  IntakeReport& report_;
  MoveSettle::Outcome cut_;
};
