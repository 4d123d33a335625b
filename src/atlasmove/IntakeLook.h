#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "atlasmove/DeliveryNotes.h"
#include "atlasmove/MoveSettle.h"

// A look at a delivery beside the application as the viewer starts: first how much of it the
// system can look up and whether anything of one is there at all, then, once a move cut off is
// settled, what the delivery is now. The rest is looked at only when the plan comes to it, as
// some of it reads a whole delivery, and reading an earlier start's note keeps the note current.
class IntakeLook {
 public:
  // The key of the delivery whose items lie beside the application in appFolder, made ahead as
  // the viewer started, when it still stands for them; none otherwise.
  using KeyAhead =
      std::function<std::optional<QByteArray>(const QString& appFolder, const QStringList& items)>;

  // How much beside the application the system can look up.
  enum class Reach {
    Whole,
    AppFolderUnknown,  // the system cannot give the application's own folder
    DeliverySeen,      // an item of a delivery is there, but a path is too long (tooLong)
    NothingSeen,       // nothing is seen there, and a path is too long (tooLong)
  };

  IntakeLook(const QString& supportFolder, const QString& appFolder, KeyAhead ahead);

  const QString& supportFolder() const { return support_; }
  const QString& appFolder() const { return appFolder_; }
  // The paths of the delivery's database and image folder beside the application, and of the
  // atlas in use.
  const QString& databaseBesidePath() const { return databaseBesidePath_; }
  const QString& imagesBesidePath() const { return imagesBesidePath_; }
  QString inUseDatabasePath() const;
  QString inUseImagesPath() const;

  Reach reach() const { return reach_; }
  // The path too long for the system to look up; empty where the reach is whole.
  const QString& tooLong() const { return tooLong_; }
  // Anything of a delivery lies beside the application, what a removal cut off left there under
  // a private name included; never so where the reach is not whole.
  bool besideAtAll() const { return besideAtAll_; }

  // Once a cut move is settled: its record stays all the same.
  bool recordStays() const;
  // Items a removal cut off left beside the application under private names.
  bool hiddenBeside() const;
  // The delivery's items beside the application and what they are now, taken once cut is
  // settled: the key made as the application started stands where no cut move was settled since
  // and each item is still the entry it was.
  void takeDelivery(const MoveSettle::Outcome& cut);
  const QStringList& items() const { return items_; }
  const QByteArray& state() const { return state_; }
  // What an earlier start did with the delivery as it is now (DeliveryNotes::verdictEarlier).
  DeliveryNotes::Verdict verdictEarlier() const;
  // The atlas in use is whole as at every start: changes another program committed to its log
  // leave it so.
  bool inUseWhole() const;
  // Something within an item of the delivery lies under a private name a removal gives.
  bool privateWithin() const;
  // The atlas in use holds the delivery byte for byte, with nothing beside its database that
  // would change what it reads.
  bool heldInUse() const;
  // The delivery's database and image folder are there, as settling left them.
  bool databaseBeside() const;
  bool imagesBeside() const;

 private:
  QString support_;
  QString appFolder_;
  KeyAhead ahead_;
  QString databaseBesidePath_;
  QString imagesBesidePath_;
  Reach reach_ = Reach::Whole;
  QString tooLong_;
  bool besideAtAll_ = false;
  QStringList items_;
  QByteArray state_;
  // Looked at when first asked for, as both the plan and the acts ask.
  mutable std::optional<bool> databaseBeside_;
  mutable std::optional<bool> imagesBeside_;
};
