#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "atlasmove/DeliveryRest.h"
#include "atlasmove/MoveSettle.h"

class FolderLock;

// What becomes of an atlas delivered beside the application as the viewer starts: a move into the
// support folder that was cut off is settled first, and the delivery is then judged (refused
// earlier, held by the atlas in use, taken in already, or what stays of one part of which went)
// and taken in or left, all under one lock of the support folder. What the user is to be told is
// kept, in order, for the caller to show once all is done, as what became of a cut move's
// sources may change meanwhile.
class DeliveryIntake {
 public:
  // The key of the delivery whose items lie beside the application in appFolder, made ahead as
  // the viewer started, when it still stands for them; none otherwise.
  using KeyAhead =
      std::function<std::optional<QByteArray>(const QString& appFolder, const QStringList& items)>;

  DeliveryIntake(const QString& supportFolder, const QString& appFolder, KeyAhead ahead = {});

  // Settles and takes in; false when half a delivery beside the application ends the start.
  // Throws IOException when the support folder is not a folder as a delivery is to go in.
  bool run();
  // What the user is told, in order.
  const QStringList& told() const { return told_; }

 private:
  // Takes in a database and image folder delivered beside the application, once both pass their
  // checks, keeping the replaced pair aside; lock is the support folder's, held. True when the
  // delivery was taken in.
  bool takeIn(const FolderLock& lock);
  // Puts back what a removal cut off left beside the application under private names, of a
  // delivery no record tells of any more, and keeps all of that delivery there as no delivery
  // (DeliveryRest), lock being the support folder's; true, as the start goes on.
  bool keepWhatACutRemovalLeft(const FolderLock& lock);
  // Names what lies beside the application under private names after all this start did, what
  // it kept as no delivery (kept) included.
  void namePrivateLeft(const DeliveryRest::Kept& kept = {});
  void tell(const QString& text) { told_ << text; }
  // " The atlas in use stays as it is." where an atlas is in use; empty otherwise.
  QString inUseStays() const;

  QString support_;
  QString appFolder_;
  KeyAhead ahead_;
  QStringList told_;
};
