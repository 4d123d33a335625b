#pragma once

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

// True when an earlier start found what lies beside the application (the paths beside) held by
// the atlas in use (the paths inUse), everything below each item beside with the identity and both
// times it has now, and each item in use with its own.
bool heldEarlier(const QString& folder, const QStringList& beside, const QStringList& inUse);
// Notes that it is.
void held(const QString& folder, const QStringList& beside, const QStringList& inUse);

// Forgets both, once a delivery is taken in.
void forget(const QString& folder);
}  // namespace DeliveryNotes
