/*
 * Pins down how one dot gets its leader line, on small grids whose cells are set by hand.
 * makeForward tries the straight route, evaluateAngleRoutes searches eight first legs, and
 * makeAlternateLeft and makeAlternateRight turn a found leg into a bent route. They share the cell
 * codes: 0 free, 1 and 2 shadows to the left and right of a dot, 3 both, 4 taken, 10 plus the
 * index for a dot. The search hands its legs and foundWay to the bent route through the gDot; the
 * dog-leg tests fill these in by hand instead.
 */
#include <gtest/gtest.h>

#include "LabelTestSupport.h"
#include "support/TestSupport.h"

using namespace LabelTest;

namespace {
// A snapshot of all cells, row by row, for showing that a call left the grid untouched.
std::vector<qint64> cellsOf(const Grid& g) {
  std::vector<qint64> out;
  for (qint64 r = 0; r <= g.lastRow; ++r)
    for (qint64 c = 0; c <= g.lastCol; ++c) out.push_back(g.aiG(c, r));
  return out;
}

// The rows in which column 0 holds 4, above the bottom row.
QList<qint64> takenRows(const Grid& g) {
  QList<qint64> rows;
  // The bottom row is left out because it holds 4 without any route.
  for (qint64 r = 0; r < g.lastRow; ++r)
    if (g.aiG(0, r) == 4) rows.append(r);
  return rows;
}
}  // namespace

// --- straight routes ---

TEST(StraightRoute, UsesTheDotsRowAndTheNeighbourNearerItsCentre) {
  // Rows are 7 pixels high. An offset of 0 to 3 within the row takes the row above as second, 4 to
  // 6 the row below: y 10 is row 1 offset 3 and gives 0 and 1, y 11 gives 1 and 2. In row 0 there
  // is nothing above, so y 3 takes row 1 as well.
  const std::pair<qint64, QList<qint64>> cases[] = {{3, {0, 1}},  {4, {0, 1}},  {10, {0, 1}},
                                                    {11, {1, 2}}, {52, {6, 7}}, {50, {6, 7}}};
  for (const auto& [y, rows] : cases) {
    Grid g = gridOf(140, 140);
    const qint64 k = addDot(g, 50, y);
    dot(g, k).leftRight = 1;
    // makeForward returns true when the dot is blocked, so false is the good outcome here.
    EXPECT_FALSE(g.makeForward(k)) << y;
    EXPECT_EQ(dot(g, k).directionWent, 1);
    EXPECT_EQ(takenRows(g), rows) << y;
    for (qint64 r : rows) {
      for (qint64 c = 0; c <= 6; ++c) EXPECT_EQ(g.aiG(c, r), 4);
      // The dot stands in column 7 (50 / 7); the marks stop just before its own cell.
      EXPECT_EQ(g.aiG(7, r), 0);
    }
  }
}

TEST(StraightRoute, DotInTheLastRowIsBlockedByTheBottomRow) {
  Grid g = gridOf(140, 140);
  // 136 / 7 = 19, the last of 20 rows, where the cells beside the dot already hold 4.
  const qint64 k = addDot(g, 50, 136);
  dot(g, k).leftRight = 1;
  const auto before = cellsOf(g);
  EXPECT_TRUE(g.makeForward(k));
  EXPECT_EQ(cellsOf(g), before);
  EXPECT_EQ(dot(g, k).directionWent, 0);
}

TEST(StraightRoute, TestCellCodesPerSide) {
  struct Case {
    qint64 side, code;
    bool blocked;
  };
  // A route may pass a free cell or the shadow of its own side. The other side's shadow, both
  // shadows, a taken cell and a dot each block it.
  const Case cases[] = {{1, 0, false}, {1, 1, false}, {1, 2, true},  {1, 3, true},  {1, 4, true},
                        {1, 10, true}, {1, 11, true}, {2, 0, false}, {2, 2, false}, {2, 1, true},
                        {2, 3, true},  {2, 4, true},  {2, 11, true}};
  for (const Case& c : cases) {
    for (qint64 row : {5, 6}) {  // the dot's row, then its second row
      Grid g = gridOf(140, 140);
      const qint64 k = addDot(g, 73, 39);  // cell [10, 5], second row 6
      dot(g, k).leftRight = c.side;
      // Only the cell next to the dot, toward its side, is tested in each of the two rows.
      const qint64 testCol = c.side == 1 ? 9 : 11;
      g.setAiG(testCol, row, c.code);
      EXPECT_EQ(g.makeForward(k), c.blocked) << c.side << " " << c.code << " " << row;
      EXPECT_EQ(dot(g, k).directionWent, c.blocked ? 0 : c.side);
    }
  }
}

