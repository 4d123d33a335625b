#pragma once

#include <QString>
#include <QStringList>

// A delivery that could not be copied in whole, as it is, is remembered in the support folder by
// the identities of its items (device, inode and both times of each, and its path), so that later
// starts do not copy it again: a copy made at each start would read it all again, and keep once
// more what of its copy could not be proven its own. A delivery made anew, or changed at its top,
// is another one and is tried.
namespace RefusedDelivery {
// The memory's name in the support folder.
inline const QString kName = QStringLiteral(".divevazud-refused");

// Why the items (the paths of one delivery's items) were refused at an earlier start, as they
// are now, a clause; empty when they were not.
QString earlier(const QString& folder, const QStringList& items);
// Remembers that the items were refused, and why (a clause); nothing when it cannot be written.
void remember(const QString& folder, const QStringList& items, const QString& why);
// Forgets what was refused.
void forget(const QString& folder);
}  // namespace RefusedDelivery
