#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <memory>

#include "canvas/Dot.h"
#include "canvas/Dtxt.h"

// The record of one picture of the open series: its file, caption, headings and the dots and
// labels stored with it. Plain data; lists are numbered from 0 (last index = size − 1).
class PictInfo {
 public:
  // Display name of the picture's image file.
  QString pictName;
  // Position of that file in its folder's listing.
  int pictItemNum = 0;
  // The file's path when the series was ordered; the picture is reopened by it.
  QString pictPath;
  // The stored dots, in drawing order (the last drawn on top). Their pictures may be shared
  // with the pane's shown dots.
  QList<DotPtr> aDotPI;
  QString pictCaption;
  QString pictHead1;
  QString pictHead2;
  // The stored text labels.
  QList<DtxtPtr> aDtxtPI;

  PictInfo() = default;
  virtual ~PictInfo() = default;

  // aDotPI becomes lastIndex + 1 fresh placeholder dots (−1 empties it). Failures pass on.
  virtual void myDotPI_Redim(int lastIndex);
  // Adds a dot made from these values, as the Dot constructor takes them. Failures pass on.
  virtual void appendDotWithThesePropertiesTo_aDotPI(int diameter, double relX, double relY,
                                                     int pictureWidth, int pictureHeight,
                                                     int categoryNumber, qint64 recordId);
  // aDtxtPI becomes lastIndex + 1 fresh placeholder labels. Reports its failures in a box.
  virtual void myDtxtPI_Redim(int lastIndex);
  // Adds a label made from these values, as the Dtxt constructor takes them.
  virtual void appendDtxtWithThesePropertiesTo_aDtxtPI(int boxWidth, int boxHeight,
                                                       const QString& fontName,
                                                       const QColor& textColor, const QString& text,
                                                       double relX, double relY, int pictureWidth,
                                                       int pictureHeight);

  // The placeholders that the Redims and the pane fill by copying.
  static DotPtr placeholderDot();
  static DtxtPtr placeholderDtxt();
};

using PictInfoPtr = std::shared_ptr<PictInfo>;
