/*
 * Checks how SlotWorld lays out a column of names beside the picture pane: rows are appended with
 * a home position, gathered into one clump, and clumps are then moved whole or split towards the
 * homes. The tests place rows and clumps by hand, call MoveWholeClump or floatSinkOffClump, and
 * compare the rows' now positions with the clumps' edges and links. Positions grow downwards and a
 * name takes 13 pixels, so a clump's bottom edge is its top plus 13 per member. Clumps name
 * neighbours by index in a_MyClump, with -1 for none, so positions, row ranges, edges and links
 * must change together.
 */
#include <gtest/gtest.h>

#include "LabelTestSupport.h"
#include "support/TestSupport.h"

using namespace LabelTest;

namespace {
struct RowValues {
  qint64 now, home, nx, ny, dx, dy, id;
  bool operator==(const RowValues&) const = default;
};

// Reads columns 2 to 8; the text in column 1 is left out. The getters must follow the field order
// of RowValues: all seven are qint64, so a swapped pair would still compile.
RowValues rowOf(const SlotWorld& s, qint64 r) {
  const Str1Int7Array& t = s.as1i7TxtNowHomeNxNyDxDyID;
  return {t.get2(r), t.get3(r), t.get4(r), t.get5(r), t.get6(r), t.get7(r), t.get8(r)};
}

// Both row bounds are inclusive, so num is botRow - topRow + 1, and a clump without rows is
// expected with 0 and -1. higher and lower are indexes of clumps, not of rows.
void expectClump(const Clump& c, qint64 num, qint64 top, qint64 topRow, qint64 botRow,
                 qint64 bottom, qint64 higher, qint64 lower) {
  EXPECT_EQ(c.numMember, num);
  EXPECT_EQ(c.edgeTop, top);
  EXPECT_EQ(c.indexTopSlot, topRow);
  EXPECT_EQ(c.indexBotSlot, botRow);
  EXPECT_EQ(c.edgeBottom, bottom);
  EXPECT_EQ(c.clumpHigherIndex, higher);
  EXPECT_EQ(c.clumpLowerIndex, lower);
}
}  // namespace

// --- geometry and rows ---

TEST(SlotWorld, GeometryFollowsThePane) {
  SlotWorld right(2, 200, 61, 500, 600, 1000, 800);
  EXPECT_EQ(right.leftRightSide, 2);
  EXPECT_EQ(right.adjCnEdge, 800);
  // 61 + 500: the pane's top plus its height. The limit holds for the now position of the last
  // name, so that name's bottom edge may lie 13 below it.
  EXPECT_EQ(right.dnLimit, 561);
  EXPECT_EQ(right.upLimit, 31);
  EXPECT_EQ(right.canvasTop, 61);
  EXPECT_EQ(right.canvasLeft, 200);
  EXPECT_EQ(right.slotHeight, 13);
  EXPECT_EQ(right.offsetTopToLabelLine, 8);
  EXPECT_EQ(right.widthCanvasBuffer, 30);
  EXPECT_EQ(right.maxNumSlotForCanvasSize, 30);
  EXPECT_EQ(right.szFont, 10);
  EXPECT_EQ(right.char16_24, 24);
  EXPECT_EQ(right.numSlot, 0);
  EXPECT_TRUE(right.a_MyClump.empty());
  EXPECT_EQ(right.as1i7TxtNowHomeNxNyDxDyID.uBound(), -1);

  EXPECT_EQ(SlotWorld(1, 200, 61, 500, 600, 0, 0).adjCnEdge, 200);
  // 300 / 13 gives 23 whole slots. A height of 500 would give 38, yet 30 is expected above, so the
  // count is capped.
  EXPECT_EQ(SlotWorld(1, 200, 61, 300, 600, 0, 0).maxNumSlotForCanvasSize, 23);
  // upLimit is half the pane's top, rounded up: 61 gives 31 and 1 gives 1.
  const std::pair<qint64, qint64> tops[] = {{0, 0}, {1, 1}, {60, 30}, {61, 31}};
  for (const auto& [top, up] : tops) EXPECT_EQ(SlotWorld(1, 0, top, 100, 100, 0, 0).upLimit, up);
}

