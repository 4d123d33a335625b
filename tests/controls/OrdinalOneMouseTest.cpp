/*
 * Drives the strip with synthetic mouse events and checks which cell ends up selected and which
 * drag and release signals are raised. Tests that use a strip paint it with shot() before they
 * read its lines or press on it. Hit tests come first, then whole gestures from a table, then
 * single gestures that look at the strip's internal flags. The last group covers series with more
 * pictures than cells, where selections and signals carry picture numbers instead of cell numbers.
 */
#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <QRegularExpression>

#include "ControlsTestSupport.h"
#include "OrdinalOneProbe.h"

namespace {
// ---------------------------------------------------------------- hit tests

TEST(StripHit, CellFromLocationXOnTheMainStrip) {
  // With these sizes the lines stand at 30, 71, 112 and so on up to 441. A line belongs to the
  // cell on its right: 70 is still cell 1, 71 is already cell 2. Positions beyond either end count
  // as the nearest end cell.
  Strip s(472, 30, 10, 3);
  shot(*s.c);
  const struct {
    int x, cell;
  } rows[] = {{-50, 1}, {0, 1},   {29, 1},   {70, 1},   {71, 2},  {111, 2},
              {112, 3}, {398, 9}, {399, 10}, {441, 10}, {500, 10}};
  for (const auto& r : rows) EXPECT_EQ(s.c->CellFromLocationX(r.x), r.cell) << r.x;
}

// The bisection finds the one cell k with line k-1 <= x < line k, clamped to the ends.
TEST(StripHit, CellFromLocationXAgreesWithAScan) {
  // The fixed seed makes each run try the same widths and cell counts, so a failure can be
  // repeated. The upper bounds are exclusive: at most 899 pixels and 987 cells.
  QRandomGenerator random(15);
  for (int round = 0; round < 40; ++round) {
    const int w = random.bounded(62, 900);
    const int cells = random.bounded(2, 988);
    Strip s(w, 24, cells, 1);
    shot(*s.c);
    const QList<int>& l = s.c->locVertLines;
    for (int x = -3; x < w + 3; ++x) {
      // Stays 0 if no interval holds x, and 0 is no cell number, so a gap in the lines shows up as
      // a mismatch. Where two neighbouring lines share an x, the interval between them is empty
      // and that cell is not expected for any x.
      int want = 0;
      if (x < l[1])
        want = 1;
      else if (x >= l[cells - 1])
        want = cells;
      else
        for (int k = 2; k < cells; ++k)
          if (l[k - 1] <= x && x < l[k]) want = k;
      ASSERT_EQ(s.c->CellFromLocationX(x), want) << "w " << w << " cells " << cells << " x " << x;
    }
  }
  EXPECT_TRUE(TestSupport::ui().reports.isEmpty());
}

TEST(StripHit, NearTheSelectedCell) {
  Strip s(472, 30, 10, 3);
  shot(*s.c);
  EXPECT_FALSE(s.c->rfCloseToSelected(109));
  for (int x = 110; x <= 155; ++x) EXPECT_TRUE(s.c->rfCloseToSelected(x)) << x;
  EXPECT_FALSE(s.c->rfCloseToSelected(156));
}

// ---------------------------------------------------------------- gestures

struct Step {
  char kind;  // 'p' press, 'd' drag, 'r' release
  int x, y;
};

// One row of the table: the steps are played in order on a strip 472 x 30, then the final
// selection and the cells carried by each signal are compared, in the order raised. An empty
// wantUps means the release must stay silent, as when an arrow is pressed at the end of the strip.
struct Gesture {
  const char* name;
  int cells, selected;
  QList<Step> steps;
  int wantSelected;
  QList<int> wantDrags, wantUps;
};

class StripGesture : public ::testing::TestWithParam<Gesture> {};

TEST_P(StripGesture, SelectsAndRaises) {
  const Gesture& g = GetParam();
  Strip s(472, 30, g.cells, g.selected);
  shot(*s.c);
  // For "drag over three cells and back", 170 and 175 both lie in cell 4, so nothing is raised.
  // 200 enters cell 5, 210 stays there, and 240, 280 and 170 give 6, 7 and 4. The release then
  // reports 4, although the selection is back where it began. Vertically, a release counts from y
  // -25 to 55, 25 pixels beyond each edge, while a drag is followed at 49 but not at 50 or -20.
  for (const Step& st : g.steps) {
    if (st.kind == 'p') s.press(st.x, st.y);
    if (st.kind == 'd') s.drag(st.x, st.y);
    if (st.kind == 'r') s.release(st.x, st.y);
  }
  EXPECT_EQ(s.c->selectCell, g.wantSelected);
  EXPECT_EQ(Strip::cells(*s.drags), g.wantDrags);
  EXPECT_EQ(Strip::cells(*s.ups), g.wantUps);
  EXPECT_TRUE(TestSupport::ui().reports.isEmpty());
}

// Main strip, 10 cells: lines 30, 71, 112, 153, 194, 235, 276, 317, 358, 399, 441.
INSTANTIATE_TEST_SUITE_P(
    Main, StripGesture,
    ::testing::Values(
        Gesture{"left arrow at the first cell", 10, 1, {{'p', 20, 15}, {'r', 20, 15}}, 1, {}, {}},
        Gesture{"left arrow steps back", 10, 5, {{'p', 10, 15}, {'r', 10, 15}}, 4, {}, {4}},
        Gesture{"right arrow steps on", 10, 5, {{'p', 460, 15}, {'r', 460, 15}}, 6, {}, {6}},
        Gesture{
            "right arrow at the last cell", 10, 10, {{'p', 450, 15}, {'r', 450, 15}}, 10, {}, {}},
        Gesture{
            "left arrow released on the right", 10, 5, {{'p', 10, 15}, {'r', 460, 15}}, 5, {}, {}},
        Gesture{
            "right arrow released on the left", 10, 5, {{'p', 460, 15}, {'r', 10, 15}}, 5, {}, {}},
        Gesture{"arrow released over a cell", 10, 5, {{'p', 10, 15}, {'r', 300, 15}}, 7, {}, {7}},
        Gesture{"far cell, moved, released on a third",
                10,
                3,
                {{'p', 340, 15}, {'d', 300, 15}, {'r', 250, 15}},
                6,
                {},
                {6}},
        Gesture{"drag over three cells and back",
                10,
                4,
                {{'p', 170, 15},
                 {'d', 175, 15},
                 {'d', 200, 15},
                 {'d', 210, 15},
                 {'d', 240, 15},
                 {'d', 280, 15},
                 {'d', 170, 15},
                 {'r', 170, 15}},
                4,
                {5, 6, 7, 4},
                {4}},
        Gesture{"drag to the far left",
                10,
                4,
                {{'p', 170, 15}, {'d', 5, 15}, {'r', 5, 15}},
                1,
                {1},
                {1}},
        Gesture{"drag to the far right",
                10,
                4,
                {{'p', 170, 15}, {'d', 442, 15}, {'r', 470, 15}},
                10,
                {10},
                {10}},
        Gesture{"drag outside the band is not followed",
                10,
                4,
                {{'p', 170, 15}, {'d', 300, 50}, {'d', 300, -20}, {'d', 240, 49}, {'r', 240, 15}},
                6,
                {6},
                {6}},
        Gesture{"release on the selected cell", 10, 4, {{'p', 170, 15}, {'r', 180, 15}}, 4, {}, {}},
        Gesture{
            "release at the top of the band", 10, 4, {{'p', 300, 15}, {'r', 300, -25}}, 7, {}, {7}},
        Gesture{"release at the bottom of the band",
                10,
                4,
                {{'p', 300, 15}, {'r', 300, 55}},
                7,
                {},
                {7}},
        Gesture{"release above the band", 10, 4, {{'p', 300, 15}, {'r', 300, -26}}, 4, {}, {}},
        Gesture{"release below the band", 10, 4, {{'p', 300, 15}, {'r', 300, 56}}, 4, {}, {}},
        Gesture{"two cells never drag",
                2,
                1,
                {{'p', 100, 15}, {'d', 400, 15}, {'r', 400, 15}},
                2,
                {},
                {2}},
        Gesture{"no cells", 0, 0, {{'p', 200, 15}, {'d', 300, 15}, {'r', 300, 15}}, 0, {}, {}}),
    [](const ::testing::TestParamInfo<Gesture>& info) {
      // GoogleTest accepts only letters, digits and underscores in these names and requires them
      // to be unique, so two gesture names must not differ in punctuation or spaces alone.
      QString n = QString::fromLatin1(info.param.name);
      n.replace(QRegularExpression("[^A-Za-z0-9]"), "_");
      return n.toStdString();
    });

// A release outside the band ends the gesture but not the strip's drag: the selection stays
// where the drag left it, and the next release inside the band reports it.
TEST(StripGestures, ReleaseOutsideTheBandKeepsTheDrag) {
  Strip s(472, 30, 10, 4);
  shot(*s.c);
  s.press(170);
  s.drag(240);
  s.release(240, 100);
  EXPECT_EQ(s.c->selectCell, 6);
  EXPECT_TRUE(s.c->dragStarted);
  EXPECT_TRUE(s.ups->isEmpty());
  // A press far from the selection can still drag.
  s.press(50);
  // In the table, a press far from the selection followed by a move raises no drag. Here
  // dragStarted is still true from the first gesture, so moving to 300 selects cell 7 (276 to
  // 317).
  s.drag(300);
  EXPECT_EQ(s.c->selectCell, 7);
  s.release(300);
  EXPECT_EQ(Strip::cells(*s.drags), QList<int>({6, 7}));
  EXPECT_EQ(Strip::cells(*s.ups), QList<int>({7}));
  EXPECT_FALSE(s.c->dragStarted);
  EXPECT_FALSE(s.c->mouseDragPossible);
}

TEST(StripGestures, PressNearTheFirstCellInsideTheArrowZone) {
  Strip s(472, 30, 10, 1);
  shot(*s.c);
  // 28 lies left of the first line, 30, yet within two pixels of the selected cell 1. Closeness
  // wins over the arrow: the press may start a drag and no arrow drawing is pending.
  s.press(28);
  EXPECT_EQ(s.c->whichMouseDown, 3);
  EXPECT_TRUE(s.c->mouseDragPossible);
  EXPECT_FALSE(s.c->mouseDownArrowDrawPending);
  s.release(28);
  EXPECT_TRUE(s.ups->isEmpty());
}

TEST(StripGestures, WindowSeesTheNewSelectionInTheDragEvent) {
  Strip s(472, 30, 10, 4);
  shot(*s.c);
  QList<int> seen;
  // Packs both numbers into one value: 606 means the signal carried 6 and selectCell was already 6
  // inside the handler. Had the selection been updated after the signal, the value would be 604.
  QObject::connect(s.c, &OrdinalOne::Mouse_Drag_SelectImg, s.c,
                   [&](int cell) { seen.append(cell * 100 + s.c->selectCell); });
  s.press(170);
  s.drag(240);
  s.release(240);
  EXPECT_EQ(seen, QList<int>({606}));
}
}  // namespace

