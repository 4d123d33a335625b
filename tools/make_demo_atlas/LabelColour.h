#pragma once

#include <QColor>
#include <QList>
#include <QRect>
#include <QSize>
#include <QString>

#include "canvas/DotDataFile.h"
#include "canvas/PaneGeometry.h"

// Where a label of the demo atlas lies on its picture and in which colour, chosen on the picture
// as the viewer shows it, with the box the viewer draws, so that the label stands out there:
// light on dark ground, dark on light, along its whole length.
namespace DemoAtlas {

// The main window's size as designed: the room its picture pane is fitted into.
inline constexpr QSize kDesignWindow(800, 650);

// The rooms a label must read well in: the main window at its design size with the margin names
// off and on, and a window that shows the picture at its own size.
QList<PaneGeometry::Room> labelRooms(QSize picture);

struct LabelPlace {
  double relativeX = 0;
  double relativeY = 0;
  QColor colour;
  bool clear = false;  // whole, clear of texts, dots and lines, standing out in every room
};

// A place and colour for a label (its box, font and text as written) on the picture in the file:
// the first of the places tried, nearest the top and the middle first, where in every room the
// box the viewer draws lies whole on the picture, clear of the texts drawn into it (rectangles
// in the picture's pixels), of the picture's dots (as written in its file) and, where the margin
// names are on, of the leader lines the viewer's label build routes to them, and the colour has a
// contrast of 4.5 or more on every strip of the box 3 pixels wide, each strip's ground the mean of
// the shown pixels under it; else the place where it stands out most, among those where it lies
// whole and clear when there are any (then place->clear is false). The colour is the accent's light
// or dark shade where that is enough, else white or black. The same picture always gives the same
// place and colour. False with the reason when the picture cannot be read.
bool placeLabel(const QString& picturePath, const DotDataFile::DtxtRecord& label,
                const QList<QRect>& texts, const QList<DotDataFile::DotRecord>& dots, bool accent,
                LabelPlace* place, QString* error);

}  // namespace DemoAtlas