TEST(StraightRoute, ATakenCellBeyondTheTestCellDoesNotBlockAndIsOverwritten) {
  Grid g = gridOf(140, 140);
  const qint64 k = addDot(g, 73, 39);
  dot(g, k).leftRight = 1;
  // Both cells lie further out than the tested column 9, so the route goes through and the marks
  // replace their codes.
  g.setAiG(3, 5, 4);
  g.setAiG(4, 6, 2);
  EXPECT_FALSE(g.makeForward(k));
  for (qint64 c = 0; c <= 9; ++c) {
    EXPECT_EQ(g.aiG(c, 5), 4);
    EXPECT_EQ(g.aiG(c, 6), 4);
  }
}

TEST(StraightRoute, SecondDotInTheSameRowFindsBothSidesShadowed) {
  Grid g = gridOf(200, 200);
  // Between the two dots the first one's right shadow meets the second one's left shadow, giving
  // 3. That blocks the second dot's way left, although the first dot's route runs left from column
  // 4 and never comes there.
  g.makeGridDot(30, 50, 5, 0, 0);
  g.makeGridDot(90, 50, 5, 0, 0);
  g.my_gDot[0].leftRight = 1;
  g.my_gDot[1].leftRight = 1;
  EXPECT_FALSE(g.makeForward(10));
  EXPECT_TRUE(g.makeForward(11));
  EXPECT_EQ(g.my_gDot[1].directionWent, 0);
}

TEST(StraightRoute, DotTouchingItsEdgeIsRoutedWithoutMarking) {
  Grid g = gridOf(140, 140);
  const qint64 left = addDot(g, 10, 50);    // column 1
  const qint64 right = addDot(g, 130, 50);  // column 18 = lastCol - 1
  dot(g, left).leftRight = 1;
  dot(g, right).leftRight = 2;
  // Code 3 would block a tested cell. With one column left between dot and edge, that cell is
  // neither tested nor marked.
  g.setAiG(0, 7, 3);
  g.setAiG(19, 7, 3);
  const auto before = cellsOf(g);
  EXPECT_FALSE(g.makeForward(left));
  EXPECT_FALSE(g.makeForward(right));
  EXPECT_EQ(dot(g, left).directionWent, 1);
  EXPECT_EQ(dot(g, right).directionWent, 2);
  EXPECT_EQ(cellsOf(g), before);
}

TEST(StraightRoute, NothingToRouteChangesNothing) {
  Grid g = gridOf(140, 140);
  const qint64 k = addDot(g, 73, 38);
  const auto before = cellsOf(g);
  // The only dot has code 10, so 9 and 11 name no dot. False here means merely that nothing was
  // blocked; directionWent tells whether a route exists.
  EXPECT_FALSE(g.makeForward(9));
  EXPECT_FALSE(g.makeForward(11));
  EXPECT_FALSE(g.makeForward(k));  // leftRight 0
  EXPECT_EQ(dot(g, k).directionWent, 0);
  EXPECT_EQ(cellsOf(g), before);
}

TEST(StraightRoute, DotOffThePaneIsNeverRouted) {
  Grid g = gridOf(140, 140);
  const qint64 k = addDot(g, -20, 38);
  dot(g, k).leftRight = 1;
  // Sets the start column by hand to a clearly negative value. Such a dot is reported as blocked.
  dot(g, k).startCol = -4;
  const auto before = cellsOf(g);
  EXPECT_TRUE(g.makeForward(k));
  EXPECT_EQ(dot(g, k).directionWent, 0);
  EXPECT_EQ(cellsOf(g), before);
}

// --- slanted first legs ---

