#pragma once

#include <QString>
#include <QStringList>

// What stays beside the application of a delivery part of which went is no delivery any more:
// it is kept there in a folder of its own, "Rest of delivery <date>", under the names it had, so
// that no start of any user takes it for a delivery or for half of one, and nothing of it is
// removed. The same is done with what a removal cut off left there when no record of that move
// is left to tell what of it went.
namespace DeliveryRest {
// Where what stays was kept, or why it could not be.
struct Kept {
  QString folder;     // the folder it is kept in; empty when nothing was moved
  QStringList names;  // the items kept there, by their names
  // The item that could not be moved there (or the folder that could not be made), and the
  // error; the items not moved stay beside the application under their names (stays).
  QString failedAt;
  int error = 0;
  QStringList stays;
  bool any() const { return !folder.isEmpty() || !stays.isEmpty(); }
};

// True when path is an item of a delivery beside the application in appFolder: its database,
// what SQLite keeps beside it, or its picture folder, under its own name.
bool isItemBeside(const QString& path, const QString& appFolder);
// The entries of appFolder under a private name a removal gives one of a delivery's items.
QStringList hiddenItemsBeside(const QString& appFolder);

// What a removal cut off at an earlier start left beside the application under private names, of
// a delivery whose move no record tells of any more, put back: each item under the name it had,
// or, where that is taken, kept beside it as "<name> (not removed)"; nothing else is touched.
struct PutBack {
  QStringList back;    // the paths under their names again
  QStringList keptAs;  // where what could not go back under its name is kept
  // Where putting back failed, and why; what stays under private names there is named.
  QString failedAt;
  int error = 0;
};
PutBack putBack(const QString& appFolder);

// Moves the items (paths of isItemBeside) into a folder "Rest of delivery <dated>" of
// appFolder, made for them, or one of that name a start made for them before, holding nothing
// but other items of a delivery; never replacing anything. dated is the date and time the
// folder is named by (empty: now). With no items, nothing is kept and no folder made.
Kept keep(const QString& appFolder, const QStringList& items, const QString& dated = {});
// The folder "Rest of delivery <dated>" of appFolder that a start filled before, and what it
// holds, as it is: what a start cut off once it had filled it kept there. Nothing where there is
// none, or no date is given.
Kept keptBefore(const QString& appFolder, const QString& dated);
// The folder "Rest of delivery <dated>" (or numbered after it) of appFolder that a start made
// before and that can take the items named: it holds nothing but other items of a delivery;
// empty when there is none.
QString madeBefore(const QString& appFolder, const QString& dated, const QStringList& names = {});

// What the user is told of what was kept, a sentence or two; partWent tells that part of the
// delivery went (otherwise a removal was cut off, and what of it went is not known).
QString keptSentence(const Kept& kept, bool partWent);
// What the user is told of what was put back, a sentence or two, each path where it is once what
// was put back was kept as kept says; empty when nothing was.
QString putBackSentence(const PutBack& put, const Kept& kept);
// Where a path told of what stays of source is now, once source was kept at keptAs.
QString nowAt(const QString& path, const QString& source, const QString& keptAs);
}  // namespace DeliveryRest
