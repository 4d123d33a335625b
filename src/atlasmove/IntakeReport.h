#pragma once

#include <QString>
#include <QStringList>

#include "atlasmove/DeliveryRest.h"
#include "atlasmove/IntakeLook.h"
#include "atlasmove/MoveSettle.h"

class FolderLock;

// What the user is told of a delivery beside the application and of a move cut off, in order,
// each message composed once from what the start did. That of the cut move is composed as the
// start ends, in its place, as a delivery the same start then takes in changes what it tells.
class IntakeReport {
 public:
  // The most items under private names a message names; the rest are counted.
  static constexpr qsizetype kMostNamed = 10;

  IntakeReport(const QString& supportFolder, const QString& appFolder);

  // Tells text; an empty one is no message.
  void tell(const QString& text);
  // What beside the application the system cannot look up, where anything: nothing was moved.
  void outOfReach(const IntakeLook& look);
  // Another viewer holds the lock, moving into the support folder; besideAtAll, an atlas beside
  // the application is left alone for it.
  void anotherViewer(bool besideAtAll);
  // What is in the way of the lock's file, where anything is; that a record waits unsettled, as
  // the lock could not be had.
  void lockWarning(const FolderLock& lock);
  void cutMoveUnlocked(const FolderLock& lock);
  // The cut move settled, told where its message says anything; the start then took the
  // delivery beside the application in.
  void cutMove(const MoveSettle::Outcome& cut);
  void thenTakenIn() { thenTakenIn_ = true; }
  // What a removal cut off left beside the application: what was put back, and kept.
  void putBackAndKept(const DeliveryRest::PutBack& put, const DeliveryRest::Kept& kept);
  // What stays under private names beside the application after the start, by path.
  void privateLeft(const QStringList& hidden);
  // Half of a delivery kept as kept in leftIn with what a cut move left there, or not (error);
  // a lone half that ends the start.
  void halfWithMove(const QString& half, const QString& leftIn, const QString& kept, int error);
  void half(bool databaseBeside);
  // A delivery not taken in: refused at an earlier start (earlier, a clause), refused now for
  // fault, or as moving it failed (failed, the sentence that says so); stays, it stays beside
  // the application; oldInPlace, the support folder holds what it held.
  void refusedEarlier(const QString& earlier);
  void refused(const QString& fault);
  void notMoved(const QString& failed, bool stays, bool oldInPlace = true);

  // What the user is told, in order.
  QStringList messages() const;

 private:
  // " The atlas in use stays as it is." where an atlas is in use; empty otherwise.
  QString inUseStays() const;

  QString support_;
  QString appFolder_;
  QStringList told_;
  // Where the cut move's message stands among the others; -1 where none is told.
  qsizetype cutAt_ = -1;
  MoveSettle::Outcome cut_;
  bool thenTakenIn_ = false;
};
