/*
 * Checks the label grid, which divides the image pane into 7-pixel cells and keeps a code in each:
 * 0 free, 1 left of a dot, 2 right of one, 3 between two, 4 taken, and from 10 upward the
 * footprint of a dot. makeGrid has to run first, because it sizes the cells; makeGridDot then
 * marks a footprint, shadows its rows and adds an entry to my_gDot. assignLeftRight comes last and
 * reads those entries to give dots a label column, 1 for left and 2 for right, or 0 for none.
 */
#include <gtest/gtest.h>

#include "LabelTestSupport.h"
#include "support/TestSupport.h"

using namespace LabelTest;

TEST(Grid, MakeGridSizesCellsAndTakesTheBottomRow) {
  struct Case {
    int width, height;
    qint64 lastCol, lastRow;
  };
  // A partial cell counts as a whole one: 701 pixels need 101 cells, so the last index is 100,
  // while 700 end at 99.
  const Case cases[] = {{700, 700, 99, 99}, {700, 701, 99, 100}, {1, 1, 0, 0},
                        {7, 7, 0, 0},       {8, 14, 1, 1},       {501, 20, 71, 2}};
  for (const Case& c : cases) {
    Grid g = gridOf(c.width, c.height);
    SCOPED_TRACE(QStringLiteral("%1x%2").arg(c.width).arg(c.height).toStdString());
    EXPECT_EQ(g.lastCol, c.lastCol);
    EXPECT_EQ(g.lastRow, c.lastRow);
    EXPECT_EQ(g.nextDotIndexPlus10, 10);
    for (qint64 col = 0; col <= g.lastCol; ++col) {
      EXPECT_EQ(g.aiG(col, g.lastRow), 4);
      // In a grid of one row the row above lies outside and would read 4, not 0.
      if (g.lastRow > 0) {
        EXPECT_EQ(g.aiG(col, g.lastRow - 1), 0);
      }
    }
  }
}

TEST(Grid, MakeGridRecordsPaneGeometry) {
  Grid g;
  g.makeGrid(QRect(174, 61, 600, 500));
  // The space is the pane's top plus its height, 61 + 500; QRect::bottom() would be one less.
  EXPECT_EQ(g.labelUpDownSpace, 561);
  EXPECT_EQ(g.labelSideSpace, 174);
  EXPECT_EQ(g.cnW, 600);
}

TEST(Grid, WhichRowAndColumnTruncateTowardZero) {
  // Pixels -6 to -1 share cell 0 with 0 to 6, because the division truncates; rounding down would
  // put them in cell -1.
  const std::pair<qint64, qint64> cases[] = {{13, 1}, {14, 2}, {-6, 0}, {-7, -1}, {0, 0}, {6, 0}};
  for (const auto& [v, cell] : cases) {
    EXPECT_EQ(Grid::whichRow(v), cell) << v;
    EXPECT_EQ(Grid::whichCol(v), cell) << v;
  }
}

TEST(Grid, CellsOutsideReadAsTakenAndIgnoreWrites) {
  Grid g = gridOf(70, 70);
  // Seventy pixels give cells 0 to 9, so index 10 is the first one outside. The 1 written there
  // must not show up when the cell is read.
  g.setAiG(-1, 0, 1);
  g.setAiG(10, 0, 1);
  g.setAiG(0, 10, 1);
  EXPECT_EQ(g.aiG(-1, 0), 4);
  EXPECT_EQ(g.aiG(10, 0), 4);
  EXPECT_EQ(g.aiG(0, -1), 4);
  EXPECT_EQ(g.aiG(0, 10), 4);
  EXPECT_EQ(g.aiG(0, 0), 0);
}

TEST(Grid, DotNumberingRestartsAfterRebuild) {
  Grid g = gridOf(200, 200);
  // This dot uses up number 10, so the dots below get 10 to 12 only if the count really restarts.
  g.makeGridDot(50, 50, 5, 1, 1);
  g.clear();
  g.makeGrid(QRect(0, 0, 200, 200));
  for (int k = 0; k < 3; ++k) g.makeGridDot(20 + 30 * k, 50, 5, 100 + k, 200 + k);
  EXPECT_EQ(g.nextDotIndexPlus10, 13);
  ASSERT_EQ(g.my_gDot.size(), 3u);
  for (int k = 0; k < 3; ++k) {
    // The offset of 10 keeps dot numbers clear of the cell codes 0 to 4; subtracting it gives the
    // index in my_gDot.
    EXPECT_EQ(g.my_gDot[k].indexPlus10, 10 + k);
    EXPECT_EQ(g.my_gDot[k].recordID, 100 + k);
    EXPECT_EQ(g.my_gDot[k].dotID, 200 + k);
    EXPECT_EQ(g.my_gDot[k].dia, 5);
    EXPECT_EQ(g.my_gDot[k].leftRight, 0);
    EXPECT_EQ(g.my_gDot[k].directionWent, 0);
  }
}