namespace {
struct LegEnd {
  qint64 col, row;
  bool operator==(const LegEnd&) const = default;
};

// The order is that of the Leg values: the first four go up, the last four down. side is 1 or 2
// and picks the first index.
std::vector<LegEnd> legsOf(const gDot& d, qint64 side) {
  std::vector<LegEnd> out;
  for (int leg = 0; leg < 8; ++leg)
    out.push_back({d.legCol[side - 1][leg], d.legRow[side - 1][leg]});
  return out;
}

// The worked grid: the dot with code 12 alone in cell [10, 10], shadows 1 to its left and 2 to
// its right in row 10, 0 elsewhere above the bottom row.
Grid workedGrid() {
  Grid g = gridOf(140, 140);
  // The first two dots only use up codes 10 and 11, so that the third gets 12.
  addDot(g, 3, 3);
  addDot(g, 3, 10);
  addDot(g, 73, 73);
  for (qint64 c = 0; c <= g.lastCol; ++c) g.setAiG(c, 10, c < 10 ? 1 : c > 10 ? 2 : 12);
  return g;
}
}  // namespace

TEST(SlantedLegs, WorkedExampleOnBothSides) {
  Grid g = workedGrid();
  g.evaluateAngleRoutes(12, 1);
  // From cell [10, 10] the first entry is two across and one up, then one and one, one across and
  // two up, and straight up; the other four mirror them downward. Each leg ends after one step
  // here, since its end cell is free.
  EXPECT_EQ(
      legsOf(g.my_gDot[2], 1),
      (std::vector<LegEnd>{{8, 9}, {9, 9}, {9, 8}, {10, 9}, {8, 11}, {9, 11}, {9, 12}, {10, 11}}));
  EXPECT_EQ(g.my_gDot[2].foundWay, 1);
  EXPECT_EQ(g.my_gDot[2].lt1u2Col(), 9);
  EXPECT_EQ(g.my_gDot[2].lt1u2Row(), 8);

  // The two sides have their own leg records, but foundWay is shared and holds the side searched
  // last.
  g.evaluateAngleRoutes(12, 2);
  EXPECT_EQ(legsOf(g.my_gDot[2], 2),
            (std::vector<LegEnd>{
                {12, 9}, {11, 9}, {11, 8}, {10, 9}, {12, 11}, {11, 11}, {11, 12}, {10, 11}}));
  EXPECT_EQ(g.my_gDot[2].foundWay, 2);
  // The side-1 results stay.
  EXPECT_EQ(g.my_gDot[2].lt2u1Col(), 8);
  EXPECT_EQ(g.my_gDot[2].rt0d1Row(), 11);
}

TEST(SlantedLegs, AnotherDotBlocksTheLegsThatCrossIt) {
  Grid g = workedGrid();
  // Cell [9, 9] lies on the one-and-one leg and on the steep one. The flat leg gets to [8, 9]
  // without it.
  g.setAiG(9, 9, 11);
  g.evaluateAngleRoutes(12, 1);
  EXPECT_EQ(legsOf(g.my_gDot[2], 1),
            (std::vector<LegEnd>{
                {8, 9}, {-1, -1}, {-1, -1}, {10, 9}, {8, 11}, {9, 11}, {9, 12}, {10, 11}}));
  EXPECT_EQ(g.my_gDot[2].foundWay, 1);
}

TEST(SlantedLegs, ABlockInTheMiddleOfAStepBlocksTheLeg) {
  Grid g = workedGrid();
  // All slanted legs to the left pass the cell beside the dot, so only straight up and straight
  // down remain.
  g.setAiG(9, 10, 4);
  g.evaluateAngleRoutes(12, 1);
  EXPECT_EQ(legsOf(g.my_gDot[2], 1),
            (std::vector<LegEnd>{
                {-1, -1}, {-1, -1}, {-1, -1}, {10, 9}, {-1, -1}, {-1, -1}, {-1, -1}, {10, 11}}));
}

