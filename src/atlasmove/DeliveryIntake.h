#pragma once

#include <QString>
#include <QStringList>

#include "atlasmove/IntakeLook.h"

class IntakeReport;

// What becomes of an atlas delivered beside the application as the viewer starts: a move into the
// support folder that was cut off is settled first, and the delivery is then judged (refused
// earlier, held by the atlas in use, taken in already, or what stays of one part of which went)
// and taken in or left, all under one lock of the support folder: a look (IntakeLook), a plan
// (IntakePlan) and its acts (IntakeActs). What the user is to be told is kept, in order, for the
// caller to show once all is done, as what became of a cut move's sources may change meanwhile.
class DeliveryIntake {
 public:
  // The key of the delivery whose items lie beside the application in appFolder, made ahead as
  // the viewer started, when it still stands for them; none otherwise.
  using KeyAhead = IntakeLook::KeyAhead;

  DeliveryIntake(const QString& supportFolder, const QString& appFolder, KeyAhead ahead = {});

  // Settles and takes in; false when half a delivery beside the application ends the start.
  // Throws IOException when the support folder is not a folder as a delivery is to go in.
  bool run();
  // What the user is told, in order.
  const QStringList& told() const { return told_; }

 private:
  // The same, telling report.
  bool intake(IntakeReport& report);

  QString support_;
  QString appFolder_;
  KeyAhead ahead_;
  QStringList told_;
};
