/*
 * Gives the local time from the system clock, or from a replacement function while one is set.
 */
#include "platform/Clock.h"

#include <chrono>

namespace {
std::function<ClockReading()>& source() {
  static std::function<ClockReading()> s;
  return s;
}
}  // namespace

ClockReading Clock::now() {
  if (source()) return source()();
  const auto t = std::chrono::system_clock::now().time_since_epoch();
  const qint64 ns = std::chrono::duration_cast<std::chrono::nanoseconds>(t).count();
  ClockReading r;
  // Both parts come from one count: 1,234,567,890 ns gives 1234 ms here and 234,567,890 below, so
  // the 234 ms are in both fields.
  r.local = QDateTime::fromMSecsSinceEpoch(ns / 1000000, Qt::LocalTime);
  r.nanosecond = ns % 1000000000;
  return r;
}

void Clock::setSource(std::function<ClockReading()> s) { source() = std::move(s); }

ClockReading Clock::at(int year, int month, int day, int hour, int minute, int second,
                       qint64 nanosecond) {
  ClockReading r;
  // The milliseconds are taken from the nanoseconds: 250,000,000 gives 250.
  r.local = QDateTime(QDate(year, month, day),
                      QTime(hour, minute, second, int(nanosecond / 1000000)), Qt::LocalTime);
  r.nanosecond = nanosecond;
  return r;
}