TEST(SlantedLegs, OwnFootprintShadowBothSidesAndOtherShadowDoNotEndALeg) {
  Grid g = workedGrid();
  for (qint64 r = 9; r <= 11; ++r) {
    for (qint64 c = 9; c <= 11; ++c) g.setAiG(c, r, 12);
    g.setAiG(8, r, 1);
  }
  g.evaluateAngleRoutes(12, 1);
  // The first step lands at [9, 9] in the dot's own footprint, so the leg goes on and ends at the
  // next free cell, [8, 8].
  EXPECT_EQ(g.my_gDot[2].lt1u1Col(), 8);
  EXPECT_EQ(g.my_gDot[2].lt1u1Row(), 8);

  Grid h = workedGrid();
  h.setAiG(9, 9, 3);  // both sides: passed on
  h.setAiG(8, 8, 2);  // the other side's shadow: passed on
  h.evaluateAngleRoutes(12, 1);
  // A leg ends only at a cell it may occupy; shadows of this kind are stepped over without
  // blocking it, which takes the leg to [7, 7].
  EXPECT_EQ(h.my_gDot[2].lt1u1Col(), 7);
  EXPECT_EQ(h.my_gDot[2].lt1u1Row(), 7);
}

TEST(SlantedLegs, EdgesLimitTheLegs) {
  Grid g = gridOf(140, 140);
  const qint64 atLeftEdge = addDot(g, 3, 73);
  const qint64 atTop = addDot(g, 73, 3);
  g.evaluateAngleRoutes(atLeftEdge, 1);
  // In column 0 every leg that moves left would leave the grid; the vertical ones stay in the
  // column and are found.
  EXPECT_EQ(legsOf(dot(g, atLeftEdge), 1),
            (std::vector<LegEnd>{
                {-1, -1}, {-1, -1}, {-1, -1}, {0, 9}, {-1, -1}, {-1, -1}, {-1, -1}, {0, 11}}));
  g.evaluateAngleRoutes(atTop, 2);
  const auto legs = legsOf(dot(g, atTop), 2);
  for (int leg = 0; leg < 4; ++leg) EXPECT_EQ(legs[leg], (LegEnd{-1, -1})) << leg;
  for (int leg = 4; leg < 8; ++leg) EXPECT_NE(legs[leg].row, -1) << leg;
}

TEST(SlantedLegs, NoDownLegEndsInTheBottomRow) {
  Grid g = gridOf(140, 140);
  const qint64 k = addDot(g, 73, 129);  // row 18, just above the bottom row
  g.evaluateAngleRoutes(k, 1);
  for (int leg = 4; leg < 8; ++leg) EXPECT_EQ(dot(g, k).legRow[0][leg], -1) << leg;
}

TEST(SlantedLegs, BadSideAndBadIndex) {
  Grid g = workedGrid();
  g.evaluateAngleRoutes(12, 1);
  const gDot kept = g.my_gDot[2];
  // A bad side clears foundWay, so no bent route can follow, but keeps the legs found earlier.
  for (qint64 side : {0, 3}) {
    g.evaluateAngleRoutes(12, side);
    EXPECT_EQ(g.my_gDot[2].foundWay, 0);
    EXPECT_EQ(g.my_gDot[2].legCol, kept.legCol);
    EXPECT_EQ(g.my_gDot[2].legRow, kept.legRow);
  }
  g.my_gDot[2].foundWay = 1;
  // The codes in use are 10 to 12. An index outside them leaves even foundWay as it was.
  g.evaluateAngleRoutes(9, 1);
  g.evaluateAngleRoutes(13, 1);
  EXPECT_EQ(g.my_gDot[2].foundWay, 1);
}

// --- dog-leg routes ---

namespace {
// A dot at (100, y) on a blank grid with only the given legs free on the side.
Grid doglegGrid(qint64 y, qint64 side, const QList<std::tuple<Leg, qint64, qint64>>& free) {
  Grid g = gridOf(280, 280);
  const qint64 k = addDot(g, 100, y);
  gDot& d = dot(g, k);
  noLegs(d, side);
  for (const auto& [leg, col, row] : free) {
    d.legColOf(side, leg) = col;
    d.legRowOf(side, leg) = row;
  }
  // Set as the search would leave it, because the bent route looks at foundWay before it reads any
  // leg.
  d.foundWay = free.isEmpty() ? 0 : side;
  return g;
}

std::pair<qint64, qint64> bendOf(const Grid& g) { return {g.my_gDot[0].nodeX, g.my_gDot[0].nodeY}; }

void route(Grid& g, qint64 side) {
  if (side == 1)
    g.makeAlternateLeft(10);
  else
    g.makeAlternateRight(10);
}
}  // namespace

