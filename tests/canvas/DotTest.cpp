/*
 * Pins down the numbers and pixels of a single Dot: its running id, its clamped diameter, its
 * position on the pane, its colours and its two looks, normal and chosen. Most tests construct a
 * dot, call one drawing or calculating method and read the result from the fields or from single
 * pixels of dotImage. calcScaleDotDia() only proposes a diameter; a caller stores it in
 * scaleDiaDot and then draws, and the tests follow that order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "canvas/Dot.h"
#include "canvas/Pictures.h"
#include "common/RuntimeException.h"
#include "support/TestSupport.h"

namespace {
QColor at(const Dot& d, int x, int y) { return d.dotImage->pixelColor(x, y); }

// Discs and rings are drawn smooth, so their edge pixels blend a little.
::testing::AssertionResult closeTo(const QColor& c, QRgb expected, int tolerance = 12) {
  // Compares red, green and blue one by one and ignores alpha, which the tests check separately.
  const QColor e = QColor::fromRgb(expected);
  if (std::abs(c.red() - e.red()) <= tolerance && std::abs(c.green() - e.green()) <= tolerance &&
      std::abs(c.blue() - e.blue()) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << c.name().toStdString() << " is not close to " << e.name().toStdString();
}
}  // namespace

TEST(Dot, NumbersComeFromOneRunningCounter) {
  // The counter is static and other tests move it too, so the expected numbers are relative to its
  // value here.
  const qint64 before = Dot::uniqueID;
  Dot first(15, 0.5, 0.5, 100, 100, 13, 7);
  Dot placeholder(0, 0, 0, 0, 0, -1, -1);
  Dot third(15, 0.5, 0.5, 100, 100, 13, 7);
  EXPECT_EQ(first.idDot, before + 1);
  EXPECT_EQ(placeholder.idDot, before + 2);
  EXPECT_EQ(third.idDot, before + 3);
  EXPECT_EQ(Dot::uniqueID, before + 3);

  first.copyMeTo(&third);  // a copy carries the source's number; the counter does not move
  EXPECT_EQ(third.idDot, first.idDot);
  EXPECT_EQ(Dot::uniqueID, before + 3);
}

TEST(Dot, DiameterIsMadeOddAndClamped) {
  struct Case {
    int given, dia, center;
  };
  // Even values go up by one and the result stays within 5 to 101, so 14 gives 15, while 150 gives
  // 101 and -8 gives 5. The center counts from one: (15 + 1) / 2 = 8.
  for (const Case c : {Case{0, 5, 3}, Case{4, 5, 3}, Case{5, 5, 3}, Case{14, 15, 8},
                       Case{15, 15, 8}, Case{100, 101, 51}, Case{150, 101, 51}, Case{-8, 5, 3}}) {
    Dot d(c.given, 0, 0, 100, 100, 13, 1);
    EXPECT_EQ(d.diaDot, c.dia) << c.given;
    EXPECT_EQ(d.scaleDiaDot, c.dia) << c.given;
    EXPECT_EQ(d.center, c.center) << c.given;
    ASSERT_TRUE(d.dotImage);
    EXPECT_EQ(d.dotImage->size(), QSize(c.dia, c.dia));
    EXPECT_EQ(d.dotImage->depth(), 32);
  }
}

TEST(Dot, PlaceholderIsASmallBlackDotAtTheOrigin) {
  // These arguments are what other tests use for an empty copy target. Diameter 0 is raised to 5,
  // and category -1 has no colour of its own, so the fill is black.
  Dot d(0, 0, 0, 0, 0, -1, -1);
  EXPECT_EQ(d.diaDot, 5);
  EXPECT_EQ(d.center, 3);
  EXPECT_EQ(d.scaleDiaDot, 5);
  EXPECT_EQ(d.fillDot, QColor(Qt::black));
  EXPECT_EQ(d.x, 0);
  EXPECT_EQ(d.y, 0);
  EXPECT_EQ(d.table, -1);
  EXPECT_EQ(d.recordID, -1);
  EXPECT_TRUE(TestSupport::ui().messages.isEmpty());
}

TEST(Dot, PixelPositionUsesAtLeastFiftyAndDropsTheFraction) {
  // Sides of 30 and 10 both count as 50, so 0.5 gives 25 on each axis.
  EXPECT_EQ(Dot(15, 0.5, 0.5, 30, 10, 13, 1).x, 25);
  EXPECT_EQ(Dot(15, 0.5, 0.5, 30, 10, 13, 1).y, 25);
  // 0.999 * 200 = 199.8 and 0.999 * 300 = 299.7; the fraction is cut off, not rounded.
  EXPECT_EQ(Dot(15, 0.999, 0.999, 200, 300, 13, 1).x, 199);
  EXPECT_EQ(Dot(15, 0.999, 0.999, 200, 300, 13, 1).y, 299);
  EXPECT_EQ(Dot(15, -0.011, 0, 100, 100, 13, 1).x, -1);  // toward zero, not down
  // Values from a damaged file never reach an undefined conversion.
  EXPECT_EQ(Dot(15, std::nan(""), 0, 100, 100, 13, 1).x, 0);
  // A product far beyond the int range is held at the largest pane position.
  EXPECT_EQ(Dot(15, 1e300, 0, 100, 100, 13, 1).x, Pictures::kMaxPanePosition);
}

TEST(Dot, FillIsTheCategoryColour) {
  EXPECT_EQ(Dot(15, 0, 0, 0, 0, 7, 1).fillDot, QColor(0xE1, 0x60, 0x00));
  // Categories 7 and 19 share one colour, while 20 has another and 99 falls back to black.
  EXPECT_EQ(Dot(15, 0, 0, 0, 0, 19, 1).fillDot, QColor(0xE1, 0x60, 0x00));
  EXPECT_EQ(Dot(15, 0, 0, 0, 0, 20, 1).fillDot, QColor(0xB1, 0x00, 0xFF));
  EXPECT_EQ(Dot(15, 0, 0, 0, 0, 99, 1).fillDot, QColor(Qt::black));
}

// Mask grey g shows as alpha 255 − g; the square outside the disc is fully transparent.
TEST(Dot, NormalLookMaskGreyAndRing) {
  struct Case {
    int dia, grey, centreAlpha;
  };
  // The grey is shifted before it becomes alpha: down by 20 for diameter 9 and up by 20 for 15 and
  // 37, then held within 0 to 255. So 9 at grey 10 ends at 0 and is opaque, and 15 at grey 245
  // ends at 255 and is invisible.
  for (const Case c : {Case{9, 100, 255 - 80}, Case{15, 100, 255 - 120}, Case{9, 10, 255},
                       Case{15, 0, 255 - 20}, Case{15, 245, 0}, Case{37, 132, 255 - 152}}) {
    Dot d(c.dia, 0, 0, 0, 0, 13, 1);
    d.createRoutinePic(c.grey);
    // The middle pixel counted from zero: 9 / 2 = 4, 15 / 2 = 7.
    const int m = c.dia / 2;
    EXPECT_EQ(d.dotImage->pixelColor(m, m).alpha(), c.centreAlpha) << c.dia << " " << c.grey;
    // A fully transparent centre has no colour worth comparing, so the case of 245 skips the
    // colour checks.
    if (c.centreAlpha > 0) {
      EXPECT_EQ(at(d, m, m).rgb() & 0xFFFFFF, 0xFF0000u) << c.dia;
      // The ring lies on the disc's edge in the contrasting colour (a 1-pixel ring blends more).
      EXPECT_TRUE(closeTo(at(d, m, 0), 0x00FFFF, c.dia > 10 ? 12 : 70)) << c.dia;
    }
    for (const QPoint corner :
         {QPoint(0, 0), QPoint(c.dia - 1, 0), QPoint(0, c.dia - 1), QPoint(c.dia - 1, c.dia - 1)})
      EXPECT_EQ(at(d, corner.x(), corner.y()).alpha(), 0) << c.dia;
  }
  // createRoutinePic() reports a failure in a message box instead of throwing, so an empty list
  // shows that every drawing went through.
  EXPECT_TRUE(TestSupport::ui().messages.isEmpty());
}

TEST(Dot, NewDotShowsTheBaseGreyHundred) {
  // The constructor already draws the normal look at grey 100, which the shift turns into 80 for
  // diameter 9 and 120 for 11.
  EXPECT_EQ(Dot(9, 0, 0, 0, 0, 13, 1).dotImage->pixelColor(4, 4).alpha(), 255 - 80);
  EXPECT_EQ(Dot(11, 0, 0, 0, 0, 13, 1).dotImage->pixelColor(5, 5).alpha(), 255 - 120);
}

TEST(Dot, ChosenLookRingsDependOnTheFillColour) {
  struct Case {
    int category;
    QRgb outer, inner;
  };
  // For 12, 15 and 18 the inner colour is the exact complement of the outer one, as 0x4500FD and
  // 0xBAFF02 add up to 0xFFFFFF. Categories 13 and 7 share a fixed pair instead.
  for (const Case c :
       {Case{12, 0x0000FF, 0xFFFF00}, Case{13, 0xFFFF00, 0x0080FF}, Case{15, 0x4500FD, 0xBAFF02},
        Case{18, 0x0066FF, 0xFF9900}, Case{7, 0xFFFF00, 0x0080FF}}) {
    Dot d(37, 0, 0, 0, 0, c.category, 1);
    d.createChosenPic(50);
    // Top middle of the disc: the 4-pixel band 0..3, the 2-pixel ring over its middle 1..2.
    EXPECT_TRUE(closeTo(at(d, 18, 0), c.outer)) << c.category;
    EXPECT_TRUE(closeTo(at(d, 18, 3), c.outer)) << c.category;
    EXPECT_TRUE(closeTo(at(d, 18, 2), c.inner)) << c.category;
    EXPECT_GE(at(d, 18, 0).alpha(), 250) << "the ring band is opaque";
    EXPECT_EQ(at(d, 18, 2).alpha(), 255) << "the ring band is opaque";
    // The chosen look takes the grey as given, without the shift of 20 that the normal look
    // applies.
    EXPECT_EQ(at(d, 18, 18).alpha(), 255 - 50) << "the inside shows at the grey level";
    EXPECT_EQ(at(d, 0, 0).alpha(), 0);
  }
}

TEST(Dot, ScaledDiameterTable) {
  struct Case {
    int dia, percent, expected;
  };
  // Pairs of neighbouring percentages mark each threshold: 15 stays 15 at 81, drops to 11 at 80,
  // to 9 at 70 and to 7 at 60. Percentages outside 0 to 100 take the nearest end of the ladder,
  // while 5, 13 and 101 are not on it and give 50 whatever the percentage.
  const Case cases[] = {
      {7, 100, 7},   {7, 1, 7},     {9, 81, 9},   {9, 80, 7},   {11, 86, 11}, {11, 85, 9},
      {11, 76, 9},   {11, 75, 7},   {15, 81, 15}, {15, 80, 11}, {15, 71, 11}, {15, 70, 9},
      {15, 61, 9},   {15, 60, 7},   {19, 91, 19}, {19, 90, 15}, {19, 76, 15}, {19, 75, 11},
      {19, 66, 11},  {19, 65, 9},   {19, 56, 9},  {19, 55, 7},  {23, 91, 23}, {23, 90, 19},
      {23, 81, 19},  {23, 80, 15},  {23, 71, 15}, {23, 70, 11}, {23, 61, 11}, {23, 60, 9},
      {23, 56, 9},   {23, 55, 7},   {29, 91, 29}, {29, 90, 23}, {29, 76, 23}, {29, 75, 19},
      {29, 66, 19},  {29, 65, 15},  {29, 49, 15}, {29, 48, 11}, {29, 36, 11}, {29, 35, 9},
      {29, 29, 9},   {29, 28, 7},   {37, 91, 37}, {37, 90, 29}, {37, 76, 29}, {37, 75, 23},
      {37, 56, 23},  {37, 55, 19},  {37, 49, 19}, {37, 48, 15}, {37, 38, 15}, {37, 37, 11},
      {37, 29, 11},  {37, 28, 9},   {37, 22, 9},  {37, 21, 7},  {5, 100, 50}, {13, 50, 50},
      {101, 10, 50}, {37, 500, 37}, {37, -5, 7},
  };
  for (const Case& c : cases) {
    Dot d(c.dia, 0, 0, 0, 0, 13, 1);
    EXPECT_EQ(d.calcScaleDotDia(c.percent), c.expected) << c.dia << " at " << c.percent;
    EXPECT_EQ(d.scaleDiaDot, c.dia) << "the dot is not changed";
  }
}

// Off the ladder a small dot's disc (50) covers its whole square; a dot of 101 shows a disc of
// 50 in the middle of its picture.
TEST(Dot, OffLadderDiscOfFifty) {
  Dot small(5, 0, 0, 0, 0, 13, 1);
  small.scaleDiaDot = small.calcScaleDotDia(100);
  small.createRoutinePic(100);
  EXPECT_GT(small.dotImage->pixelColor(0, 0).alpha(), 0);
  EXPECT_GT(small.dotImage->pixelColor(4, 4).alpha(), 0);

  Dot big(101, 0, 0, 0, 0, 13, 1);
  big.scaleDiaDot = big.calcScaleDotDia(100);
  big.createRoutinePic(100);
  EXPECT_EQ(big.dotImage->pixelColor(50, 50).alpha(), 255 - 120);
  // A disc of 50 around pixel 50 reaches about 25 pixels each way, so row 20 lies outside it and
  // row 30 inside.
  EXPECT_EQ(big.dotImage->pixelColor(50, 20).alpha(), 0);
  EXPECT_EQ(big.dotImage->pixelColor(50, 30).alpha(), 255 - 120);
}

TEST(Dot, DiameterLadderSteps) {
  struct Case {
    int dia, direction, expected;
  };
  // Direction 2 steps down and the other tested values, 0, 1 and 3, step up. The result 0 means
  // there is no step: past either end of the ladder, or from a diameter such as 13 that is not on
  // it.
  for (const Case c : {Case{7, 1, 9}, Case{7, 3, 9}, Case{29, 1, 37}, Case{37, 1, 0},
                       Case{37, 2, 29}, Case{9, 2, 7}, Case{7, 2, 0}, Case{13, 1, 0},
                       Case{13, 2, 0}, Case{15, 0, 19}, Case{15, 2, 11}}) {
    Dot d(c.dia, 0, 0, 0, 0, 13, 1);
    EXPECT_EQ(d.changeDotDia(c.direction), c.expected) << c.dia << " dir " << c.direction;
  }
}

TEST(Dot, CopySharesThePictureAndKeepsTheTargetsScale) {
  Dot source(37, 0.25, 0.75, 400, 200, 13, 42);
  // Set by hand, so the copy must carry these stored values; working them out again would give
  // 0.25 * 400 = 100 and 0.75 * 200 = 150.
  source.x = 11;
  source.y = 22;
  auto target = std::make_shared<Dot>(0, 0, 0, 0, 0, -1, -1);
  target->copyToMeFrom(&source);
  EXPECT_EQ(target->diaDot, 37);
  EXPECT_EQ(target->center, 19);
  EXPECT_EQ(target->fillDot, source.fillDot);
  EXPECT_EQ(target->idDot, source.idDot);
  EXPECT_EQ(target->recordID, 42);
  EXPECT_EQ(target->table, 13);
  EXPECT_DOUBLE_EQ(target->relativeX, 0.25);
  EXPECT_DOUBLE_EQ(target->relativeY, 0.75);
  EXPECT_EQ(target->x, 11);
  EXPECT_EQ(target->y, 22);
  // The one size that is not copied: the target keeps the 5 it was made with.
  EXPECT_EQ(target->scaleDiaDot, 5);
  EXPECT_EQ(target->dotImage.get(), source.dotImage.get());

  // Drawing the target's look redraws the source's picture too.
  target->scaleDiaDot = 37;
  // Needs scaleDiaDot at 37 first, since the disc is drawn at that size. Row 2 then lies in the
  // inner ring, whose colour for category 13 is 0x0080FF.
  target->createChosenPic(50);
  EXPECT_TRUE(closeTo(source.dotImage->pixelColor(18, 2), 0x0080FF));

  EXPECT_THROW(source.copyMeTo(nullptr), NilObjectException);
  EXPECT_THROW(target->copyToMeFrom(nullptr), NilObjectException);
}

TEST(Dot, DotWithoutPictureReportsItsNormalLookInABox) {
  Dot d(15, 0, 0, 0, 0, 13, 1);
  d.dotImage.reset();
  d.createRoutinePic(100);
  EXPECT_EQ(TestSupport::ui().messages, QStringList{"Exception: Dot createRoutinePic"});
  // The two looks fail differently: the normal one catches the exception and shows it, the chosen
  // one passes it on to the caller.
  EXPECT_THROW(d.createChosenPic(50), NilObjectException);
}