TEST(SlotWorld, RecalculatingKeepsTheRows) {
  SlotWorld s(1, 200, 61, 500, 600, 0, 0);
  s.AppendSlot("a", 100, -10, -10, 50, 100, 7);
  s.calcPropertiesThatDependOnCanvas(200, 61, 500, 600, 0, 0);
  EXPECT_EQ(s.dnLimit, 561);
  s.calcPropertiesThatDependOnCanvas(10, 100, 300, 400, 0, 0);
  EXPECT_EQ(s.dnLimit, 400);
  EXPECT_EQ(s.upLimit, 50);
  // Still 100 + 61 - 8 from the first geometry. Rows already appended are not converted again, so
  // a row keeps the offsets that held when it was added.
  EXPECT_EQ(rowOf(s, 0).home, 153);
}

// Home becomes the given height plus the pane's top less the 8 of offsetTopToLabelLine: 100 + 61 -
// 8 = 153. The dx and dy pair is shifted by the pane's left and top even when negative, so -3, -1
// becomes 197, 60. The nx and ny pair is shifted from 0 upwards, but -10 and -20 come through
// unchanged, which keeps them recognisable as no position. Now starts at -1, as no clump has
// placed the row yet.
TEST(SlotWorld, AppendSlotConvertsToWindowPixels) {
  SlotWorld s(1, 200, 61, 500, 600, 0, 0);
  s.AppendSlot("Straight", 100, -10, -10, 50, 100, 7);
  s.AppendSlot("Bent", 98, 20, 98, 50, 100, 8);
  s.AppendSlot("AtZero", 0, 0, 0, 0, 0, 9);
  s.AppendSlot("Right", 5, -20, -20, -3, -1, 10);
  EXPECT_EQ(s.as1i7TxtNowHomeNxNyDxDyID.get1(0), "Straight");
  EXPECT_EQ(rowOf(s, 0), (RowValues{-1, 153, -10, -10, 250, 161, 7}));
  EXPECT_EQ(rowOf(s, 1), (RowValues{-1, 151, 220, 159, 250, 161, 8}));
  EXPECT_EQ(rowOf(s, 2), (RowValues{-1, 53, 200, 61, 200, 61, 9}));
  EXPECT_EQ(rowOf(s, 3), (RowValues{-1, 58, -20, -20, 197, 60, 10}));
  // Appending does not count the rows; the caller sets numSlot before it makes the initial clump.
  EXPECT_EQ(s.numSlot, 0);
}

TEST(SlotWorld, InitialClumpRestsOnThePanesBottomEdge) {
  struct Case {
    qint64 rows;
    qint64 top;
    QList<qint64> nows;
  };
  // The last name stands on dnLimit 561 and the others stack upwards, whatever their homes: three
  // rows start at 574 - 3 * 13 = 535. No rows still give one clump, with top and bottom both at
  // 574.
  const Case cases[] = {{3, 535, {535, 548, 561}}, {1, 561, {561}}, {0, 574, {}}};
  for (const Case& c : cases) {
    SlotWorld s(2, 200, 61, 500, 600, 0, 0);
    for (qint64 r = 0; r < c.rows; ++r) s.AppendSlot("n", 10 * r, -20, -20, 0, 0, r);
    s.numSlot = c.rows;
    s.makeInitialClump();
    ASSERT_EQ(s.a_MyClump.size(), 1u);
    expectClump(s.a_MyClump[0], c.rows, c.top, 0, c.rows - 1, 574, -1, -1);
    EXPECT_EQ(nows(s), c.nows);
  }
}

TEST(SlotWorld, EraseAllClumpsEmptiesClumpsAndSummary) {
  SlotWorld s = columnOf({100}, {100}, 0, 500);
  s.makeInitialClump();
  s.deBugSummary = "x";
  s.eraseAllClumps();
  EXPECT_TRUE(s.a_MyClump.empty());
  EXPECT_TRUE(s.deBugSummary.isEmpty());
}

// --- whole-clump moves ---

TEST(MoveWholeClump, NothingToMove) {
  SlotWorld empty = columnOf({}, {}, 0, 500);
  EXPECT_FALSE(empty.MoveWholeClump());
  // Now there is one clump, but without members: the mean must not be taken over zero names.
  empty.makeInitialClump();
  EXPECT_FALSE(empty.MoveWholeClump());

  // Offsets +1, +1, -1: the mean truncates to 0.
  SlotWorld s = columnOf({99, 112, 127}, {100, 113, 126}, 0, 500);
  s.a_MyClump = {clump(100, 0, 2, -1, -1)};
  EXPECT_FALSE(s.MoveWholeClump());
  EXPECT_EQ(nows(s), (QList<qint64>{100, 113, 126}));
}

