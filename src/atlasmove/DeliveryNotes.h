#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// What start-up notes in the support folder about a delivery beside the application, so that it
// reads no delivery again for a verdict it has reached already: one that could not be copied in
// whole as it is (a copy made at each start would read it all again, and keep once more what of
// it could not be proven its own), and one left beside the application that the atlas in use
// holds byte for byte (read-only media, whose delivery cannot go). A note holds only while all
// its verdict rests on is unchanged: it keeps every entry below the items it speaks of, with its
// identity and both times, as a walk finds them without reading a file.
namespace DeliveryNotes {
// The notes' names in the support folder.
inline const QString kRefused = QStringLiteral(".divevazud-refused");
inline const QString kHeld = QStringLiteral(".divevazud-held");

// What the items at paths are now, every entry below them included, as a walk that reads no
// file finds them (an entry no walk gets through, where it stops); empty when one cannot be
// walked.
QByteArray stateOf(const QStringList& paths);

// Why the delivery whose items are now as state says was refused at an earlier start, a
// clause; empty when it was not.
QString refusedEarlier(const QString& folder, const QByteArray& state);
// Notes that the delivery of that state was refused, and why (a clause). What says why it could
// not be noted (an entry in the way of the note, kept under a visible name), a sentence; empty
// when nothing needs saying.
QString refused(const QString& folder, const QByteArray& state, const QString& why);

// What lies beside the application (the paths beside) and the atlas in use (the paths inUse)
// are now; empty when one of them cannot be walked.
QByteArray heldState(const QStringList& beside, const QStringList& inUse);
// True when an earlier start found what lies beside the application held by the atlas in use,
// both as state says they are now.
bool heldEarlier(const QString& folder, const QByteArray& state);
// Notes that they are, as state says; a sentence as refused() gives one.
QString held(const QString& folder, const QByteArray& state);

// Forgets both, once a delivery is taken in: each goes only as a note of this viewer's.
void forget(const QString& folder);
}  // namespace DeliveryNotes
