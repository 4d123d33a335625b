/*
 * Checks the main window's rules for stepping through pictures, numbering them, placing the
 * preview, shading dots, finding hidden regions and choosing between name and heading. Each rule
 * takes plain values and returns its answer, so no window or database is needed. The cases sit
 * mostly at the edges where an answer changes.
 */
#include <gtest/gtest.h>

#include "mainwindow/MainWindowRules.h"

using namespace MainWindowRules;

TEST(MainWindowRules, WheelStepsOneWithinTheSeries) {
  struct Case {
    int m, top, deltaY, want;
  } cases[] = {{1, 5, 1, 2},  {4, 5, 3, 5}, {5, 5, 1, 0}, {3, 5, -1, 2},
               {1, 5, -1, 0}, {3, 5, 0, 0}, {2, 2, 1, 0}};
  // Only the sign of the wheel movement counts, so 3 steps from 4 to 5 just as 1 would. No
  // movement, or a step past either end, gives 0.
  for (const Case& c : cases) EXPECT_EQ(wheelTarget(c.m, c.top, c.deltaY), c.want) << c.m;
}

TEST(MainWindowRules, ArrowKeysStepAcrossBothEnds) {
  struct Case {
    int m, top, key, want;
  } cases[] = {
      {1, 7, Qt::Key_Right, 2}, {7, 7, Qt::Key_Right, 0}, {7, 7, Qt::Key_Left, 6},
      {1, 7, Qt::Key_Left, 0},  {3, 7, Qt::Key_Down, 7},  {7, 7, Qt::Key_Down, 0},
      {3, 7, Qt::Key_Up, 1},    {1, 7, Qt::Key_Up, 0},    {3, 7, Qt::Key_D, 0},
  };
  // Right and Left step by one, Down goes to the last and Up to the first. Past an end, already
  // there, or on another key the answer is 0.
  for (const Case& c : cases)
    EXPECT_EQ(keyTarget(c.m, c.top, c.key), c.want) << c.m << " " << c.key;
}

TEST(MainWindowRules, WhichImageText) {
  // The leading zero appears only for totals below 10. A total below 2 returns the text passed in.
  EXPECT_EQ(whichImageText(3, 7, "x"), "03/7");
  EXPECT_EQ(whichImageText(9, 9, "x"), "09/9");
  EXPECT_EQ(whichImageText(9, 10, "x"), "9/10");
  EXPECT_EQ(whichImageText(3, 25, "x"), "3/25");
  EXPECT_EQ(whichImageText(1, 1, "kept"), "kept");
  EXPECT_EQ(whichImageText(1, 0, "kept"), "kept");
}

TEST(MainWindowRules, PreviewCorner) {
  // The results fit a centred square of 200: 601 leaves 401, halved to 200. If either side is
  // below 200, both coordinates are 0.
  EXPECT_EQ(previewCorner(601, 400), QPoint(200, 100));
  EXPECT_EQ(previewCorner(199, 400), QPoint(0, 0));
  EXPECT_EQ(previewCorner(400, 199), QPoint(0, 0));
  EXPECT_EQ(previewCorner(200, 200), QPoint(0, 0));
}

TEST(MainWindowRules, DotLevelSamples) {
  const int p[] = {0, 5, 9, 10, 50, 59, 60, 91, 92, 93, 99, 100};
  // The level rises by 6 per step up to 10, and much faster near the top: 91 to 92 adds 2, but 92
  // to 93 adds 9.
  const int level[] = {0, 30, 54, 60, 118, 131, 133, 178, 180, 189, 245, 255};
  for (int i = 0; i < 12; ++i) EXPECT_EQ(dotLevel(p[i]), level[i]) << p[i];
}

TEST(MainWindowRules, HiddenRegionsExcludeTheirBounds) {
  EXPECT_TRUE(splashHit(53, 64));
  EXPECT_TRUE(splashHit(73, 87));
  for (auto [x, y] : {std::pair{52, 70}, {74, 70}, {60, 63}, {60, 88}})
    EXPECT_FALSE(splashHit(x, y)) << x << "," << y;
  // The square's bounds lie 10 from the left edge and 10 above the given height, and points on
  // them are outside.
  EXPECT_TRUE(inCornerSquare(5, 595, 600));
  for (auto [x, y] : {std::pair{0, 595}, {10, 595}, {5, 600}, {5, 590}})
    EXPECT_FALSE(inCornerSquare(x, y, 600)) << x << "," << y;
}

TEST(MainWindowRules, NameOrHeading) {
  EXPECT_FALSE(showsName("", "Head"));
  // A name equal to the heading counts as a heading, as does an empty one.
  EXPECT_FALSE(showsName("Head", "Head"));
  EXPECT_TRUE(showsName("Femur", "Head"));
  EXPECT_FALSE(hasMoreToShow(0, 0, ""));
  EXPECT_TRUE(hasMoreToShow(1, 0, ""));
  EXPECT_TRUE(hasMoreToShow(0, 2, ""));
  EXPECT_TRUE(hasMoreToShow(0, 0, "A bone"));
}