TEST(MoveWholeClump, MeanTruncatesTowardZero) {
  // Offsets -2 and -3: a sum of -5 over two names moves them down by 2, not 3.
  SlotWorld s = columnOf({102, 116}, {100, 113}, 0, 500);
  s.a_MyClump = {clump(100, 0, 1, -1, -1)};
  EXPECT_TRUE(s.MoveWholeClump());
  EXPECT_EQ(nows(s), (QList<qint64>{102, 115}));
  expectClump(s.a_MyClump[0], 2, 102, 0, 1, 128, -1, -1);
}

// Both names stand 20 below their homes, so the mean is 20 and the clump lands exactly there. The
// second call finds a mean of 0 and answers false, which lets a caller repeat the call until
// nothing moves.
TEST(MoveWholeClump, FreeMoveReachesTheMeanAndThenRests) {
  SlotWorld s = columnOf({80, 93}, {100, 113}, 0, 500);
  s.a_MyClump = {clump(100, 0, 1, -1, -1)};
  EXPECT_TRUE(s.MoveWholeClump());
  EXPECT_EQ(nows(s), (QList<qint64>{80, 93}));
  EXPECT_FALSE(s.MoveWholeClump());
}

// One call moves one clump. A clump whose clamped target equals its present place counts as
// resting, so the search goes on to the next index; otherwise clump 0, still wanting up, would
// block clump 1 for good.
TEST(MoveWholeClump, LimitsStopTheMoveAndALimitedClumpLetsTheNextOneGo) {
  // Clump 0 wants up past upLimit 50; clump 1 wants down past dnLimit 400.
  SlotWorld s = columnOf({10, 450}, {60, 380}, 50, 400);
  s.a_MyClump = {clump(60, 0, 0, -1, 1), clump(380, 1, 1, 0, -1)};
  EXPECT_TRUE(s.MoveWholeClump());
  EXPECT_EQ(nows(s), (QList<qint64>{50, 380}));
  EXPECT_TRUE(s.MoveWholeClump());  // clump 0 is on its limit: clump 1 moves
  EXPECT_EQ(nows(s), (QList<qint64>{50, 400}));
  EXPECT_EQ(s.a_MyClump[1].edgeBottom, 413);
  EXPECT_FALSE(s.MoveWholeClump());
}

// Touching is enough to merge: a bottom edge of 133 meets a top of 133, while 134 leaves a gap of
// one pixel. When the move would overlap, as with a top of 120, the neighbour stays put and the
// moving name is set at 120 - 13 = 107.
TEST(MoveWholeClump, MergesWhenItTouchesItsNeighbour) {
  struct Case {
    qint64 lowerTop;
    bool merges;
  };
  // Clump 0 (one name at 100, home 120) moves down 20: bottom edge 133.
  const Case cases[] = {{133, true}, {134, false}, {120, true}};
  for (const Case& c : cases) {
    SlotWorld s = columnOf({120, c.lowerTop}, {100, c.lowerTop}, 0, 500);
    s.a_MyClump = {clump(100, 0, 0, -1, 1), clump(c.lowerTop, 1, 1, 0, -1)};
    EXPECT_TRUE(s.MoveWholeClump());
    if (c.merges) {
      EXPECT_EQ(nows(s), (QList<qint64>{c.lowerTop - 13, c.lowerTop}));
      // The clump that moved is emptied but keeps its place in the list, so the indexes held by
      // other clumps stay valid. The neighbour takes over its rows.
      EXPECT_EQ(s.a_MyClump[0].numMember, 0);
      expectClump(s.a_MyClump[1], 2, c.lowerTop - 13, 0, 1, c.lowerTop + 13, -1, -1);
    } else {
      EXPECT_EQ(nows(s), (QList<qint64>{120, c.lowerTop}));
      EXPECT_EQ(s.a_MyClump[0].numMember, 1);
    }
  }
}

