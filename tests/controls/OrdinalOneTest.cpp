/*
 * Paints a Strip control into an image and checks pixels, line positions and stored counts. A test
 * builds the strip from a width, a height, a cell count and a selection, then calls shot to paint
 * it. Painting is what computes locVertLines and the place of the marked cell, so tests that read
 * those paint first. With at least one cell, the first line lies at x = 30 and the last at the
 * width minus 31, and the arrows stand outside them.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <memory>

#include "ControlsTestSupport.h"
#include "OrdinalOneProbe.h"
#include "common/Debug.h"
#include "common/ErrorHandling.h"
#include "support/TestSupport.h"

namespace {
// Expected colours as 0xRRGGBB numbers, the form rgbAt is compared with. kPale marks an arrow at
// the selection's end or one whose press is being shown; kStrong is the ordinary arrow.
const unsigned kCellArea = 0xE6E6E6, kLine = 0xB3B3B3, kFrame = 0xCFCFCF, kSelected = 0x6666FF,
               kPale = 0xB6B0FF, kStrong = 0x4437FF, kArrowZone = 0xCCCCCC;

// Lists names, not contents, so comparing two results shows files that appeared or vanished. A
// folder that does not exist gives an empty list.
QStringList traceFiles() {
  return QDir(TestSupport::home() + "/Desktop/PlimtDebug").entryList(QDir::Files);
}

TEST(StripLines, TenCellsOnTheMainStrip) {
  Strip s(472, 30, 10, 3);
  shot(*s.c);
  // The span of 441 - 30 = 411 pixels gives a pitch of 41.1. Line i sits at 30 plus i pitches with
  // the fraction dropped: i = 5 gives 30 + 205.5, hence 235. Ten cells need eleven lines, as both
  // outer ones count.
  EXPECT_EQ(s.c->locVertLines, QList<int>({30, 71, 112, 153, 194, 235, 276, 317, 358, 399, 441}));
  EXPECT_TRUE(s.c->showVerticalLines);
}

struct Pitch {
  int w, cells;
  // True when the lines between cells are expected to be drawn, not just the two outer ones.
  bool inner;
};

class StripInnerLines : public ::testing::TestWithParam<Pitch> {};

TEST_P(StripInnerLines, ShownOnlyWhenCellsAreWiderThanFourPixels) {
  const Pitch& p = GetParam();
  Strip s(p.w, 24, p.cells, 0);
  const QImage img = shot(*s.c);
  // An assertion, not an expectation, because the checks below index into the list.
  ASSERT_EQ(s.c->locVertLines.size(), p.cells + 1);
  EXPECT_EQ(s.c->showVerticalLines, p.inner);
  EXPECT_EQ(rgbAt(img, s.c->locVertLines[1], 12), p.inner ? kLine : kCellArea);
  EXPECT_EQ(rgbAt(img, s.c->locVertLines.first(), 12), kLine);
  EXPECT_EQ(rgbAt(img, s.c->locVertLines.last(), 12), kLine);
}

// Neighbouring counts lie on both sides of the limit: in 472 pixels, 411 / 102 is about 4.03 and
// 411 / 103 about 3.99; in 232 pixels, 171 / 42 is about 4.07 and 171 / 43 about 3.98.
INSTANTIATE_TEST_SUITE_P(Widths, StripInnerLines,
                         ::testing::Values(Pitch{472, 102, true}, Pitch{472, 103, false},
                                           Pitch{232, 42, true}, Pitch{232, 43, false},
                                           Pitch{102, 10, false},  // a pitch of exactly 4
                                           Pitch{103, 10, true}));

TEST(StripLines, MoreCellsThanPixelsNeverDecrease) {
  Strip s(232, 24, 987, 500);
  shot(*s.c);
  // Here 987 cells share 171 pixels, so neighbouring lines often fall on the same pixel. Equal
  // positions are therefore allowed below, but the last line must still land on 232 - 31 = 201.
  ASSERT_EQ(s.c->locVertLines.size(), 988);
  for (int i = 1; i < s.c->locVertLines.size(); ++i)
    ASSERT_LE(s.c->locVertLines[i - 1], s.c->locVertLines[i]) << i;
  EXPECT_EQ(s.c->locVertLines.last(), 201);
}

TEST(StripLines, FollowTheWidthAtTheNextPaintOnly) {
  Strip s(472, 30, 10, 3);
  shot(*s.c);
  // The new count alone leaves the eleven old lines in place. After the resize and a paint there
  // are 20 + 1 lines, ending at 572 - 31 = 541.
  s.c->AssignTop(20);
  EXPECT_EQ(s.c->locVertLines.size(), 11) << "old lines until the next paint";
  s.c->resize(572, 30);
  shot(*s.c);
  EXPECT_EQ(s.c->locVertLines.size(), 21);
  EXPECT_EQ(s.c->locVertLines.last(), 541);
}

// ---------------------------------------------------------------- painting

struct ArrowLook {
  int cells, selected;
  unsigned left, right;
};

class StripArrows : public ::testing::TestWithParam<ArrowLook> {};

TEST_P(StripArrows, PaleAtTheSelectionsEnd) {
  const ArrowLook& a = GetParam();
  Strip s(472, 30, a.cells, a.selected);
  const QImage img = shot(*s.c);
  // The points mirror each other in a strip 472 wide: 471 - 20 = 451 and 471 - 28 = 443. The first
  // pair lies inside the triangles, the second just past their bases.
  EXPECT_EQ(rgbAt(img, 20, 15), a.left);
  EXPECT_EQ(rgbAt(img, 451, 15), a.right);
  EXPECT_EQ(rgbAt(img, 28, 3), kArrowZone) << "left zone beside the triangle";
  EXPECT_EQ(rgbAt(img, 443, 3), kArrowZone) << "right zone beside the triangle";
}

// The left arrow is pale at selection 1 and the right one when the selection equals the count, so
// a single cell makes both pale. In the empty strip 0 equals the count but is not 1, which leaves
// the left arrow strong.
INSTANTIATE_TEST_SUITE_P(Selections, StripArrows,
                         ::testing::Values(ArrowLook{10, 1, kPale, kStrong},
                                           ArrowLook{10, 10, kStrong, kPale},
                                           ArrowLook{10, 5, kStrong, kStrong},
                                           ArrowLook{1, 1, kPale, kPale},
                                           ArrowLook{0, 0, kStrong, kPale}));

TEST(StripPaint, SelectedCellFillsItsInside) {
  Strip s(472, 30, 10, 3);
  const QImage img = shot(*s.c);
  const struct {
    int x, y;
    unsigned rgb;
  } probes[] = {{112, 15, kLine},     {113, 15, kSelected}, {152, 15, kSelected}, {153, 15, kLine},
                {130, 1, kSelected},  {130, 28, kSelected}, {130, 0, kFrame},     {130, 29, kFrame},
                {154, 15, kCellArea}, {30, 15, kLine},      {441, 15, kLine},     {0, 15, kFrame},
                {471, 15, kFrame}};
  for (const auto& p : probes) EXPECT_EQ(rgbAt(img, p.x, p.y), p.rgb) << p.x << "," << p.y;
  // The remembered left edge is the line itself, not the first filled pixel, and the width runs
  // from line to line: 153 - 112 = 41.
  EXPECT_EQ(s.c->selectCellLeft, 112);
  EXPECT_EQ(s.c->selectCellWidth, 41);
}

TEST(StripPaint, MarkBetweenGivenLines) {
  Strip s(472, 30, 10, 2);
  shot(*s.c);
  // Cell 2 lies between entries 1 and 2. With count and width unchanged, the next paint keeps
  // these hand-set positions, so the mark must follow the stored list: filled from 32 to 44, width
  // 45 - 31 = 14.
  s.c->locVertLines[1] = 31;
  s.c->locVertLines[2] = 45;
  const QImage img = shot(*s.c);
  EXPECT_EQ(rgbAt(img, 31, 15), kLine);
  EXPECT_EQ(rgbAt(img, 32, 1), kSelected);
  EXPECT_EQ(rgbAt(img, 44, 28), kSelected);
  EXPECT_EQ(rgbAt(img, 45, 15), kLine);
  EXPECT_EQ(s.c->selectCellLeft, 31);
  EXPECT_EQ(s.c->selectCellWidth, 14);
}

TEST(StripPaint, SelectionBeyondTheCountIsCutBack) {
  Strip s(472, 30, 10, 0);
  // Bypasses the assignment methods, so the paint itself has to cut 12 back to 10 and store the
  // result. Cell 10 runs from 399 to 441, around the probe at 420.
  s.c->selectCell = 12;  // written directly, as a window may
  const QImage img = shot(*s.c);
  EXPECT_EQ(s.c->selectCell, 10);
  EXPECT_EQ(rgbAt(img, 420, 15), kSelected);
}

// No cells or no selection is the strip's normal state: it marks nothing and writes no file.
TEST(StripPaint, EmptyStripIsQuiet) {
  const QStringList filesBefore = traceFiles();
  const QString traceBefore = Debug::DebugInfo;
  Strip s(232, 24, 0, 0);
  QImage img;
  for (int i = 0; i < 3; ++i) img = shot(*s.c);
  // Without cells a single line remains, at 232 - 31 = 201.
  EXPECT_EQ(s.c->locVertLines, QList<int>({201}));
  EXPECT_EQ(rgbAt(img, 201, 12), kLine);
  EXPECT_EQ(rgbAt(img, 100, 12), kCellArea);
  for (int x = 0; x < img.width(); ++x) ASSERT_NE(rgbAt(img, x, 12), kSelected) << x;
  Strip noSelection(472, 30, 10, 0);
  shot(*noSelection.c);
  EXPECT_EQ(traceFiles(), filesBefore);
  EXPECT_EQ(Debug::DebugInfo, traceBefore);
  EXPECT_TRUE(TestSupport::ui().reports.isEmpty());
}

// A paint that fails reports once, never in a box, and draws what it can.
TEST(StripPaint, FailureIsReportedOnce) {
  Strip s(472, 30, 10, 3);
  shot(*s.c);
  // Marking cell 3 needs entries 2 and 3, which are gone. The list survives into the following
  // paints, so the failure recurs three times but may be reported once. Frame and arrows must
  // still appear, while x = 130 inside cell 3 stays unmarked.
  s.c->locVertLines = {30};  // lines that no longer hold the selected cell
  QImage img;
  for (int i = 0; i < 3; ++i) img = shot(*s.c);
  ASSERT_EQ(TestSupport::ui().reports.size(), 1);
  EXPECT_TRUE(TestSupport::ui().reports.first().contains(
      "OrdinalOne.DrawSelectedCellRememberPixelLeftWidth"));
  EXPECT_TRUE(TestSupport::ui().messages.isEmpty());
  EXPECT_EQ(rgbAt(img, 0, 15), kFrame);
  EXPECT_EQ(rgbAt(img, 20, 15), kStrong);
  EXPECT_EQ(rgbAt(img, 130, 15), kCellArea);
}

TEST(StripPaint, PressedArrowShowsOnce) {
  // Selection 5 of 10 is far from both ends, so a pale arrow here can come only from the press.
  Strip s(472, 30, 10, 5);
  s.press(10);
  EXPECT_TRUE(s.c->mouseDownArrowDrawPending);
  // A leading 0 is followed by three x, y pairs: (27, 1), (0, 15) and (27, 29), a triangle
  // pointing left. The right arrow's list has the same form.
  EXPECT_EQ(s.c->triangleVertices, QList<int>({0, 27, 1, 0, 15, 27, 29}));
  // This paint uses up the pending flag, so the second one shows the strong arrow again although
  // the button is still down.
  EXPECT_EQ(rgbAt(shot(*s.c), 20, 15), kPale);
  EXPECT_FALSE(s.c->mouseDownArrowDrawPending);
  EXPECT_EQ(rgbAt(shot(*s.c), 20, 15), kStrong);
  s.release(10);
  s.press(460);
  EXPECT_EQ(s.c->triangleVertices, QList<int>({0, 445, 1, 471, 15, 445, 29}));
  EXPECT_EQ(rgbAt(shot(*s.c), 451, 15), kPale);
  s.release(460);
}

TEST(StripPaint, DrawSquareOnItsOwnPitch) {
  Strip s(472, 30, 10, 0);
  QImage img(472, 30, QImage::Format_RGB32);
  img.fill(Qt::white);
  QPainter g(&img);
  // Drawn without a paint beforehand, on a white image, so that any pixel outside the square would
  // show.
  s.c->DrawSquare(g, 2, QColor(Qt::red));
  g.end();
  // q = 41.1: cell 2 runs from 31 + 41 = 72 to 30 + 82 = 112, 40 wide.
  EXPECT_EQ(rgbAt(img, 71, 15), 0xFFFFFFu);
  EXPECT_EQ(rgbAt(img, 72, 15), 0xFF0000u);
  EXPECT_EQ(rgbAt(img, 111, 15), 0xFF0000u);
  EXPECT_EQ(rgbAt(img, 112, 15), 0xFFFFFFu);
}

// ---------------------------------------------------------------- assignment

struct Assign {
  // Picks the method under test: "top", "selected" or "redraw".
  const char* op;
  int top, selected, n;
  int wantTop, wantSelected;
  // Line ends that the call is expected to add to Debug::DebugInfo.
  int traceLines;
};

class StripAssign : public ::testing::TestWithParam<Assign> {};

TEST_P(StripAssign, KeepsCountAndSelectionInRange) {
  const Assign& a = GetParam();
  Strip s(472, 30, a.top, a.selected);
  const int linesBefore = Debug::DebugInfo.count(EOL);
  const QStringList filesBefore = traceFiles();
  const QString op = a.op;
  if (op == "top") s.c->AssignTop(a.n);
  if (op == "selected") s.c->AssignSelected(a.n);
  if (op == "redraw") s.c->AssignSelectedAndRedraw(a.n);
  EXPECT_EQ(s.c->topCell, a.wantTop);
  EXPECT_EQ(s.c->selectCell, a.wantSelected);
  EXPECT_EQ(Debug::DebugInfo.count(EOL) - linesBefore, a.traceLines);
  if (a.traceLines > 0) {
    // Trimming removes the closing line end, so the comparison meets the message itself.
    EXPECT_TRUE(Debug::DebugInfo.trimmed().endsWith(
        "ERROR! : Error in AssignSelectedAndRedraw: Passed an element greater than largest "
        "element"));
  }
  EXPECT_EQ(traceFiles(), filesBefore);
}

// The count is held to 0..987 and pulls a larger selection down with it: count 4 turns selection 7
// into 4. AssignSelected goes the other way and raises the count, 12 making both 12.
// AssignSelectedAndRedraw keeps the count, cuts 15 to 10 and traces one line.
INSTANTIATE_TEST_SUITE_P(Table, StripAssign,
                         ::testing::Values(Assign{"top", 10, 1, -3, 0, 0, 0},
                                           Assign{"top", 10, 1, 5000, 987, 1, 0},
                                           Assign{"top", 10, 7, 4, 4, 4, 0},
                                           Assign{"top", 10, 2, 4, 4, 2, 0},
                                           Assign{"selected", 10, 1, 12, 12, 12, 0},
                                           Assign{"selected", 10, 1, -1, 10, 0, 0},
                                           Assign{"redraw", 10, 1, 15, 10, 10, 1},
                                           Assign{"redraw", 10, 1, 10, 10, 10, 0},
                                           Assign{"redraw", 10, 1, 2000, 10, 10, 1},
                                           Assign{"redraw", 10, 5, 0, 10, 0, 0}));

TEST(StripAssignment, ConstructorThenDesignValues) {
  OrdinalOneProbe c;
  EXPECT_EQ(c.topCell, 10);
  EXPECT_EQ(c.selectCell, 1);
  // The constructor leaves 10 cells with the first selected; the design values then empty the
  // strip.
  c.applyDesignValues();
  EXPECT_EQ(c.topCell, 0);
  EXPECT_EQ(c.selectCell, 0);
  EXPECT_FALSE(c.dragStarted);
}

TEST(StripAssignment, EraseSpecifiedCellCorrectsWithAMessage) {
  Strip s(472, 30, 10, 0);
  shot(*s.c);
  // Number 0 is corrected to cell 1, between 30 and 71, and 15 to cell 10, between 399 and 441.
  // Both give one message, and the selection stays 0.
  struct {
    int n;
    int x;  // inside the greyed cell
  } rows[] = {{0, 50}, {15, 420}};
  for (const auto& r : rows) {
    TestSupport::clearRecorders();
    QImage img(472, 30, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter g(&img);
    s.c->EraseSpecifiedCell(g, r.n);
    g.end();
    EXPECT_EQ(TestSupport::ui().messages, QStringList({"Error in routine EraseSpecifiedCell"}));
    EXPECT_EQ(rgbAt(img, r.x, 15), kCellArea);
    EXPECT_EQ(s.c->selectCell, 0);
  }
}
}  // namespace
