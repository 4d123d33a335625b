/*
 * Paints an AnaCanvas off screen and compares its pixels with values worked out by hand. A paint
 * prepares mBuffer at the pane's size, lays down the picture, then the dots, then the labels, and
 * shows the result. shot() runs such a paint at once, while buffer() reads what the last redraw or
 * refresh left in mBuffer. FakeHost supplies window size, thumbnails and deity flag through the
 * host interface, and errors met while painting are expected in the recorded reports, not in
 * message boxes.
 */
#include <gtest/gtest.h>

#include "canvas/AnaCanvas.h"
#include "canvas/AnaCanvasHost.h"
#include "common/RuntimeException.h"
#include "support/TestSupport.h"

namespace {
struct FakeHost : AnaCanvasHost {
  bool deity = false;
  QList<QImage> thumbs;
  QSize window{800, 700};
  bool winDeityOpen() const override { return deity; }
  QList<QImage> apThumb() const override { return thumbs; }
  QSize canvasWindowSize() const override { return window; }
};

constexpr QRgb kBlue = 0xFF0000FF;

QImage solid(int w, int h, QRgb colour) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(colour);
  return image;
}

::testing::AssertionResult near(QRgb actual, QRgb expected, int tolerance = 3) {
  // Channels are compared one by one, since blending rounds and can be off by a step or two; alpha
  // is ignored.
  if (std::abs(qRed(actual) - qRed(expected)) <= tolerance &&
      std::abs(qGreen(actual) - qGreen(expected)) <= tolerance &&
      std::abs(qBlue(actual) - qBlue(expected)) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << std::hex << actual << " is not near " << expected;
}

// An opaque dot: a diameter of 10 or less at base grey 0 has mask grey 0.
DotPtr opaqueDot(int category, int x, int y, int dia = 9) {
  auto d = std::make_shared<Dot>(dia, 0, 0, 0, 0, category, 1);
  d->x = x;
  d->y = y;
  // A new dot is drawn at base grey 100, so it is made again at 0, where a small one lets nothing
  // of the picture through.
  d->createRoutinePic(0);
  return d;
}

class AnaCanvasPaint : public ::testing::Test {
 protected:
  void SetUp() override {
    // The picture has exactly the pane's size, so their pixels match one to one, and its plain
    // blue makes whatever is drawn on it stand out.
    pane.resize(201, 151);
    pane.scaledShowPict = solid(201, 151, kBlue);
  }
  QImage shot() { return pane.grab().toImage().convertToFormat(QImage::Format_RGB32); }
  QRgb buffer(int x, int y) const { return pane.mBuffer.pixel(x, y); }

  // host stands before pane because members are built in order and destroyed in reverse, so it
  // outlives the pane that holds its address.
  FakeHost host;
  AnaCanvas pane{&host};
};
}  // namespace

TEST(AnaCanvasPaintRules, LabelTextSizeByPaneWidth) {
  const std::pair<int, int> cases[] = {{1, 9},    {499, 9},  {500, 10}, {599, 10},
                                       {600, 12}, {699, 12}, {700, 14}, {2000, 14}};
  for (const auto& [width, size] : cases) EXPECT_EQ(AnaCanvas::labelTextSize(width), size) << width;
}

TEST(AnaCanvasPaintRules, BoxesAndTheStrictMeetsTest) {
  Dot d(13, 0, 0, 0, 0, 13, 1);
  d.x = 100;
  d.y = 50;
  // Half of 13 is 6 in whole numbers, so the box runs from 94 to 106 across and from 44 to 56
  // down. A region starting at 107, or one ending before 94 (84 + 10), shares no pixel with it and
  // does not count.
  const QRect box = AnaCanvas::boxOf(d);
  EXPECT_EQ(box, QRect(94, 44, 13, 13));
  EXPECT_FALSE(AnaCanvas::boxMeetsRegion(box, 107, 44, 10, 10));
  EXPECT_TRUE(AnaCanvas::boxMeetsRegion(box, 106, 44, 10, 10));
  EXPECT_FALSE(AnaCanvas::boxMeetsRegion(box, 84, 44, 10, 10));  // touches the left edge
  EXPECT_TRUE(AnaCanvas::boxMeetsRegion(box, 85, 44, 10, 10));
  EXPECT_FALSE(AnaCanvas::boxMeetsRegion(box, 94, 57, 10, 10));  // touches the bottom edge
  EXPECT_FALSE(AnaCanvas::boxMeetsRegion(box, 94, 34, 10, 10));  // touches the top edge

  Dtxt t(41, 15, "System", Qt::black, "x", 0, 0, 0, 0);
  t.x = 200;
  t.y = 100;
  EXPECT_EQ(AnaCanvas::boxOf(t), QRect(180, 93, 41, 15));
}