TEST(Grid, SmallDotFootprintAndShadows) {
  Grid g = gridOf(200, 200);
  g.makeGridDot(50, 50, 11, 0, 0);
  const gDot& d = g.my_gDot[0];
  // The dot reaches from pixel 45 to 55, and 45 / 7 = 6 and 55 / 7 = 7. Its rows come out the
  // same, as x and y are equal.
  EXPECT_EQ(d.startCol, 6);
  EXPECT_EQ(d.endCol, 7);
  for (qint64 r : {6, 7}) {
    EXPECT_EQ(g.aiG(6, r), 10);
    EXPECT_EQ(g.aiG(7, r), 10);
    for (qint64 c = 0; c <= 5; ++c) EXPECT_EQ(g.aiG(c, r), 1);
    for (qint64 c = 8; c <= g.lastCol; ++c) EXPECT_EQ(g.aiG(c, r), 2);
  }
  EXPECT_EQ(g.aiG(3, 5), 0);
  EXPECT_EQ(g.aiG(3, 8), 0);
}

TEST(Grid, LargeDotFootprintHasItsCornersCut) {
  Grid g = gridOf(200, 200);
  g.makeGridDot(70, 70, 21, 0, 0);
  int footprint = 0;
  for (qint64 r = 0; r <= g.lastRow; ++r)
    for (qint64 c = 0; c <= g.lastCol; ++c) footprint += g.aiG(c, r) == 10;
  // Pixels 60 to 80 cover cells 8 to 11, a block of 16 less its four corners.
  EXPECT_EQ(footprint, 12);
  for (qint64 c : {9, 10}) {
    EXPECT_EQ(g.aiG(c, 8), 10);
    EXPECT_EQ(g.aiG(c, 11), 10);
  }
  for (qint64 r : {9, 10})
    for (qint64 c = 8; c <= 11; ++c) EXPECT_EQ(g.aiG(c, r), 10);
  // Centre column 9: the cut corners take the shadows.
  EXPECT_EQ(g.aiG(8, 8), 1);
  EXPECT_EQ(g.aiG(8, 11), 1);
  EXPECT_EQ(g.aiG(11, 8), 2);
  EXPECT_EQ(g.aiG(11, 11), 2);
}

TEST(Grid, TwoDotsInOneRowShadowBothSides) {
  Grid g = gridOf(200, 200);
  g.makeGridDot(20, 50, 5, 0, 0);   // A
  g.makeGridDot(100, 50, 5, 0, 0);  // B
  for (qint64 r : {6, 7}) {
    QList<qint64> row;
    for (qint64 c = 0; c <= 16; ++c) row.append(g.aiG(c, r));
    // Between the dots A's right shadow (2) and B's left shadow (1) combine to 3. B's shadow also
    // passes over A, whose cells keep their 10.
    EXPECT_EQ(row, (QList<qint64>{1, 1, 10, 10, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 11, 2, 2}));
  }
}

TEST(Grid, FootprintOverwritesTheBottomRow) {
  Grid g = gridOf(70, 70);
  g.makeGridDot(37, 66, 5, 0, 0);
  EXPECT_EQ(g.aiG(5, 9), 10);
  // A shadow, unlike a footprint, leaves the taken bottom row as it is.
  EXPECT_EQ(g.aiG(4, 9), 4);
}

TEST(Grid, FootprintsPastEveryEdgeAreClippedWithoutAMessage) {
  Grid g = gridOf(100, 70);             // lastCol 14, lastRow 9
  g.makeGridDot(2, 2, 21, 0, 0);        // past the top and left
  g.makeGridDot(98, 68, 41, 0, 0);      // past the right and bottom
  g.makeGridDot(-40, 300, 9, 0, 0);     // wholly off the pane
  g.makeGridDot(50, 30, 100000, 0, 0);  // huge
  g.makeGridDot(50, 30, -9, 0, 0);      // negative diameter: no footprint
  EXPECT_EQ(g.my_gDot.size(), 5u);
  // 13 is the fourth dot, the huge one, which overwrites the earlier footprints. The fifth has an
  // entry but marks neither corner, or 14 would stand here.
  EXPECT_EQ(g.aiG(0, 0), 13);
  EXPECT_EQ(g.aiG(14, 9), 13);
  EXPECT_TRUE(TestSupport::ui().messages.isEmpty());
  EXPECT_TRUE(TestSupport::log().isEmpty());
}

