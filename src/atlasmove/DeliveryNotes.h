#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "atlasmove/TreeWalk.h"

// What start-up notes in the support folder about a delivery beside the application, so that it
// reads no delivery again for a verdict it has reached already: one that could not be copied in
// whole as it is (a copy made at each start would read it all again, and keep once more what of
// it could not be proven its own), and one left beside the application once taken in or found
// held by the atlas in use (read-only media, whose delivery cannot go). A note holds only while
// the delivery is unchanged: it keeps every entry below the delivery's items, with its identity
// and both times, as a walk finds them without reading a file.
namespace DeliveryNotes {
// The notes' names in the support folder.
inline const QString kRefused = QStringLiteral(".divevazud-refused");
inline const QString kHeld = QStringLiteral(".divevazud-held");

// The items of a delivery beside the application in appFolder that are there: its database, what
// SQLite keeps beside it, its picture folder.
QStringList itemsBeside(const QString& appFolder);

// What the items at paths are now, every entry below them included, as a walk that reads no
// file finds them (an entry no walk gets through, where it stops); empty when one cannot be
// walked.
QByteArray stateOf(const QStringList& paths);
// The same, telling watcher of what each walk looks at: the walks stop where watcher ends them.
QByteArray stateOf(const QStringList& paths, TreeWalk::Watcher& watcher);

// Why the delivery whose items are now as state says was refused at an earlier start, a
// clause; empty when it was not.
QString refusedEarlier(const QString& folder, const QByteArray& state);
// Notes that the delivery of that state was refused, and why (a clause). What says why it could
// not be noted (an entry in the way of the note, kept under a visible name), a sentence; empty
// when nothing needs saying.
QString refused(const QString& folder, const QByteArray& state, const QString& why);

// What an earlier start did with a delivery that stays beside the application: took it in (its
// sources could not all go, as on read-only media), or found the atlas in use holding it byte
// for byte. Either way the atlas in use is the user's from then on: what they change there is
// theirs, and the delivery is judged again only once what it holds changes. The note keeps what
// the delivery held (each item by its name beside the application, whatever folder that is), so
// that a delivery whose bytes lie anew (other media of the same atlas, the same install copied
// again, a folder renamed, a file touched) keeps its verdict once read.
// Remnant: what stays of a delivery taken in once part of it went, which is no delivery any more
// and is never taken in again, whatever becomes of the atlas in use.
enum class Verdict { None, TakenIn, Held, Remnant };
// What an earlier start did with the delivery whose items (paths) are now as state says. Where
// their identities and times are not those noted, what they hold is read and compared with what
// was noted: the same keeps the verdict, and the note is made current; another forgets the note.
Verdict verdictEarlier(const QString& folder, const QStringList& items, const QByteArray& state);
// Notes what this start did with the delivery whose items are as state says, and what they hold,
// read now; nothing is noted when they changed meanwhile. A sentence as refused() gives one.
QString judged(const QString& folder, const QStringList& items, const QByteArray& state,
               Verdict verdict);

// Forgets both, once a delivery is taken in: each goes only as a note of this viewer's.
void forget(const QString& folder);
}  // namespace DeliveryNotes