TEST(DogLeg, ChoosesTheNearestLegAndOnTiesTheOrderOfTheDotsHalfRow) {
  struct Case {
    qint64 y;
    QList<std::tuple<Leg, qint64, qint64>> free;
    std::pair<qint64, qint64> bend;
  };
  // The dot is in row 10. The end row nearest to it wins; when both are equally far, y 73 in the
  // upper half prefers up and y 74 in the lower half prefers down. The bend's y is the end row's
  // centre. With e the distance to it, x moves by e, 2e or e / 2: for row 8, e = 73 - 60 = 13 and
  // the flat leg gives 100 - 26 = 74.
  const Case cases[] = {
      {73, {{Leg::L1u1, 13, 9}, {Leg::L0d1, 14, 11}}, {94, 67}},
      {74, {{Leg::L1u1, 13, 9}, {Leg::L0d1, 14, 11}}, {100, 81}},
      {74, {{Leg::L1u1, 13, 9}, {Leg::L1d2, 13, 12}}, {93, 67}},
      {73, {{Leg::L2u1, 10, 8}, {Leg::L1d2, 13, 12}}, {74, 60}},
      {74, {{Leg::L2u1, 10, 8}, {Leg::L1d2, 13, 12}}, {93, 88}},
  };
  for (const Case& c : cases) {
    Grid g = doglegGrid(c.y, 1, c.free);
    g.makeAlternateLeft(10);
    EXPECT_EQ(bendOf(g), c.bend) << c.y;
    EXPECT_EQ(g.my_gDot[0].directionWent, 1);
  }
}

TEST(DogLeg, SteepLegWalksUpThenAcrossOnBothSides) {
  struct Case {
    qint64 side, endCol;
    std::vector<std::pair<qint64, qint64>> walk;
    qint64 bendX;
  };
  // Here e is 13 and half of it 6.5, so the bend lies at 93.5 or 106.5 and the fraction is
  // dropped. The walk climbs in the dot's own column and goes across only in the end row.
  const Case cases[] = {{1, 13, {{14, 9}, {14, 8}, {13, 8}}, 93},
                        {2, 15, {{14, 9}, {14, 8}, {15, 8}}, 106}};
  for (const Case& c : cases) {
    Grid g = doglegGrid(73, c.side, {{Leg::L1u2, c.endCol, 8}});
    route(g, c.side);
    EXPECT_EQ(bendOf(g), std::make_pair(c.bendX, qint64(60)));
    EXPECT_EQ(g.my_gDot[0].directionWent, c.side);
    for (const auto& [col, row] : c.walk) EXPECT_EQ(g.aiG(col, row), 4) << col << "," << row;
    // The cells the leg search tests but the walk does not pass keep their shadow.
    const qint64 searchCol = c.side == 1 ? 13 : 15;
    EXPECT_NE(g.aiG(searchCol, 10), 4);
    EXPECT_NE(g.aiG(searchCol, 9), 4);
  }
}

TEST(DogLeg, StraightUpLegMarksTheRowAndShadowsTheRest) {
  Grid g = doglegGrid(73, 1, {{Leg::L0u1, 14, 8}});
  // The codes right of the bend cover each shading case: 1 gains the right shadow and becomes 3,
  // while 3 and a dot's code stay.
  g.setAiG(20, 8, 1);
  g.setAiG(22, 8, 11);
  g.setAiG(23, 8, 3);
  // Another dot's code on the way to the edge does not survive: the route marks every cell from
  // the edge to the bend.
  g.setAiG(3, 8, 11);
  g.setAiG(14, 10, 10);  // the dot's own cell
  g.makeAlternateLeft(10);
  for (qint64 c = 0; c <= 14; ++c) EXPECT_EQ(g.aiG(c, 8), 4) << c;
  EXPECT_EQ(g.aiG(15, 8), 2);
  EXPECT_EQ(g.aiG(20, 8), 3);
  EXPECT_EQ(g.aiG(22, 8), 11);
  EXPECT_EQ(g.aiG(23, 8), 3);
  EXPECT_EQ(g.aiG(14, 9), 4);
  EXPECT_EQ(g.aiG(14, 10), 10);
  // The walk's cell shades its row.
  EXPECT_EQ(g.aiG(13, 9), 1);
  EXPECT_EQ(g.aiG(15, 9), 2);
  EXPECT_EQ(bendOf(g), std::make_pair(qint64(100), qint64(60)));
}

