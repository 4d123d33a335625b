#pragma once

#include <QRect>

#include "labels/Grid.h"
#include "labels/SlotWorld.h"

namespace LabelTest {

// A grid laid over a pane of the given size at the window's top-left corner.
inline Grid gridOf(int width, int height) {
  Grid g;
  g.makeGrid(QRect(0, 0, width, height));
  return g;
}

// Adds a grid dot by hand (no footprint, no shadows); returns its indexPlus10.
inline qint64 addDot(Grid& grid, qint64 x, qint64 y) {
  gDot d;
  d.x = x;
  d.y = y;
  d.indexPlus10 = 10 + static_cast<qint64>(grid.my_gDot.size());
  d.startCol = Grid::whichCol(x);
  d.endCol = Grid::whichCol(x);
  grid.my_gDot.push_back(d);
  return d.indexPlus10;
}

inline gDot& dot(Grid& grid, qint64 indexPlus10) {
  return grid.my_gDot[static_cast<size_t>(indexPlus10 - 10)];
}

// Marks every leg of a side as not free.
inline void noLegs(gDot& d, qint64 side) {
  for (int leg = 0; leg < 8; ++leg) {
    d.legColOf(side, static_cast<Leg>(leg)) = -1;
    d.legRowOf(side, static_cast<Leg>(leg)) = -1;
  }
}

// A column whose Home values are the given window y values (canvasTop 8 cancels the line
// offset) and whose Now values are set as given; limits as given; no clumps yet.
inline SlotWorld columnOf(const QList<qint64>& homes, const QList<qint64>& nows, qint64 upLimit,
                          qint64 dnLimit) {
  SlotWorld s(1, 0, 8, 1000, 500, 0, 0);
  for (int i = 0; i < homes.size(); ++i) s.AppendSlot("n", homes[i], -10, -10, 0, 0, i);
  for (int i = 0; i < nows.size(); ++i) s.as1i7TxtNowHomeNxNyDxDyID.set2(i, nows[i]);
  s.numSlot = homes.size();
  s.upLimit = upLimit;
  s.dnLimit = dnLimit;
  return s;
}

inline Clump clump(qint64 top, qint64 indexTop, qint64 indexBot, qint64 higher, qint64 lower,
                   qint64 slotHeight = 13) {
  Clump c;
  c.numMember = indexBot - indexTop + 1;
  c.edgeTop = top;
  c.indexTopSlot = indexTop;
  c.indexBotSlot = indexBot;
  c.edgeBottom = top + c.numMember * slotHeight;
  c.clumpHigherIndex = higher;
  c.clumpLowerIndex = lower;
  return c;
}

inline QList<qint64> nows(const SlotWorld& s) {
  QList<qint64> out;
  for (qint64 r = 0; r <= s.as1i7TxtNowHomeNxNyDxDyID.uBound(); ++r)
    out.append(s.as1i7TxtNowHomeNxNyDxDyID.get2(r));
  return out;
}

}  // namespace LabelTest