TEST(MoveWholeClump, MergeRelinksTheFarNeighbours) {
  // Positions top to bottom: A (clump 2), B (clump 0), C (clump 1), D (clump 3).
  // B wants down into C; afterwards A and C are neighbours.
  SlotWorld s = columnOf({10, 140, 150, 300}, {10, 100, 150, 300}, 0, 500);
  // The list order differs from the order on screen on purpose, so that a link mistaken for index
  // plus or minus one shows up.
  s.a_MyClump = {clump(100, 1, 1, 2, 1), clump(150, 2, 2, 0, 3), clump(10, 0, 0, -1, 0),
                 clump(300, 3, 3, 1, -1)};
  EXPECT_TRUE(s.MoveWholeClump());
  EXPECT_EQ(nows(s), (QList<qint64>{10, 137, 150, 300}));
  EXPECT_EQ(s.a_MyClump[0].numMember, 0);
  expectClump(s.a_MyClump[1], 2, 137, 1, 2, 163, 2, 3);
  EXPECT_EQ(s.a_MyClump[2].clumpLowerIndex, 1);

  // Now D wants up into the merged clump.
  SlotWorld t = columnOf({10, 137, 150, 100}, {10, 137, 150, 300}, 0, 500);
  // Clump 0 is empty here and clumps 1 and 2 are at home, so the search passes them and reaches D.
  // D aims for 100 but is stopped at the merged clump's bottom edge, 163.
  t.a_MyClump = s.a_MyClump;
  t.a_MyClump[3] = clump(300, 3, 3, 1, -1);
  EXPECT_TRUE(t.MoveWholeClump());
  EXPECT_EQ(nows(t), (QList<qint64>{10, 137, 150, 163}));
  expectClump(t.a_MyClump[1], 3, 137, 1, 3, 176, 2, -1);
  EXPECT_EQ(t.a_MyClump[3].numMember, 0);
}

TEST(MoveWholeClump, IndexOrderDecidesNotPosition) {
  // Clump 0 stands lower than clump 1; both want to move: only clump 0 moves.
  SlotWorld s = columnOf({20, 350}, {50, 300}, 0, 500);
  s.a_MyClump = {clump(300, 1, 1, 1, -1), clump(50, 0, 0, -1, 0)};
  EXPECT_TRUE(s.MoveWholeClump());
  EXPECT_EQ(nows(s), (QList<qint64>{50, 350}));
}

// The limit on the side the mean points to decides the resting place, even when that reverses the
// move. The other limit is then overrun, but the next call works out the same place and answers
// false, so the clump does not swing between the two.
TEST(MoveWholeClump, ClumpTallerThanTheColumnComesToRestOnALimit) {
  // Three names, room for about two between upLimit 100 and dnLimit 110.
  SlotWorld s = columnOf({0, 13, 26}, {}, 100, 110);
  s.makeInitialClump();  // Now 84, 97, 110: top above upLimit
  EXPECT_EQ(nows(s), (QList<qint64>{84, 97, 110}));
  EXPECT_TRUE(s.MoveWholeClump());  // mean points up, yet it goes down onto upLimit
  EXPECT_EQ(nows(s), (QList<qint64>{100, 113, 126}));
  EXPECT_FALSE(s.MoveWholeClump());

  SlotWorld t = columnOf({300, 313, 326}, {100, 113, 126}, 100, 110);
  t.a_MyClump = {clump(100, 0, 2, -1, -1)};
  EXPECT_TRUE(t.MoveWholeClump());  // mean points down: back up onto dnLimit + 13
  EXPECT_EQ(nows(t), (QList<qint64>{84, 97, 110}));
  EXPECT_FALSE(t.MoveWholeClump());
}

TEST(MoveWholeClump, BrokenClumpIsReportedAndAnswersFalse) {
  SlotWorld s = columnOf({100}, {50}, 0, 500);
  // The name wants down from 50 to 100, which brings in the lower neighbour, and index 7 is
  // outside a list of one. The failure must end inside the call, as one report and one log entry
  // without a message box.
  s.a_MyClump = {clump(50, 0, 0, -1, 7)};  // names a neighbour that does not exist
  s.as1i7TxtNowHomeNxNyDxDyID.set2(0, 50);
  EXPECT_FALSE(s.MoveWholeClump());
  EXPECT_EQ(TestSupport::ui().reports.size(), 1);
  EXPECT_EQ(TestSupport::log(), QStringList{"Exception - SlotWorld.MoveWholeClump"});
  EXPECT_TRUE(TestSupport::ui().messages.isEmpty());
}

// --- float and sink ---

TEST(FloatSink, WorkedExampleFloatsAndSinksInOneCall) {
  // The top name stands below its home, 130 against 100, and floats; the bottom one stands above
  // its home, 156 against 160, and sinks. The middle name stays at 143 in clump 0, and the new
  // clumps are appended, the floated one first, so existing indexes hold.
  SlotWorld s = columnOf({100, 150, 160}, {130, 143, 156}, 20, 400);
  s.a_MyClump = {clump(130, 0, 2, -1, -1)};
  EXPECT_TRUE(s.floatSinkOffClump());
  EXPECT_EQ(nows(s), (QList<qint64>{100, 143, 160}));
  ASSERT_EQ(s.a_MyClump.size(), 3u);
  expectClump(s.a_MyClump[0], 1, 143, 1, 1, 156, 1, 2);
  expectClump(s.a_MyClump[1], 1, 100, 0, 0, 113, -1, 0);
  expectClump(s.a_MyClump[2], 1, 160, 2, 2, 173, 0, -1);
}