// ---------------------------------------------------------------- series longer than the cells

// Past 987 pictures each cell stands for an even run of consecutive pictures: every picture
// lies in exactly one cell, no cell is empty, and the runs follow one another from the first
// picture to the last.
TEST(StripPictures, EveryPictureHasOneCellAndEveryCellAPicture) {
  // 987 gives one picture per cell and 988 is the first count that forces a cell to hold two. 1975
  // is one more than 2 * 987, so some cell must hold three.
  for (int items : {987, 988, 1024, 1975, 5000, 100000}) {
    SCOPED_TRACE(items);
    int expectedFirst = 1;
    for (int cell = 1; cell <= OrdinalOne::kMaxCells; ++cell) {
      const int first = OrdinalOne::firstItemOfCell(cell, items);
      // The last cell has no successor to ask, so its run ends just past the last picture.
      const int next =
          cell < OrdinalOne::kMaxCells ? OrdinalOne::firstItemOfCell(cell + 1, items) : items + 1;
      ASSERT_EQ(first, expectedFirst) << cell;
      ASSERT_LT(first, next) << cell;
      for (int item = first; item < next; ++item)
        ASSERT_EQ(OrdinalOne::cellOfItem(item, items), cell) << item;
      expectedFirst = next;
    }
    EXPECT_EQ(expectedFirst, items + 1);
  }
}

