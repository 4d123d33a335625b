#pragma once

#include <QString>

// Stamps of the current local date and time, used in file names and trace lines.
namespace RtrnDateString {
// One of thirteen numbered stamp styles (any other number gives YYMMDD_hhmmss).
QString rsAlphaDateTime(int style);
// The time of day: styles 2, 3, 4, 10, 11, 12 (any other number gives hhmmss).
QString rsAlphaTime(int style);

// Restarts the style-7 letter pair at Aa (a new run starts there too).
void resetLetterPair();
}  // namespace RtrnDateString

namespace StampFields {
// At least `digits` digits with leading zeros (the number masks "0#", "00#", ...).
QString pad(qint64 value, int digits);
// The millisecond of the day in six base-36 digits, lower-case letters.
QString base36Day(qint64 millisecondOfDay);
// Advances a letter pair (codes 65..90 and 97..122, 0 before first use) and returns it.
QString nextLetterPair(int& upper, int& lower);
}  // namespace StampFields
