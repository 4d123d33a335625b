/*
 * Checks the pane's geometry as plain arithmetic, with no window or picture file. The first tests
 * map relative positions (0 to 1) to pane pixels under eight orientation codes and back again. The
 * rest fit a picture into a window's room and pin the pane's size and place, the factors at which
 * scaling is skipped, and the result when no room is left.
 */
#include <gtest/gtest.h>

#include "canvas/PaneGeometry.h"

using namespace PaneGeometry;

// Even codes exchange the axes, so their panes are 239 x 319. Code 2 gives x = 239 - trunc(0.75 *
// 239) = 239 - 179 = 60 and y = trunc(0.25 * 319) = 79. Code 0 must act as code 1.
TEST(PaneGeometryPositions, EightCodesOnOddPanes) {
  struct Case {
    int code, w, h, x, y;
  };
  // Relative (0.25, 0.75): the mirrors subtract from W and H after truncation.
  const Case cases[] = {{1, 319, 239, 79, 179}, {3, 319, 239, 240, 60}, {5, 319, 239, 240, 179},
                        {7, 319, 239, 79, 60},  {2, 239, 319, 60, 79},  {4, 239, 319, 179, 240},
                        {6, 239, 319, 60, 240}, {8, 239, 319, 179, 79}, {0, 319, 239, 79, 179}};
  for (const Case& c : cases)
    EXPECT_EQ(toPane(c.code, 0.25, 0.75, c.w, c.h), QPoint(c.x, c.y)) << c.code;
}

TEST(PaneGeometryPositions, TruncatesRatherThanRounds) {
  EXPECT_EQ(toPane(1, 0.999, 0, 319, 239).x(), 318);
  // In doubles, 7.0 / 401 * 401 falls just below 7, so truncation gives 6, while 110 survives the
  // same trip. Adding an epsilon or rounding in toPane would break this.
  EXPECT_EQ(toPane(1, 7.0 / 401, 0, 401, 301).x(), 6);
  EXPECT_EQ(toPane(1, 110.0 / 401, 0, 401, 301).x(), 110);
  // A mirrored 0 lands on W itself, one past the last pixel column.
  EXPECT_EQ(toPane(5, 0, 0, 401, 301).x(), 401);
  EXPECT_EQ(toPane(5, 1, 0, 401, 301).x(), 0);
}

TEST(PaneGeometryPositions, ToRelativeInvertsEveryCode) {
  for (int code = 1; code <= 8; ++code) {
    const int w = swapsAxes(code) ? 301 : 401;
    const int h = swapsAxes(code) ? 401 : 301;
    for (const QPointF rel : {QPointF(0.25, 0.75), QPointF(0.5, 0.1), QPointF(0.9, 0.6)}) {
      const QPoint p = toPane(code, rel.x(), rel.y(), w, h);
      const QPointF back = toRelative(code, p.x(), p.y(), w, h);
      // Truncation loses less than one pixel, at most 1/301 of the shorter side, hence the
      // tolerance of 1/300.
      EXPECT_NEAR(back.x(), rel.x(), 1.0 / 300) << code;
      EXPECT_NEAR(back.y(), rel.y(), 1.0 / 300) << code;
    }
  }
  // Code 1 is the plain quotient.
  EXPECT_DOUBLE_EQ(toRelative(1, 110, 95, 401, 301).x(), 110.0 / 401);
  EXPECT_DOUBLE_EQ(toRelative(1, 110, 95, 401, 301).y(), 95.0 / 301);
}

TEST(PaneGeometryFit, WindowCases) {
  struct Case {
    int winW, winH;
    bool deity;
    int status;
    QSize pict;
    int w, h, left, top, percent;
  };
  const Case cases[] = {
      {800, 650, false, 1, {512, 512}, 485, 485, 157, 45, 94},
      {800, 650, false, 1, {1024, 768}, 645, 485, 77, 45, 63},
      {800, 650, false, 3, {1024, 768}, 451, 339, 174, 118, 44},
      {800, 650, false, 4, {1024, 768}, 645, 485, 77, 45, 63},
      {1200, 900, true, 1, {512, 512}, 895, 895, 152, 2, 175},
      {800, 585, false, 1, {800, 420}, 799, 419, 0, 45, 100},
      {800, 650, false, 1, {401, 301}, 645, 485, 77, 45, 161},
      {800, 650, false, 1, {768, 1024}, 363, 485, 218, 45, 47},       // portrait
      {3000, 2200, false, 1, {768, 1024}, 1525, 2035, 737, 45, 198},  // large window
  };
  // Third row: status 3 keeps 174 free on both sides, so 800 - 348 = 452 is the width available,
  // made odd as 451. The height 339 is centred in the room of 485: 45 + (485 - 339) / 2 = 118.
  for (const Case& c : cases) {
    Room room{c.winW, c.winH, c.deity, c.status, 174};
    const Fit f = fit(c.pict, room);
    EXPECT_EQ(f.width, c.w) << c.pict.width() << "x" << c.pict.height();
    EXPECT_EQ(f.height, c.h);
    EXPECT_EQ(f.left, c.left);
    EXPECT_EQ(f.top, c.top);
    EXPECT_EQ(f.percent, c.percent);
  }
}

TEST(PaneGeometryFit, ThresholdsKeepNearlyFittingPictures) {
  // The room's height is the window's less 165; a 2000 x 2000 picture gives the factor.
  auto scaledAt = [](int roomHeight) {
    // The huge width leaves the height as the limit, so the factor is roomHeight / 2000.
    return fit({2000, 2000}, {100000, roomHeight + 165, false, 1, 174}).scaled;
  };
  EXPECT_FALSE(scaledAt(2000));  // 1.0
  EXPECT_FALSE(scaledAt(1999));  // 0.9995
  EXPECT_TRUE(scaledAt(1998));   // 0.999
  EXPECT_FALSE(scaledAt(2080));  // 1.04
  EXPECT_TRUE(scaledAt(2100));   // 1.05
}

TEST(PaneGeometryFit, TinyWindowGivesAOnePixelPane) {
  for (const QSize win : {QSize(10, 10), QSize(0, 0), QSize(-50, 100), QSize(300, 165)}) {
    const Fit f = fit({1024, 768}, {win.width(), win.height(), false, 3, 174});
    // The lower bound also guards the parity checks, as a negative odd number % 2 is -1 in C++.
    EXPECT_GE(f.width, 1);
    EXPECT_GE(f.height, 1);
    EXPECT_EQ(f.width % 2, 1);
    EXPECT_EQ(f.height % 2, 1);
  }
}

TEST(PaneGeometryFit, ScaledPictureSize) {
  EXPECT_EQ(scaledPictSize({800, 420}, 799, 419), QSize(800, 420));
  EXPECT_EQ(scaledPictSize({1024, 768}, 645, 485), QSize(645, 485));
}