TEST(FloatSink, StrictTestsAtHomeAndAtTheLimits) {
  struct Case {
    QList<qint64> homes, nows;
    bool changes;
    QList<qint64> after;
  };
  // In the last case the bottom name stays at 113 although its home is 600: the float left a
  // single name, and that is not split further in the same call.
  const Case cases[] = {
      {{130, 143}, {130, 143}, false, {130, 143}},  // both at home
      {{140, 130}, {130, 143}, false, {130, 143}},  // top below home, bottom above home
      {{10, 400}, {20, 33}, true, {20, 400}},       // top on upLimit: only the sink
      {{10, 500}, {387, 400}, true, {20, 400}},     // bottom on dnLimit: only the float
      {{5, 600}, {100, 113}, true, {20, 113}},      // float stops at upLimit
  };
  for (const Case& c : cases) {
    SlotWorld s = columnOf(c.homes, c.nows, 20, 400);
    s.a_MyClump = {clump(c.nows[0], 0, 1, -1, -1)};
    EXPECT_EQ(s.floatSinkOffClump(), c.changes) << c.nows[0];
    EXPECT_EQ(nows(s), c.after) << c.nows[0];
  }
  // A bottom name sinks to the smaller of its home and dnLimit.
  SlotWorld s = columnOf({100, 113, 600}, {100, 113, 126}, 20, 400);
  s.a_MyClump = {clump(100, 0, 2, -1, -1)};
  EXPECT_TRUE(s.floatSinkOffClump());
  EXPECT_EQ(nows(s), (QList<qint64>{100, 113, 400}));
}

TEST(FloatSink, JoinsTheNeighbourItMeets) {
  // Clump 1 above ends at 113; clump 0 (rows 1-3) wants its top name at 113 and its bottom
  // name at 187 = clump 2's top - 13.
  SlotWorld s = columnOf({90, 113, 160, 187, 200}, {100, 150, 163, 176, 200}, 0, 500);
  // The floated name's new top, 113, equals clump 1's bottom edge, and the sunk name's new bottom,
  // 187 + 13 = 200, equals clump 2's top. Both join those clumps, so none is appended.
  s.a_MyClump = {clump(150, 1, 3, 1, 2), clump(100, 0, 0, -1, 0), clump(200, 4, 4, 0, -1)};
  EXPECT_TRUE(s.floatSinkOffClump());
  EXPECT_EQ(nows(s), (QList<qint64>{100, 113, 163, 187, 200}));
  ASSERT_EQ(s.a_MyClump.size(), 3u);
  expectClump(s.a_MyClump[1], 2, 100, 0, 1, 126, -1, 0);
  expectClump(s.a_MyClump[2], 2, 187, 3, 4, 213, 0, -1);
  expectClump(s.a_MyClump[0], 1, 163, 2, 2, 176, 1, 2);
}

TEST(FloatSink, TwoNameClumpStopsAfterTheFloat) {
  SlotWorld s = columnOf({50, 300}, {100, 113}, 0, 500);
  s.a_MyClump = {clump(100, 0, 1, -1, -1)};
  EXPECT_TRUE(s.floatSinkOffClump());
  EXPECT_EQ(nows(s), (QList<qint64>{50, 113}));
  EXPECT_EQ(s.a_MyClump.size(), 2u);
}

TEST(FloatSink, FirstClumpInIndexOrderSplitsAlone) {
  SlotWorld s = columnOf({10, 23, 36, 300, 313, 326}, {100, 113, 126, 200, 213, 226}, 0, 500);
  // Clump 0 holds the lower rows; its bottom name sinks from 226 to 326. Clump 1's top name could
  // float from 100 to 10, but the call ends with the first clump that splits.
  s.a_MyClump = {clump(200, 3, 5, 1, -1), clump(100, 0, 2, -1, 0)};
  EXPECT_TRUE(s.floatSinkOffClump());
  EXPECT_EQ(nows(s), (QList<qint64>{100, 113, 126, 200, 213, 326}));
  EXPECT_FALSE(columnOf({}, {}, 0, 500).floatSinkOffClump());
}
