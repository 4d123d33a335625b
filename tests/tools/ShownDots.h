#pragma once

#include <QLineF>
#include <QList>
#include <QRect>
#include <cmath>

#include "canvas/AnaCanvas.h"
#include "canvas/DotDataFile.h"
#include "canvas/PaneGeometry.h"
#include "canvas/PictInfo.h"
#include "canvas/PictureCache.h"
#include "labels/LabelBuild.h"

// A picture's dots as the viewer shows them on the pane of a room, in pane pixels: each dot's box
// as the pane reads the dot from the file and draws it (code 1, as a series opens), and, where the
// room has the margin names on, the leader lines the window's label build routes and draws to
// them.
struct ShownDots {
  QList<QRect> boxes;
  QList<QLineF> lines;
};

inline ShownDots shownDots(const QList<DotDataFile::DotRecord>& dots,
                           const PictureLoader::Shown& shown, const PaneGeometry::Room& room) {
  ShownDots out;
  const QRect pane(shown.fit.left, shown.fit.top, shown.fit.width, shown.fit.height);
  PictInfo read;
  QList<LabelDot> routed;
  for (const DotDataFile::DotRecord& d : dots) {
    read.appendDotWithThesePropertiesTo_aDotPI(d.diaDot, d.relativeX, d.relativeY, pane.width(),
                                               pane.height(), d.table, d.recordID);
    Dot& dot = *read.aDotPI.last();
    const QPoint at =
        PaneGeometry::toPane(1, d.relativeX, d.relativeY, pane.width(), pane.height());
    dot.x = at.x();
    dot.y = at.y();
    out.boxes << AnaCanvas::boxOf(dot);
    routed << LabelDot{dot.x, dot.y, dot.calcScaleDotDia(shown.fit.percent), d.recordID, d.idDot};
  }
  if (room.labelStatus != 3 || routed.isEmpty()) return out;
  const LabelBuildResult built =
      LabelBuild::run(routed, pane, QSize(room.windowWidth, room.windowHeight));
  for (const SlotWorld* column : {&built.left, &built.right})
    for (qint64 row = 0; row <= column->as1i7TxtNowHomeNxNyDxDyID.uBound(); ++row)
      for (const QLineF& line : LabelBuild::leaderLine(*column, row))
        out.lines << line.translated(-pane.topLeft());
  return out;
}

// True when a pixel the line passes over lies in the box.
inline bool crosses(const QLineF& line, const QRect& box) {
  const int steps = int(std::ceil(line.length() * 4)) + 1;
  for (int k = 0; k <= steps; ++k)
    if (box.contains(line.pointAt(double(k) / steps).toPoint())) return true;
  return false;
}
