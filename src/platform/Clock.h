#pragma once

#include <QDateTime>
#include <functional>

// The current local date and time with nanoseconds; tests fix it.
struct ClockReading {
  QDateTime local;        // whole milliseconds; use nanosecond for the finer part
  qint64 nanosecond = 0;  // nanoseconds within the second, 0 to 999,999,999
};

namespace Clock {
ClockReading now();
// Fixes the clock (an empty function restores the system clock).
void setSource(std::function<ClockReading()> source);
// A reading at a given local time.
ClockReading at(int year, int month, int day, int hour, int minute, int second, qint64 nanosecond);
}  // namespace Clock