TEST(DogLeg, WalkKeepsTheDotsOwnFootprint) {
  Grid g = doglegGrid(73, 2, {{Leg::L0d1, 14, 12}});
  // Extends the dot's footprint one row down, into the path of the walk.
  g.setAiG(14, 11, 10);
  g.makeAlternateRight(10);
  EXPECT_EQ(g.aiG(14, 11), 10);
  EXPECT_EQ(g.aiG(13, 11), 1);  // its row is shaded all the same
  EXPECT_EQ(g.aiG(14, 12), 4);
}

TEST(DogLeg, LeftBendNeverLiesLeftOfThePane) {
  Grid g = gridOf(280, 280);
  addDot(g, 14, 70);
  // The reference points into the vector my_gDot; adding another dot after this could move the
  // elements and leave it dangling.
  gDot& d = g.my_gDot[0];
  noLegs(d, 1);
  d.lt2d1Col() = 0;
  d.lt2d1Row() = 11;
  d.foundWay = 1;
  g.makeAlternateLeft(10);
  EXPECT_EQ(d.directionWent, 1);
  // Here e is 81 - 70 = 11, and the flat leg moves x by twice that.
  EXPECT_EQ(d.nodeX, 0);  // x - 2e would be -8
  EXPECT_EQ(d.nodeY, 81);
  EXPECT_EQ(g.aiG(0, 11), 4);
}

TEST(DogLeg, RightBendMayLieBeyondThePane) {
  Grid g = gridOf(280, 280);
  addDot(g, 260, 70);
  gDot& d = g.my_gDot[0];
  noLegs(d, 2);
  // Column 39 is the last one of a grid 280 pixels wide. Unlike on the left, the bend is not
  // pulled back to the edge.
  d.rt2d1Col() = 39;
  d.rt2d1Row() = 11;
  d.foundWay = 2;
  g.makeAlternateRight(10);
  EXPECT_EQ(d.nodeX, 282);  // x + 2e, past the pane's right edge at 280
}

TEST(DogLeg, WithoutAFreeLegOfItsSideNothingChanges) {
  struct Case {
    qint64 side, foundWay;
  };
  // A foundWay that names the other side counts the same as none, even though a leg is recorded.
  const Case cases[] = {{1, 0}, {1, 2}, {2, 0}, {2, 1}};
  for (const Case& c : cases) {
    Grid g = doglegGrid(73, c.side, {{Leg::L0u1, 14, 9}});
    g.my_gDot[0].foundWay = c.foundWay;
    // A start value of 0 would reveal a bend computed from the unset leg value -1.
    g.my_gDot[0].nodeX = 0;
    const auto before = cellsOf(g);
    route(g, c.side);
    EXPECT_EQ(cellsOf(g), before);
    EXPECT_EQ(g.my_gDot[0].directionWent, 0);
    EXPECT_EQ(g.my_gDot[0].nodeX, 0);  // never -1 or -2
  }
  Grid g = doglegGrid(73, 1, {{Leg::L0u1, 14, 9}});
  const auto before = cellsOf(g);
  g.makeAlternateLeft(9);
  g.makeAlternateLeft(11);
  EXPECT_EQ(cellsOf(g), before);
}

TEST(DogLeg, BadLegRecordsAreLoggedAndChangeNothing) {
  // A leg on the dot's own row, and one whose steps never reach its end row.
  const QList<std::tuple<Leg, qint64, qint64>> records[] = {{{Leg::L0u1, 14, 10}},
                                                            {{Leg::L1u2, 13, 7}}};
  for (const auto& record : records) {
    // The log size is checked for each record, so entries from the previous round must not remain.
    TestSupport::clearRecorders();
    Grid g = doglegGrid(73, 1, record);
    const auto before = cellsOf(g);
    g.makeAlternateLeft(10);
    // The steep leg climbs two rows a step, from 10 to 8 to 6, and so misses row 7. No mark from
    // such a walk may stay on the grid.
    EXPECT_EQ(cellsOf(g), before);
    EXPECT_EQ(g.my_gDot[0].directionWent, 0);
    EXPECT_TRUE(TestSupport::ui().messages.isEmpty());
    ASSERT_EQ(TestSupport::log().size(), 1);
    EXPECT_TRUE(TestSupport::log()[0].startsWith("Error: in makeAlternateLeft - "));
  }
}
