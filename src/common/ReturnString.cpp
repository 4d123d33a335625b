/*
 * Builds date and time stamps from the local clock, cut to whole seconds, with padding and letter
 * pairs supplied by StampFields. Each stamp takes a single clock reading, so its date and time
 * parts cannot straddle a midnight. The stamp functions catch every exception, report it and
 * return an empty string. The only state is the style-7 letter pair, which moves on with each such
 * stamp.
 */
#include "common/ReturnString.h"

#include "common/ErrorHandling.h"
#include "common/RtrnDateString.h"
#include "common/RtrnString.h"
#include "platform/Clock.h"

namespace {
// Zero means not yet used. This pair is separate from the one in RtrnDateString, so advancing or
// resetting either leaves the other alone.
int extraLetterAscii1 = 0;
int extraLetterAscii2 = 0;

// The older date class: local time in whole seconds.
QDateTime nowSeconds() {
  QDateTime t = Clock::now().local;
  t.setTime(QTime(t.time().hour(), t.time().minute(), t.time().second()));
  return t;
}
}  // namespace

void ReturnString::resetLetterPair() {
  extraLetterAscii1 = 0;
  extraLetterAscii2 = 0;
}

QString ReturnString::rsAlphaDateTime(int style) {
  try {
    const QDateTime now = nowSeconds();
    const QString yyyy = QString::number(now.date().year());
    const QString yy = yyyy.right(2);
    const QString mo = StampFields::pad(now.date().month(), 2);
    const QString dd = StampFields::pad(now.date().day(), 2);
    const QString hh = StampFields::pad(now.time().hour(), 2);
    const QString mi = StampFields::pad(now.time().minute(), 2);
    const QString ss = StampFields::pad(now.time().second(), 2);
    const QString ymd = yy + mo + dd;
    switch (style) {
      case 1:
        return ymd;
      case 2:
        return ymd + "_" + hh;
      case 3:
        return ymd + "_" + hh + mi;
      case 5:
        return ymd + hh + mi;
      case 6:
        return yyyy + "." + mo + "." + dd;
      case 7:
        // The letters keep stamps within one second apart: at 09:05:02 on 7 March 2024 a fresh
        // pair gives 240307_090502Aa, the next call 240307_090502Ab.
        return ymd + "_" + hh + mi + ss +
               StampFields::nextLetterPair(extraLetterAscii1, extraLetterAscii2);
      default:
        return ymd + "_" + hh + mi + ss;
    }
  } catch (...) {
    ErrorHandling::StarCatchSecond("ReturnString", "rsAlphaDateTime");
    return {};
  }
}

QString ReturnString::rsAlphaTime() {
  try {
    const QTime t = nowSeconds().time();
    return StampFields::pad(t.hour(), 2) + ":" + StampFields::pad(t.minute(), 2) + ":" +
           StampFields::pad(t.second(), 2);
  } catch (...) {
    ErrorHandling::StarCatch("ReturnString", "rsAlphaTime");
    return {};
  }
}

QString ReturnString::rsNowMoDyYr() {
  try {
    const QDate d = nowSeconds().date();
    return StampFields::pad(d.month(), 2) + "/" + StampFields::pad(d.day(), 2) + "/" +
           QString::number(d.year()).right(2);
  } catch (...) {
    ErrorHandling::StarCatch("ReturnString", "rsNowMoDyYr");
    return {};
  }
}

QString ReturnString::rsCorrectFileName(const QString& name, int maxLength) {
  // There is no catch here, unlike in RtrnString::rsCorrectFileName, so an exception from the
  // cleaning goes on to the caller.
  return RtrnString::cleanFileName(name, maxLength);
}
