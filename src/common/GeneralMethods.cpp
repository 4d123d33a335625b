/*
 * Offers small stand-alone helpers for parity, rounding, text, XML, colours, date counts, waiting
 * and text measuring. Both date counts divide the seconds from one wall-clock helper, and both
 * bold measures share one scratch picture, the only state kept between calls. Where a helper
 * catches a failure, it hands it to ErrorHandling; those that return a value then give 0 or black,
 * which a caller cannot tell from a genuine 0 or black. xml_InnerText2 has no catch, so its
 * exception reaches the caller.
 */
#include "common/GeneralMethods.h"

#include <QDomNode>
#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QImage>
#include <QThread>
#include <cmath>

#include "common/ErrorHandling.h"
#include "platform/Clock.h"
#include "platform/Fonts.h"
#include "platform/UiServices.h"

namespace {
// Measuring happens against one scratch picture, so widths match the pictures labels are
// drawn into.
QImage* drawStringPicture = nullptr;

// The picture is made on the first measurement and kept for later ones; the metrics follow its
// resolution rather than a screen's.
QFontMetricsF boldMetrics(const QString& fontName, qint64 size) {
  if (!drawStringPicture) {
    drawStringPicture = new QImage(1000, 30, QImage::Format_ARGB32_Premultiplied);
    drawStringPicture->fill(Qt::transparent);
  }
  return QFontMetricsF(Fonts::named(fontName, int(size), true), drawStringPicture);
}

// Whole seconds from local midnight starting 1 January of the year to now, both taken as
// wall-clock times under the offset in force now.
qint64 wallSecondsSince(int year) {
  const QDateTime now = Clock::now().local;
  // Labelling both wall-clock readings as UTC makes each day count 86400 seconds, so a
  // daylight-saving change between them adds or drops no hour.
  const QDateTime wallNow(now.date(), now.time(), Qt::UTC);
  const QDateTime start(QDate(year, 1, 1), QTime(0, 0), Qt::UTC);
  return start.secsTo(wallNow);
}

bool isHexDigit(QChar c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
}  // namespace

// A negative odd number leaves -1, not 1, so the test compares with 0.
bool GeneralMethods::rfEven(qint64 n) { return n % 2 == 0; }

qint64 GeneralMethods::riIfEvenAddOne(qint64 n) { return n % 2 == 0 ? n + 1 : n; }

qint64 GeneralMethods::riHypotenuse(qint64 a, qint64 b) {
  // For 1 and 1 the root 1.414 gives 1; for 2 and 2 the root 2.828 gives 3.
  return qint64(std::llround(std::sqrt(double(a * a + b * b))));
}

qint64 GeneralMethods::rj1True_0False(bool value) { return value ? 1 : 0; }

QString GeneralMethods::rsAmpersandProblem(const QString& text) {
  QString s = text;
  // In Qt labels and buttons a single "&" marks a shortcut letter and "&&" shows one "&". Apply
  // this once per text: a second pass turns "&&" into "&&&&".
  return s.replace("&", "&&");
}

bool GeneralMethods::rf_FolderItemIsPicture(const FolderItem& item) {
  if (!item.exists()) return false;
  return item.typeName().left(5).toLower() == "image";
}

QString GeneralMethods::xml_InnerText2(const QDomNode& node) {
  if (node.isNull()) throw NilObjectException("The XML node is nil");
  // Only the first child counts: an element whose text follows a child element gives an empty
  // string, as does one with no children.
  const QDomNode first = node.firstChild();
  return first.isText() ? first.nodeValue() : QString();
}

QColor GeneralMethods::rcColorFromString(const QString& text) {
  try {
    QString six;
    if (text.size() == 6) {
      six = text;
    } else if (text.size() == 8) {
      // The first two of eight digits are dropped: "80FF8000" is read as "FF8000", giving red 255,
      // green 128, blue 0.
      six = text.right(6);
    } else {
      UiServices::instance().messageBox("rcColorFromString passed an incorrect parameter");
      return QColor(Qt::black);
    }
    // toUInt is called without a success flag and gives 0 for text it cannot read, so without this
    // check a bad digit would pass for black unreported.
    for (const QChar c : six)
      if (!isHexDigit(c)) throw TypeMismatchException("Not a hexadecimal colour: " + six);
    const uint rgb = six.toUInt(nullptr, 16);
    return QColor(int((rgb >> 16) & 0xff), int((rgb >> 8) & 0xff), int(rgb & 0xff));
  } catch (RuntimeException&) {
    ErrorHandling::ShortCatch(ErrorHandling::ShortLine("GeneralMethods", "rcColorFromString"),
                              false);
    return QColor(Qt::black);
  }
}

qint64 GeneralMethods::rjMinutesSince2000() {
  try {
    return wallSecondsSince(2000) / 60;
  } catch (RuntimeException&) {
    ErrorHandling::StarCatchSecond("GeneralMethods", "rjMinutesSince2000");
    return 0;
  }
}

qint64 GeneralMethods::riDaysSince2010() {
  try {
    // The count steps at local midnight: 23:59:59 on 1 January 2010 is 86399 seconds and gives 0,
    // one second later gives 1.
    return wallSecondsSince(2010) / 86400;
  } catch (RuntimeException&) {
    ErrorHandling::StarCatch("GeneralMethods", "riDaysSince2010");
    return 0;
  }
}

void GeneralMethods::cloneArrayInteger(const QList<qint64>* source, QList<qint64>* target) {
  try {
    // Throwing inside the try sends a null list to the catch below, so the caller sees no
    // exception and the target stays as it was.
    if (!source || !target) throw NilObjectException("The array is nil");
    // The target must have its final length before the loop writes by index; a longer target loses
    // its extra elements here.
    target->resize(source->size());
    for (qsizetype i = 0; i < source->size(); ++i) (*target)[i] = source->at(i);
  } catch (RuntimeException&) {
    ErrorHandling::StarCatch("GeneralMethods", "cloneArrayInteger");
  }
}

void GeneralMethods::SleepCurrentThread(int milliseconds) {
  // A negative value cast to unsigned long would become an enormous wait, so zero and below return
  // at once.
  if (milliseconds > 0) QThread::msleep(static_cast<unsigned long>(milliseconds));
}

void GeneralMethods::Pause(qint64 seconds) {
  try {
    QElapsedTimer clock;
    clock.start();
    // For 3 seconds the goal is 180 sixtieths and each nap 300 milliseconds, so about ten naps
    // reach it. With zero or negative seconds the goal is not above the elapsed ticks and the loop
    // never sleeps.
    const double goal = double(seconds) * 60.0;  // in sixtieths of a second
    const qint64 nap = seconds * 100;            // milliseconds
    auto ticks = [&] { return clock.elapsed() * 60 / 1000; };
    while (goal > double(std::llabs(ticks()))) SleepCurrentThread(int(nap));
  } catch (RuntimeException& e) {
    ErrorHandling::ReportCatch(e, Location::module("GeneralMethods", "Pause"));
  }
}

double GeneralMethods::rdWidthDrawStringBold(const QString& fontName, qint64 size,
                                             const QString& text) {
  try {
    return boldMetrics(fontName, size).horizontalAdvance(text);
  } catch (RuntimeException&) {
    ErrorHandling::ShortCatch(ErrorHandling::ShortLine("GeneralMethods", "rdWidthDrawStringBold"),
                              false);
    return 0;
  }
}

qint64 GeneralMethods::riHeightDrawStringBold(const QString& fontName, qint64 size) {
  try {
    // The cast cuts rather than rounds: a height of 17.8 gives 17.
    return qint64(boldMetrics(fontName, size).height());
  } catch (RuntimeException&) {
    ErrorHandling::ShortCatch(ErrorHandling::ShortLine("GeneralMethods", "riHeightDrawStringBold"),
                              false);
    return 0;
  }
}
