/*
 * Turns one clock reading into a set of padded text fields, from which the numbered styles are
 * then joined. Taking every field from the same reading keeps date, time and fraction consistent
 * within a stamp. The padding, base-36 and letter-pair helpers are public because ReturnString
 * builds its stamps with some of them too. Style 7 alone changes state, advancing this module's
 * letter pair; a RuntimeException is reported and gives an empty string.
 */
#include "common/RtrnDateString.h"

#include "common/ErrorHandling.h"
#include "platform/Clock.h"

namespace {
int extraLetterAscii1 = 0;
int extraLetterAscii2 = 0;

struct Fields {
  QString yyyy, yy, mo, dd, hh, mi, ss, fff, ffffff, f9, b36;
};

Fields snapshot() {
  const ClockReading now = Clock::now();
  const QDate d = now.local.date();
  const QTime t = now.local.time();
  Fields f;
  f.yyyy = QString::number(d.year());
  f.yy = f.yyyy.right(2);
  f.mo = StampFields::pad(d.month(), 2);
  f.dd = StampFields::pad(d.day(), 2);
  f.hh = StampFields::pad(t.hour(), 2);
  f.mi = StampFields::pad(t.minute(), 2);
  f.ss = StampFields::pad(t.second(), 2);
  // Fractions are cut, never rounded, so the fields keep their width and sort order.
  f.fff = StampFields::pad(now.nanosecond / 1000000, 3);
  // With 1234567 nanoseconds the three fractions read 001, 001234 and 001234567.
  f.ffffff = StampFields::pad(now.nanosecond / 1000, 6);
  f.f9 = StampFields::pad(now.nanosecond, 9);
  // The product is widened to qint64 first; the sum runs from 0 at midnight to 86399999 in the
  // day's last millisecond.
  const qint64 ms = qint64(t.hour()) * 3600000 + qint64(t.minute()) * 60000 +
                    qint64(t.second()) * 1000 + now.nanosecond / 1000000;
  f.b36 = StampFields::base36Day(ms);
  return f;
}
}  // namespace

QString StampFields::pad(qint64 value, int digits) {
  // The sign is set aside while padding, so it does not count as a digit: -5 with two digits gives
  // "-05". A number already longer than asked is kept whole.
  QString s = QString::number(value < 0 ? -value : value);
  if (s.size() < digits) s.prepend(QString(digits - s.size(), '0'));
  return value < 0 ? "-" + s : s;
}

QString StampFields::base36Day(qint64 ms) {
  static const char* digits = "0123456789abcdefghijklmnopqrstuvwxyz";
  QString out(6, '0');
  qint64 v = ms < 0 ? 0 : ms;
  // Digits are filled from the right, the remainder first. The last millisecond of the day,
  // 86399999, gives "1ffunz", so six places hold a whole day, and the leading zeros make text
  // order follow time order.
  for (int i = 5; i >= 0; --i) {
    out[i] = QChar(digits[v % 36]);
    v /= 36;
  }
  return out;
}

QString StampFields::nextLetterPair(int& upper, int& lower) {
  if (upper == 0) upper = 65;
  if (lower == 0) lower = 97;
  // The second letter is stored one step ahead, so after "Az" it holds 123 and the carry happens
  // here on the next call, giving "Ba". The carry must come before the test of the first letter:
  // after "Zz" it makes that 91, and the pair starts again at "Aa".
  if (lower > 122) {
    lower = 97;
    ++upper;
  }
  if (upper > 90) {
    upper = 65;
    lower = 97;
  }
  const QString pair = QString(QChar(upper)) + QChar(lower);
  ++lower;
  return pair;
}

void RtrnDateString::resetLetterPair() {
  extraLetterAscii1 = 0;
  extraLetterAscii2 = 0;
}

QString RtrnDateString::rsAlphaDateTime(int style) {
  try {
    const Fields f = snapshot();
    const QString ymd = f.yy + f.mo + f.dd;
    const QString hms = f.hh + f.mi + f.ss;
    switch (style) {
      case 1:
        return ymd;
      case 2:
        return ymd + "_" + f.hh;
      case 3:
        return ymd + "_" + f.hh + f.mi;
      case 5:
        return ymd + f.hh + f.mi;
      case 6:
        return f.yyyy + "." + f.mo + "." + f.dd;
      case 7:
        return ymd + "_" + hms + StampFields::nextLetterPair(extraLetterAscii1, extraLetterAscii2);
      case 8:
        return f.mo + "/" + f.dd + "/" + f.yyyy + " " + f.hh + ":" + f.mi + ":" + f.ss;
      case 9:
        return f.yyyy + f.mo + f.dd + "_" + hms;
      case 10:
        return ymd + "_" + hms + "_" + f.fff;
      case 11:
        return ymd + "_" + hms + "_" + f.ffffff;
      case 12:
        return ymd + "_" + hms + "_" + f.f9;
      case 13:
        return ymd + "_" + f.b36;
      // Style 4 has no case of its own and gets its YYMMDD_hhmmss here.
      default:
        return ymd + "_" + hms;
    }
  } catch (RuntimeException& e) {
    ErrorHandling::ReportCatch(e, Location::module("RtrnDateString", "rsAlphaDateTime"));
    return {};
  }
}

QString RtrnDateString::rsAlphaTime(int style) {
  try {
    const Fields f = snapshot();
    const QString hms = f.hh + f.mi + f.ss;
    switch (style) {
      case 2:
        return f.hh;
      case 3:
        return f.hh + f.mi;
      case 10:
        return hms + "_" + f.fff;
      case 11:
        return hms + "_" + f.ffffff;
      case 12:
        return hms + "_" + f.f9;
      // Style 4 also ends here, with plain hhmmss.
      default:
        return hms;
    }
  } catch (RuntimeException& e) {
    ErrorHandling::ReportCatch(e, Location::module("RtrnDateString", "rsAlphaTime"));
    return {};
  }
}