TEST_F(AnaCanvasPaint, RedrawOfARegionDrawsOnlyTheItemsThatMeetIt) {
  pane.aDot.append(opaqueDot(13, 100, 50, 13));
  ASSERT_TRUE(pane.PrepareBuffer());
  // This region starts one pixel right of the dot. The next one overlaps it by a single column,
  // yet the dot is drawn whole: its centre at x = 100 lies outside that region and still turns
  // red.
  pane.redraw_ac(107, 44, 10, 10);
  EXPECT_EQ(buffer(100, 50), kBlue);
  pane.redraw_ac(106, 44, 10, 10);
  EXPECT_TRUE(near(buffer(100, 50), 0xFFFF0000, 20));
}

TEST_F(AnaCanvasPaint, LaterDotsCoverEarlierOnesAndLabelsCoverDots) {
  pane.aDot.append(opaqueDot(13, 50, 50));  // red
  pane.aDot.append(opaqueDot(17, 53, 50));  // green, drawn later
  QImage screen = shot();
  EXPECT_EQ(screen.pixel(10, 10), kBlue);
  // The dots cover x 46 to 54 and 49 to 57: 47 is red alone, 52 lies in both and shows the later
  // one, 55 is green alone.
  EXPECT_EQ(screen.pixel(47, 50), 0xFFFF0000u);
  EXPECT_EQ(screen.pixel(52, 50), 0xFF00FF0Fu);
  EXPECT_EQ(screen.pixel(55, 50), 0xFF00FF0Fu);

  // A white label over the red dot.
  auto big = opaqueDot(13, 120, 75, 37);
  pane.aDot = {big};
  // Taken before the label is added, so that the expected colours can be mixed from the pixels
  // really found below it.
  const QImage under = shot();
  auto label = std::make_shared<Dtxt>(31, 17, "System", Qt::white, "MMMM", 0, 0, 0, 0);
  label->x = 120;
  label->y = 75;
  pane.aDtxt.append(label);
  screen = shot();
  const QPoint corner = AnaCanvas::boxOf(*label).topLeft();
  int inkPixels = 0;
  for (int y = 0; y < label->dtxtImage->height(); ++y)
    for (int x = 0; x < label->dtxtImage->width(); ++x) {
      if (label->dtxtImage->pixelColor(x, y).alpha() != Dtxt::kInkAlpha) continue;
      const QRgb below = under.pixel(corner + QPoint(x, y));
      // Ink covers 225 parts of 255 and lets 30 through: white over a channel at 0 gives 225, over
      // 255 it stays 255.
      const auto mix = [](int ink, int back) { return (ink * 225 + back * 30) / 255; };
      const QRgb expected =
          qRgb(mix(255, qRed(below)), mix(255, qGreen(below)), mix(255, qBlue(below)));
      EXPECT_TRUE(near(screen.pixel(corner + QPoint(x, y)), expected)) << x << "," << y;
      ++inkPixels;
    }
  // Without this a label with no ink would pass, as the loop would have compared nothing.
  EXPECT_GT(inkPixels, 10);
  EXPECT_TRUE(TestSupport::ui().messages.isEmpty());
  EXPECT_TRUE(TestSupport::ui().reports.isEmpty());
}

TEST_F(AnaCanvasPaint, DotTransparencyBlendsWithThePicture) {
  auto d = std::make_shared<Dot>(15, 0, 0, 0, 0, 13, 1);  // mask grey 120 at base grey 100
  d->x = 100;
  d->y = 70;
  pane.aDot.append(d);
  // The mask lets 120 parts of 255 through: the dot's red keeps 135 and the blue picture adds 120.
  EXPECT_TRUE(near(shot().pixel(100, 70), qRgb(135, 0, 120)));
  d->createRoutinePic(245);  // mask grey 265: no less transparent than 255
  EXPECT_EQ(shot().pixel(100, 70), kBlue);
}

