#include "atlasmove/DeliveryIntake.h"

#include "atlasmove/IntakeActs.h"
#include "atlasmove/IntakePlan.h"
#include "atlasmove/IntakeReport.h"
#include "atlasmove/MoveSettle.h"
#include "atlasmove/SupportMoveRecord.h"
#include "common/FolderLock.h"

namespace {
// How long start-up waits for another viewer that is moving an atlas into the support folder:
// long enough for it to put in place what it brought, not for a long copy, which leaves the
// support folder whole meanwhile.
constexpr int kWaitForAnotherViewer = 3000;
}  // namespace

DeliveryIntake::DeliveryIntake(const QString& supportFolder, const QString& appFolder,
                               KeyAhead ahead)
    : support_(supportFolder), appFolder_(appFolder), ahead_(std::move(ahead)) {}

bool DeliveryIntake::run() {
  IntakeReport report(support_, appFolder_);
  try {
    const bool goOn = intake(report);
    told_ = report.messages();
    return goOn;
  } catch (...) {
    // What was told before a failure is told too.
    told_ = report.messages();
    throw;
  }
}

bool DeliveryIntake::intake(IntakeReport& report) {
  IntakeLook look(support_, appFolder_, ahead_);
  // What the system cannot look up is not known to be absent: the user is told, and it is left.
  report.outOfReach(look);
  // A support folder with nothing a move left, and nothing to take in, is not touched.
  if (!look.besideAtAll() && !MoveSettle::leftByAMove(support_)) return true;
  // One lock for settling a cut move and for taking a delivery in: a viewer started at the same
  // time waits for this one, and then finds the delivery taken in already. A lock file alone,
  // which a killed move left, is not worth a wait.
  const bool worthAWait = look.besideAtAll() || SupportMoveRecord::exists(support_);
  const FolderLock lock(support_, FolderLock::Shared{worthAWait ? kWaitForAnotherViewer : 0, true});
  IntakeActs acts(look, lock, report);
  if (lock.busy()) return acts.leaveToAnotherViewer(worthAWait);
  // What a move cut off left is put right before anything else looks at the support folder.
  acts.settleCutMove();
  std::optional<IntakePlan::Way> way = IntakePlan::beforeJudging(look);
  if (!way) {
    look.takeDelivery(acts.cut());
    // What the cut move took in is noted before the delivery is judged, so that it is not judged
    // anew.
    if (IntakePlan::tookInWhatStays(acts.cut(), appFolder_)) acts.noteTakenInByTheCutMove();
    way = IntakePlan::choose(look, acts.cut());
  }
  return acts.run(*way);
}
