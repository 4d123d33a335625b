#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// What start-up notes in the support folder about a delivery beside the application, so that it
// reads no delivery again for a verdict it has reached already: one that could not be copied in
// whole as it is (a copy made at each start would read it all again, and keep once more what of
// it could not be proven its own), and one left beside the application that the atlas in use
// holds byte for byte (read-only media, whose delivery cannot go). Each note holds the identities
// of the items it speaks of; a delivery made anew, or changed, is another one.
namespace DeliveryNotes {
// The notes' names in the support folder.
inline const QString kRefused = QStringLiteral(".divevazud-refused");
inline const QString kHeld = QStringLiteral(".divevazud-held");

// Why the items (the paths of one delivery's items) were refused at an earlier start, as they
// are now (the device, inode and both times of each), a clause; empty when they were not.
QString refusedEarlier(const QString& folder, const QStringList& items);
// Notes that the items were refused, and why (a clause); nothing when it cannot be written.
void refused(const QString& folder, const QStringList& items, const QString& why);

// What lies beside the application (the paths beside) and the atlas in use (the paths inUse) are
// now: everything below each item beside with its identity and both times, and each item in use
// with its own (a picture the user changes in the atlas in use is no reason to take the delivery
// in again over it); empty when one cannot be looked at.
QByteArray heldState(const QStringList& beside, const QStringList& inUse);
// True when an earlier start found what lies beside the application held by the atlas in use,
// both as state says they are now.
bool heldEarlier(const QString& folder, const QByteArray& state);
// Notes that they are, as state says.
void held(const QString& folder, const QByteArray& state);

// Forgets both, once a delivery is taken in.
void forget(const QString& folder);
}  // namespace DeliveryNotes