TEST_F(AnaCanvasPaint, LabelsAreRenderedAtTheTextSizeOfThePaneWidth) {
  auto label = std::make_shared<Dtxt>(301, 25, "System", Qt::black, "Nervus", 0, 0, 0, 0);
  label->x = 100;
  label->y = 70;
  pane.aDtxt.append(label);
  shot();
  const QImage at9 = *label->dtxtImage;
  Dtxt reference(301, 25, "System", Qt::black, "Nervus", 0, 0, 0, 0);
  reference.CreateDtxtImage(9);
  EXPECT_EQ(at9, *reference.dtxtImage);
  // Going from 201 to 700 pixels moves the text size from 9 to 14, so the next paint has to render
  // the label again.
  pane.resize(700, 151);
  pane.scaledShowPict = solid(700, 151, kBlue);
  shot();
  reference.CreateDtxtImage(14);
  EXPECT_EQ(*label->dtxtImage, *reference.dtxtImage);
}

TEST_F(AnaCanvasPaint, RefreshDotPatchesItsBoxAndThePaintBringsEverythingBack) {
  auto a = opaqueDot(13, 30, 30);
  auto b = opaqueDot(17, 150, 100);
  pane.aDot = {a, b};
  shot();
  EXPECT_EQ(buffer(150, 100), 0xFF00FF0Fu);

  // A refresh lays the picture over the whole buffer and draws just what meets the dot's box, so b
  // is missing from the buffer until the next paint.
  pane.refreshDot(a);
  EXPECT_EQ(buffer(30, 30), 0xFFFF0000u);
  EXPECT_EQ(buffer(150, 100), kBlue) << "only the items that meet the dot's box are redrawn";
  EXPECT_EQ(shot().pixel(150, 100), 0xFF00FF0Fu);

  EXPECT_THROW(pane.refreshDot(nullptr), NilObjectException);
}

TEST_F(AnaCanvasPaint, RefreshBeforeTheFirstPaintWaitsForThePaint) {
  auto a = opaqueDot(13, 30, 30);
  pane.aDot = {a};
  pane.refreshDot(a);
  EXPECT_TRUE(pane.mBuffer.isNull());
  EXPECT_EQ(shot().pixel(30, 30), 0xFFFF0000u);
  EXPECT_TRUE(TestSupport::ui().reports.isEmpty());
}

TEST_F(AnaCanvasPaint, ThumbnailPreviewThenNormalPaint) {
  pane.aDot = {opaqueDot(13, 30, 30)};
  shot();
  host.thumbs = {solid(20, 20, 0xFFFFFF00), solid(20, 20, 0xFF00FFFF)};
  // nPict counts from 0, so 1 picks the second thumbnail. From the corner 25, 40 its 20 pixels a
  // side reach x 44 and y 59, clear of the dot, which ends at y = 34.
  pane.nPict = 1;
  pane.cornerLeftTopX = 25;
  pane.cornerLeftTopY = 40;
  pane.showThumb = true;
  QImage screen = shot();
  EXPECT_FALSE(pane.showThumb);
  EXPECT_EQ(screen.pixel(25, 40), 0xFF00FFFFu);
  EXPECT_EQ(screen.pixel(44, 59), 0xFF00FFFFu);
  EXPECT_EQ(screen.pixel(30, 30), 0xFFFF0000u) << "around the thumbnail the last picture shows";

  screen = shot();
  EXPECT_EQ(screen.pixel(30, 45), kBlue);
  EXPECT_EQ(screen.pixel(30, 30), 0xFFFF0000u);
}

TEST_F(AnaCanvasPaint, MissingThumbnailIsReportedOnceAndClearsTheFlag) {
  host.thumbs = {solid(20, 20, 0xFFFFFF00)};
  for (int i = 0; i < 3; ++i) {
    // Index 5 is past the single thumbnail. The failing paint still has to clear the flag, or the
    // next one would try the thumbnail again.
    pane.nPict = 5;
    pane.showThumb = true;
    shot();
    EXPECT_FALSE(pane.showThumb);
  }
  ASSERT_EQ(TestSupport::ui().reports.size(), 1);
  EXPECT_TRUE(
      TestSupport::ui().reports[0].startsWith("OutOfBoundsException in AnaCanvas.Paint\n\nCUSTOM "
                                              "CONTROL: AnaCanvas\nEVENT HANDLER: Paint"));
  EXPECT_EQ(TestSupport::log(), QStringList{"Exception - AnaCanvas.Paint"});
  EXPECT_TRUE(TestSupport::ui().messages.isEmpty());
  EXPECT_EQ(shot().pixel(10, 10), kBlue);
}

