#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// The files SQLite keeps beside a database while it changes it: a rollback journal (-journal)
// holding the pages an unfinished change overwrote, or a write-ahead log (-wal) with its index
// (-shm) holding changes not yet written into the file. The viewer reads a database without
// them, so whether SQLite's own open would apply one must be told exactly.
namespace SqliteCompanions {
// "-journal", "-wal" and "-shm", in the order SQLite looks at them.
QStringList suffixes();
// Where SQLite keeps the companion of that suffix: beside the file a link leads to.
QString companionPath(const QString& database, const QString& suffix);

// What SQLite's own open of the database would do with its companions.
struct Pending {
  // The companion (-journal or -wal) whose content SQLite would apply, changing what the file
  // reads; empty when applying them would change nothing, or when that cannot be checked.
  QString companion;
  // Why the database cannot be read as it is, as a clause ("cannot be read yet, as …"); empty
  // when it can.
  QString fault;
};
// Tells it exactly: a journal that is not hot and a log with no valid first frame are read
// from their first bytes, as SQLite itself reads them; a journal naming a super-journal is
// answered by whether that file exists; anything else is decided by letting SQLite open a
// private copy of the database with that companion, which rolls back or recovers, and comparing
// what SQLite reads from the result with what it reads from the file, the journal first and then
// the log, as SQLite applies them; a journal spent that way, or one SQLite discards as holding
// nothing to undo, leaves the -wal to be named. A -journal or -wal that exists but is no regular
// file itself (a link too, which SQLite does not follow) is a fault of its own, never read and
// never waited on; so are, where SQLite reads a log, a -shm that is no regular file and a log whose
// header names a version SQLite does not know. Copies at most kMaxCheckedBytes.
inline constexpr qint64 kMaxCheckedBytes = qint64(2) << 30;
Pending pendingChanges(const QString& database);

// Removes the private folders of checks that were killed before they could remove their own
// (the user's own, not in use by a running check, never through a link).
void removeLeftCopies();

// Tests run something once the private copy is made, before SQLite opens it (nullptr: no
// longer).
void setAfterCopyHook(std::function<void(const QString& folder)> hook);
}  // namespace SqliteCompanions
