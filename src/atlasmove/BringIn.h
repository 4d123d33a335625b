#pragma once

#include <QByteArray>
#include <QString>
#include <filesystem>
#include <vector>

#include "atlasmove/ItemTree.h"
#include "atlasmove/SupportMoveRecord.h"

// The first part of a group move: every item is brought in under a hidden name of the folder, by
// a rename or, across file systems, by a copy checked to hold the source's bytes, while the record
// says at each step what the move holds. None is put in place here; a move that fails is settled
// back by its record.
class BringIn {
 public:
  // One item of the group: where it comes from (empty: the group brings nothing of that name)
  // and its name in the folder.
  struct Item {
    QString source;
    QString name;
  };

  // Throws IOException when the folder has no free hidden name left for an item.
  BringIn(const QString& folder, const std::vector<Item>& items, const QString& aside);
  // Writes the record and brings every item in; false when a step failed (failure() says why, as
  // a clause), in which case record() is the record to settle the move back by.
  bool run();
  const SupportMoveRecord::Record& record() const { return record_; }
  const QString& failure() const { return failure_; }
  // False when not even the first record could be written: nothing was brought in.
  bool recordOnDisk() const { return onDisk_; }
  // The move failed on an item as it was delivered: it could not be counted, read or copied
  // whole, or it changed while it was copied.
  bool refused() const { return refused_; }
  // Where each item lies in the folder: its name and its hidden name while it is brought in.
  QString target(std::size_t i) const;
  QString staging(std::size_t i) const;

 private:
  struct OnItsWay {
    QString source;
    QString name;
    std::filesystem::path src, target, staging, old;
    bool copied = false;
    SupportMoveRecord::Identity brought, replaced;
    ItemTree::Counted counted;
    QByteArray sourceSum;
  };

  bool bring(OnItsWay& it);
  bool copy(OnItsWay& it);
  // Writes the record as the items are now; false, failing the move, when it cannot be.
  bool recorded();
  bool fail(const QString& why);

  QString folder_;
  QString aside_;
  std::vector<OnItsWay> items_;
  SupportMoveRecord::Record record_;
  QString failure_;
  bool onDisk_ = false;
  bool refused_ = false;
};