TEST_F(AnaCanvasPaint, AResizedPaneGetsANewBufferOfItsSize) {
  shot();
  EXPECT_EQ(pane.mBuffer.size(), QSize(201, 151));
  const uchar* kept = pane.mBuffer.constBits();
  shot();
  EXPECT_EQ(pane.mBuffer.constBits(), kept) << "a buffer of the right size is reused";
  pane.resize(301, 101);
  shot();
  EXPECT_EQ(pane.mBuffer.size(), QSize(301, 101));
}

// A label that cannot be rendered never opens a box from a paint; it is reported once, and
// everything else is still drawn.
TEST_F(AnaCanvasPaint, UnrenderableLabelIsReportedOnceAndSkipped) {
  auto label = std::make_shared<Dtxt>(0, 0, "System", Qt::black, "", 0, 0, 0, 0);
  // Built with no size and no text, then given 11 by 11: the paint reaches the label, and
  // rendering it fails with the message below. The null label after it gets its own report, so one
  // failure does not end the drawing.
  label->sizeWidth = 11;
  label->sizeHeight = 11;
  label->x = 100;
  label->y = 70;
  pane.aDtxt.append(label);
  pane.aDtxt.append(nullptr);
  pane.aDot = {opaqueDot(13, 100, 70)};
  for (int i = 0; i < 3; ++i) EXPECT_EQ(shot().pixel(100, 70), 0xFFFF0000u);
  EXPECT_TRUE(TestSupport::ui().messages.isEmpty());
  ASSERT_EQ(TestSupport::ui().reports.size(), 2);
  EXPECT_TRUE(TestSupport::ui().reports[0].contains(
      "ERROR MESSAGE: Not ready to create DtxtImage because do not know how big to create it"));
  EXPECT_TRUE(TestSupport::ui().reports[1].startsWith("NilObjectException in AnaCanvas.redraw_ac"));
}

TEST_F(AnaCanvasPaint, PaneWithoutAreaPaintsNothingAndReportsNothing) {
  pane.resize(0, 0);
  EXPECT_FALSE(pane.PrepareBuffer());
  EXPECT_TRUE(pane.mBuffer.isNull());
  EXPECT_TRUE(TestSupport::ui().reports.isEmpty());
  EXPECT_TRUE(TestSupport::ui().messages.isEmpty());
}

TEST_F(AnaCanvasPaint, WithoutAPictureTheBufferShowsTheNeutralFill) {
  shot();
  // The picture goes after a paint that used it, so blue left over in the buffer would show up
  // here.
  pane.scaledShowPict = QImage();
  EXPECT_EQ(shot().pixel(10, 10), AnaCanvas::kNeutralFill.rgb());
  EXPECT_TRUE(TestSupport::ui().reports.isEmpty());
}

TEST(AnaCanvasSizeAdjust, PaneFitsTheWindowWithOddSides) {
  FakeHost host;
  AnaCanvas pane(&host);
  pane.applyDesignValues();
  auto d = std::make_shared<Dot>(15, 0.5, 0.25, 100, 100, 13, 1);
  pane.aDot.append(d);

  pane.sizeAdjustToWindow();
  // The dot sits at its fractions of the pane, cut to whole pixels: half of 759 is 379.5 and gives
  // 379, a quarter of 535 is 133.75 and gives 133.
  EXPECT_EQ(pane.geometry(), QRect(20, 45, 759, 535));
  EXPECT_EQ(d->x, 379);
  EXPECT_EQ(d->y, 133);

  host.deity = true;
  pane.sizeAdjustToWindow();
  EXPECT_EQ(pane.geometry(), QRect(20, 2, 759, 695));

  host.deity = false;
  host.window = QSize(30, 100);
  pane.sizeAdjustToWindow();
  EXPECT_EQ(pane.size(), QSize(1, 1)) << "a window too small still leaves one pixel";

  AnaCanvas alone;
  EXPECT_THROW(alone.sizeAdjustToWindow(), NilObjectException);
}
