#pragma once

#include <QString>

class Str1Int1Array;

// The rule by which a recent-object list takes an object a dot was just made of.
namespace RecentObjects {
// The cap index of each create button: "Create Dot" keeps rows 0 to 11, "Dot on Spot" 0 to 9.
inline constexpr qint64 kCapCreateDot = 11;
inline constexpr qint64 kCapDotOnSpot = 9;

// An object already listed keeps its row and place. A new one goes last; when the list's last
// index equals the cap, row 1 gives way first, so row 0 keeps the first object ever listed.
void record(Str1Int1Array& list, const QString& name, qint64 recordID, qint64 capIndex);
}  // namespace RecentObjects
