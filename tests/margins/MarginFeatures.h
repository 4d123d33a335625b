#pragma once

#include <gtest/gtest.h>

#include <QLabel>
#include <QSet>

#include "labels/LabelPlacement.h"

// Checks what a user sees of a build: each routed dot has exactly one name, no dot without a
// route has one, the names of a margin do not overlap, every leader line runs from beside its
// name, unbroken, to its dot, and the segments are all that are drawn.
inline void expectSoundNames(LabelPlacement& names, const QRect& pane) {
  QHash<qint64, QPoint> routed;
  QSet<qint64> unrouted;
  for (const gDot& g : names.tGr.my_gDot) {
    if (g.directionWent != 0)
      routed.insert(g.dotID, QPoint(int(g.x + pane.left()), int(g.y + pane.top())));
    else
      unrouted.insert(g.dotID);
  }
  QHash<qint64, int> nameCount;
  int segment = 0;
  for (int side = 1; side <= 2; ++side) {
    const SlotWorld& column = side == 1 ? names.leftSlotWorld : names.rightSlotWorld;
    MarginLabelSet& set = side == 1 ? names.stLabLeft() : names.stLabRight();
    const Str1Int7Array& t = column.as1i7TxtNowHomeNxNyDxDyID;
    ASSERT_EQ(column.numSlot, t.uBound() + 1);
    ASSERT_EQ(set.count(), std::max<qint64>(1, column.numSlot));
    EXPECT_EQ(!set.member(0)->isHidden(), column.numSlot > 0);
    QList<QRect> boxes;
    for (qint64 r = 0; r <= t.uBound(); ++r) {
      QLabel* label = set.member(int(r));
      ASSERT_TRUE(label);
      EXPECT_TRUE(label->isVisible());
      EXPECT_EQ(label->text(), t.get1(r));
      EXPECT_EQ(label->y(), t.get2(r));
      // Beside the pane, 30 pixels off it.
      if (side == 1)
        EXPECT_EQ(label->geometry().right() + 1, pane.left() - 30);
      else
        EXPECT_EQ(label->x(), pane.left() + pane.width() + 30);
      for (const QRect& b : boxes) EXPECT_FALSE(b.intersects(label->geometry())) << r;
      boxes.append(label->geometry());
      const qint64 id = t.get8(r);
      ++nameCount[id];
      EXPECT_FALSE(unrouted.contains(id));

      // The line: from 3 pixels beside the name at its line height, unbroken, to the dot.
      const QPointF start(side == 1 ? pane.left() - 27 : pane.left() + pane.width() + 27,
                          label->y() + 8);
      const int pieces = (t.get4(r) < 0 ? 1 : 2) + (t.get2(r) != t.get3(r) ? 1 : 0);
      QPointF at = start;
      for (int k = 0; k < pieces; ++k, ++segment) {
        const LeaderSegment* s = names.lnLabel().lnLabel(segment);
        ASSERT_TRUE(s);
        EXPECT_TRUE(s->visible);
        EXPECT_EQ(s->line.p1(), at) << "row " << r << " piece " << k;
        EXPECT_EQ(s->colour, names.lnLabel().lnLabel(segment - k)->colour);
        at = s->line.p2();
      }
      EXPECT_EQ(at, QPointF(routed.value(id))) << "row " << r;
    }
  }
  for (auto it = routed.cbegin(); it != routed.cend(); ++it)
    EXPECT_EQ(nameCount.value(it.key()), 1) << "dot " << it.key();
  EXPECT_EQ(names.lnLabel().count(), std::max(segment, 1));
  EXPECT_EQ(names.lastLineSegmentIndex, std::max(segment - 1, 0));
}