TEST(Grid, ShadowWithBadRowIsLoggedAndDrawnOnTheNearestRow) {
  Grid g = gridOf(70, 70);
  g.makeShadow(5, -3);
  EXPECT_EQ(g.aiG(4, 0), 1);
  EXPECT_EQ(g.aiG(6, 0), 2);
  // Only the cells on either side are shadowed; the dot's own column stays untouched.
  EXPECT_EQ(g.aiG(5, 0), 0);
  g.makeShadow(5, g.lastRow + 4);
  EXPECT_EQ(g.aiG(4, g.lastRow), 4);  // taken cells keep their code
  EXPECT_TRUE(TestSupport::ui().messages.isEmpty());
  EXPECT_EQ(TestSupport::log(),
            QStringList(2, "Error in makeShadow: passed inappropriate row value"));
}

TEST(Grid, SlotCapacity) {
  // A slot takes 11 pixels: 308 / 11 + 1 = 29 and 319 / 11 + 1 = 30, where the cap holds. An empty
  // height still has one slot.
  const std::pair<int, qint64> cases[] = {{200, 19}, {308, 29}, {319, 30}, {700, 30}, {0, 1}};
  for (const auto& [space, slots] : cases) {
    Grid g;
    g.makeGrid(QRect(0, 0, 100, space));
    EXPECT_EQ(g.calcTotNumRtSlots(), slots) << space;
    EXPECT_EQ(g.calcTotNumLtSlots(), slots) << space;
  }
}

// --- column assignment ---

namespace {
// Returns the side of each dot in the order of xs, not sorted by position. The height matters only
// for the number of slots.
QList<qint64> assign(const QList<qint64>& xs, int paneWidth, int paneHeightForSlots) {
  Grid g;
  g.makeGrid(QRect(0, 0, paneWidth, paneHeightForSlots));
  for (qint64 x : xs) g.makeGridDot(x, 0, 3, 0, 0);
  g.assignLeftRight();
  QList<qint64> sides;
  for (const gDot& d : g.my_gDot) sides.append(d.leftRight);
  return sides;
}
}  // namespace

TEST(Grid, AssignLeftRight) {
  // A pane 12 pixels high gives 2 slots per column (12 \ 11 + 1).
  struct Case {
    QList<qint64> xs;
    int width;
    int height;
    QList<qint64> sides;
  };
  // A full column pushes dots across the middle: 30 goes right and 300 goes left. With five dots
  // for four slots the middle one gets none. The middle itself belongs to the right, as 250 of 501
  // and 200 of 400 show.
  const Case cases[] = {
      {{10, 20, 30}, 400, 12, {1, 1, 2}},
      {{300, 320, 340}, 400, 12, {1, 2, 2}},
      {{10, 20, 200, 380, 390}, 400, 12, {1, 1, 0, 2, 2}},
      {{250, 249}, 501, 12, {2, 1}},
      {{30, 10, 20}, 400, 100, {1, 1, 1}},
      {{390, 200, 199}, 400, 100, {2, 2, 1}},
      {{}, 400, 100, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(assign(c.xs, c.width, c.height), c.sides) << c.xs.size();
}

TEST(Grid, AssignLeftRightBreaksTiesInTheTablesSortOrder) {
  // x 20, 20, 20, 10 sort to dots 3, 0, 2, 1; with two slots a side (and 4 dots), dots 3 and
  // 0 go left and 2 and 1 go right.
  EXPECT_EQ(assign({20, 20, 20, 10}, 400, 12), (QList<qint64>{1, 2, 2, 1}));
}

TEST(Grid, AssignLeftRightGivesNoColumnToDotsOffThePane) {
  // At this height there are 10 slots a side, so the zeros come from the positions alone; x 400 is
  // already outside a pane 400 wide.
  EXPECT_EQ(assign({-5, 10, 400, 390}, 400, 100), (QList<qint64>{0, 1, 0, 2}));
}

TEST(Grid, AssignLeftRightKeepsCapacityAndFillsWhenThereIsRoom) {
  for (unsigned seed = 1; seed < 200; ++seed) {
    // Seeding with the loop counter lets a failing case be run again.
    srand(seed);
    const int n = rand() % 70;
    QList<qint64> xs;
    for (int k = 0; k < n; ++k) xs.append(rand() % 400);
    const int height = 1 + rand() % 400;
    const QList<qint64> sides = assign(xs, 400, height);
    const qint64 slots = std::min<qint64>(30, height / 11 + 1);
    EXPECT_LE(sides.count(1), slots);
    EXPECT_LE(sides.count(2), slots);
    // With more dots than both columns hold, some must go without, so a full assignment is
    // demanded only up to that number.
    if (n <= 2 * slots) {
      EXPECT_EQ(sides.count(0), 0) << seed;
    }
  }
}