// A strip of 1,024 pictures: the arrows step one picture across the whole series, a cell gives
// its run's first picture, and the events carry picture numbers.
TEST(StripPictures, TheArrowsAndCellsReachEveryPictureOfALongSeries) {
  constexpr int kItems = 1024;
  // The constructor stores its numbers directly as cells, so it gets zeros here, and AssignTop and
  // AssignSelected then take picture numbers.
  Strip s(472, 30, 0, 0);
  s.c->AssignTop(kItems);
  s.c->AssignSelected(985);
  EXPECT_EQ(s.c->topCell, OrdinalOne::kMaxCells);
  shot(*s.c);
  const int lastCellFirst = OrdinalOne::firstItemOfCell(OrdinalOne::kMaxCells, kItems);
  struct Case {
    const char* name;
    int pressX, releaseX;
    int wantPicture;
  };
  // The cases run in order on one strip, each starting from the picture the previous one left: 985
  // steps to 986, 987 and 988. Reordering them changes the expected values. Expecting
  // lastCellFirst + 1 needs a last cell that holds at least two pictures.
  const Case cases[] = {
      {"right arrow", 460, 460, 986},
      {"right arrow", 460, 460, 987},
      {"right arrow past the cells' count", 460, 460, 988},
      {"last cell", 441, 441, lastCellFirst},
      {"right arrow within the last cell", 460, 460, lastCellFirst + 1},
      {"left arrow", 10, 10, lastCellFirst},
      {"a cell near the start", 40, 40,
       OrdinalOne::firstItemOfCell(s.c->CellFromLocationX(40), kItems)},
  };
  QList<int> ups;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    s.press(c.pressX);
    s.release(c.releaseX);
    shot(*s.c);
    EXPECT_EQ(s.c->selectedItem(), c.wantPicture);
    EXPECT_EQ(s.c->selectCell, OrdinalOne::cellOfItem(c.wantPicture, kItems));
    ups << c.wantPicture;
  }
  // Each case selects a different picture from the one before it, so each must add exactly one
  // release signal.
  EXPECT_EQ(Strip::cells(*s.ups), ups);
  // Stepping on with the right arrow reaches the last picture, and no further.
  s.c->AssignSelectedAndRedraw(lastCellFirst);
  for (int i = 0; i < 5; ++i) {
    s.press(460);
    s.release(460);
  }
  EXPECT_EQ(s.c->selectedItem(), kItems);
  EXPECT_EQ(Strip::cells(*s.ups).last(), kItems);
  EXPECT_TRUE(TestSupport::ui().reports.isEmpty());
}
