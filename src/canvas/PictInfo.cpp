/*
 * Fills a picture record's dot and label lists, either with a run of placeholders or one entry at
 * a time from given values. The lists hold shared pointers, and both Redims give each index its
 * own new object, so changing one entry leaves the others alone. The dot methods let exceptions
 * through, while the label methods catch RuntimeException and show a message box.
 */
#include "canvas/PictInfo.h"

#include "common/RuntimeException.h"
#include "platform/UiServices.h"

// The two -1 values take the places of category number and record id.
DotPtr PictInfo::placeholderDot() { return std::make_shared<Dot>(0, 0.0, 0.0, 0, 0, -1, -1); }

DtxtPtr PictInfo::placeholderDtxt() {
  return std::make_shared<Dtxt>(0, 0, QStringLiteral("System"), QColor(Qt::black), QString(), 0.0,
                                0.0, 0, 0);
}

void PictInfo::myDotPI_Redim(int lastIndex) {
  // Resizing keeps old entries and adds null pointers, so the loop below replaces them all. A
  // lastIndex under -1 also empties the list.
  aDotPI.resize(std::max(0, lastIndex + 1));
  for (int i = 0; i < aDotPI.size(); ++i) aDotPI[i] = placeholderDot();
}

void PictInfo::appendDotWithThesePropertiesTo_aDotPI(int diameter, double relX, double relY,
                                                     int pictureWidth, int pictureHeight,
                                                     int categoryNumber, qint64 recordId) {
  aDotPI.append(std::make_shared<Dot>(diameter, relX, relY, pictureWidth, pictureHeight,
                                      categoryNumber, recordId));
}

void PictInfo::myDtxtPI_Redim(int lastIndex) {
  try {
    aDtxtPI.resize(std::max(0, lastIndex + 1));
    for (int i = 0; i < aDtxtPI.size(); ++i) aDtxtPI[i] = placeholderDtxt();
  } catch (const RuntimeException&) {
    UiServices::instance().messageBox("Exception: PictInfo myDtxtPI_Redim");
  }
}

void PictInfo::appendDtxtWithThesePropertiesTo_aDtxtPI(int boxWidth, int boxHeight,
                                                       const QString& fontName,
                                                       const QColor& textColor, const QString& text,
                                                       double relX, double relY, int pictureWidth,
                                                       int pictureHeight) {
  try {
    // The label is built before the list grows, so a throwing constructor leaves the list
    // unchanged.
    aDtxtPI.append(std::make_shared<Dtxt>(boxWidth, boxHeight, fontName, textColor, text, relX,
                                          relY, pictureWidth, pictureHeight));
  } catch (const RuntimeException&) {
    UiServices::instance().messageBox(
        "Exception: PictInfo appendDtxtWithThesePropertiesTo_aDtxtPI");
  }
}
