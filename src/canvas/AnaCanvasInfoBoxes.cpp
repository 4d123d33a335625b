// The editing mode's information boxes: what is stored with the shown picture and what the
// pane shows now, as plain text in message boxes.
#include <cmath>

#include "canvas/AnaCanvas.h"
#include "canvas/DotDataFile.h"
#include "common/ErrorHandling.h"
#include "common/RuntimeException.h"
#include "database/SpecificMethods.h"
#include "platform/UiServices.h"

namespace {
const QString kSep = QStringLiteral("  ");
const QString kDotHeader = QStringLiteral("Dot#  center  diaDot  idDot  recID  relX  relY  table");

// The number mask ".00": rounded to two decimals (halves away from zero), no digit before the
// point while the whole part is 0.
QString maskTwoDecimals(double value) {
  // Infinities and NaN go out as Qt writes them; the integer cast below is undefined for such
  // values.
  if (!std::isfinite(value)) return QString::number(value);
  // Rounding the magnitude to whole hundredths first lets a carry reach the whole part: 0.999
  // gives 100 hundredths and prints "1.00", while 0.256 gives 26 and prints ".26".
  const double hundredths = std::round(std::abs(value) * 100.0);
  const double whole = std::floor(hundredths / 100.0);
  const int cents = static_cast<int>(hundredths - whole * 100.0);
  // The sign depends on the rounded value, so -0.004 prints ".00" and not "-.00".
  QString text = value < 0 && hundredths > 0 ? QStringLiteral("-") : QString();
  if (whole > 0) text += QString::number(whole, 'f', 0);
  return text + QLatin1Char('.') + QStringLiteral("%1").arg(cents, 2, 10, QLatin1Char('0'));
}

// The columns stand in the order named by kDotHeader, so a column added or moved here must change
// there too.
QString dotRow(int index, const Dot& d) {
  return QString::number(index) + kSep + QString::number(d.center) + kSep +
         QString::number(d.diaDot) + kSep + QString::number(d.idDot) + kSep +
         QString::number(d.recordID) + kSep + maskTwoDecimals(d.relativeX) + kSep +
         maskTwoDecimals(d.relativeY) + kSep + QString::number(d.table) + EOL;
}

QString dotsText(const QString& heading, const QList<DotPtr>& dots) {
  QString text = heading + EOL + kDotHeader + EOL;
  for (int k = 0; k < dots.size(); ++k) {
    // One null entry gives up the whole listing, because the exception leaves before any text is
    // returned.
    if (!dots.at(k)) throw NilObjectException(QStringLiteral("A dot is missing."));
    text += dotRow(k, *dots.at(k));
  }
  return text;
}

void showBox(const QString& text) { UiServices::instance().messageBox(text); }
}  // namespace

// The reference points into a record owned through aPictInfo, so it holds only while that record
// lives. The check also covers index -1, which stands for an empty series.
const PictInfo& AnaCanvas::currentRecord() const {
  if (indexPictInfo < 0 || indexPictInfo >= aPictInfo.size() || !aPictInfo.at(indexPictInfo))
    throw OutOfBoundsException(QStringLiteral("No picture %1 in the series.").arg(indexPictInfo));
  return *aPictInfo.at(indexPictInfo);
}

void AnaCanvas::dotInformationMessageBox() {
  // Called for its check alone: it throws before the index is used below. Nothing is caught here,
  // so the caller gets the exception, unlike with the caption and label boxes.
  currentRecord();
  // Held: the record stays whole while the first box waits for the user.
  const PictInfoPtr record = aPictInfo.at(indexPictInfo);
  showBox(dotsText(QStringLiteral("STORED WITH THIS PICTURE"), record->aDotPI));
  // This text is put together after the first box returns, so it lists aDot as it is at that
  // moment.
  showBox(dotsText(QStringLiteral("DISPLAYING CURRENTLY"), aDot));
}

void AnaCanvas::captionInformationMessageBox() {
  try {
    // The plain reference is enough here because the text is complete before the box opens, and
    // the record is not touched afterwards.
    const PictInfo& p = currentRecord();
    showBox(QStringLiteral("STORED WITH THIS PICTURE") + EOL + QStringLiteral("Caption:") + EOL +
            p.pictCaption + EOL + QStringLiteral("Head1: ") + p.pictHead1 + EOL +
            QStringLiteral("Head2: ") + p.pictHead2);
  } catch (const RuntimeException&) {
    showBox(QStringLiteral("Exception: AnaCanvas captionInformationMessageBox"));
  }
}

void AnaCanvas::dtxtInformationMessageBox() {
  try {
    const PictInfo& p = currentRecord();
    QString text = QStringLiteral("STORED WITH THIS PICTURE") + EOL +
                   QStringLiteral("Dtxt#  width  height  content  color  relX  relY  ") + EOL;
    for (int k = 0; k < p.aDtxtPI.size(); ++k) {
      const DtxtPtr& t = p.aDtxtPI.at(k);
      // The box opens only after the loop, so a null label replaces the whole table with the
      // exception message.
      if (!t) throw NilObjectException(QStringLiteral("A stored label is missing."));
      text += QString::number(k) + kSep + QString::number(t->sizeWidth) + kSep +
              QString::number(t->sizeHeight) + kSep + t->txtContent + kSep +
              DotDataFile::formatColor(t->txtColor) + kSep + maskTwoDecimals(t->relativeX) + kSep +
              maskTwoDecimals(t->relativeY) + EOL;
    }
    showBox(text);
  } catch (const RuntimeException&) {
    showBox(QStringLiteral("Exception: AnaCanvas dtxtInformationMessageBox"));
  }
}

QColor AnaCanvas::rcTable_ac(int table) const { return SpecificMethods::rcTypeNum2Color(table); }
