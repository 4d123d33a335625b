#pragma once

#include <sys/stat.h>

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <string>
#include <vector>

// A move between file systems copies: the source is counted first, copied as counted, the copy
// checked against the count, and the source loses only what is provably in the copy.
namespace SupportCopy {
// One source item as it was counted before it was copied.
struct Counted {
  std::string name;  // in its folder; the whole path for the source itself
  struct stat st {};
  std::string target;             // a link's
  std::vector<Counted> children;  // a folder's, in name order
};

// Counts a file, a link or a folder with everything in it, links not followed; throws
// IOException.
Counted count(const QString& path);
// What was counted in one line: names, kinds, sizes, times of change and link targets. The same
// digest of a later count proves the source still whole as it was.
QByteArray digest(const Counted& item);

// Makes the top of the copy at to: an empty file or folder, or the link itself, so that it can be
// recorded before anything is in it. 0 or an error number.
int makeTop(const Counted& item, const QString& to);
// Copies into the top made at to what was counted of from. 0 or an error number.
int fill(const QString& from, const QString& to, const Counted& item);
// True when the copy holds what was counted: the same names, kinds, file sizes and link targets.
bool matches(const Counted& item, const QString& copy);

// What removing a source found: the first item it left (as it changed, or is not in the copy),
// and the first error, which stops the removal. Items are shown readably.
struct Removal {
  QString firstLeft;
  int error = 0;
  QString failedItem;
  bool whole() const { return firstLeft.isEmpty() && error == 0; }
};
// Removes the source as it was counted: a file or a link only while it is unchanged, a folder
// only once nothing is left in it. Never follows a link.
Removal removeCounted(const QString& source, const Counted& item);
// Removes of the source only what the copy holds byte for byte (link targets alike), for a move
// whose count was lost with the viewer that made it. Never follows a link.
Removal removeCopied(const QString& source, const QString& copy);

// A copied source that stays, whole or in part, after the move.
struct Left {
  QString source;
  Removal removal;
  bool heldBack = false;  // not removed, as another source of its group stays
};
// Removes the copied sources of a group (sources in group order; empty for an item that was no
// copy) last to first, the group's first only once every other went whole: what stays beside a
// delivery is then never part of an atlas without its database. removeOne removes the source at
// an index. Returns what stays.
QList<Left> removeSources(const QStringList& sources,
                          const std::function<Removal(qsizetype index)>& removeOne);
// True when a and b are regular files (not links) that hold the same bytes.
bool sameContents(const QString& a, const QString& b);
// What the user is told of a source that stays, in a sentence.
QString leftSentence(const Left& left);
}  // namespace SupportCopy
