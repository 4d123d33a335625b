/*
 * Checks how a squColor swatch paints its bevel and fill, what it starts with and how it returns
 * to its default colour. The tests set the public colours directly and read the result from a
 * painted image.
 */
#include <gtest/gtest.h>

#include "ControlsTestSupport.h"
#include "controls/squColor.h"
#include "support/TestSupport.h"

namespace {
struct SwatchPixel {
  const char* where;
  int x, y;
  // Zero can serve as the marker because no edge colour in the table is black.
  unsigned rgb;  // 0 = the swatch's own colour
};

class SwatchPaint : public ::testing::TestWithParam<QRgb> {};

// A 15 x 15 swatch: the colour inside, dark right and bottom edges, light left and top edges,
// light where light meets dark.
TEST_P(SwatchPaint, FillsAndBevels) {
  squColor s;
  s.resize(15, 15);
  s.MyColor = QColor::fromRgb(GetParam());
  const QImage img = shot(s);
  const SwatchPixel table[] = {
      {"inside", 7, 7, 0},
      {"inside next to the edges", 1, 13, 0},
      {"inside top right", 13, 1, 0},
      {"right edge", 14, 7, 0x464646},
      {"bottom edge", 7, 14, 0x464646},
      {"bottom-right corner", 14, 14, 0x464646},
      {"left edge", 0, 7, 0xC8C8C8},
      {"top edge", 7, 0, 0xC8C8C8},
      {"top-left corner", 0, 0, 0xC8C8C8},
      {"top-right corner", 14, 0, 0xC8C8C8},
      {"bottom-left corner", 0, 14, 0xC8C8C8},
  };
  for (const SwatchPixel& p : table) {
    // The mask drops the alpha byte, leaving the 0xRRGGBB form of the edge colours. For black the
    // wanted value is still 0.
    const unsigned want = p.rgb ? p.rgb : (GetParam() & 0xFFFFFFu);
    EXPECT_EQ(rgbAt(img, p.x, p.y), want) << p.where;
  }
}

INSTANTIATE_TEST_SUITE_P(Colours, SwatchPaint,
                         ::testing::Values(0x000000u, 0xFF8000u, 0xFFCC67u, 0xCC6600u));

TEST(Swatch, StartsOpaqueBlackAndSquare) {
  squColor s;
  EXPECT_EQ(s.MyColor, QColor(Qt::black));
  EXPECT_EQ(s.DefaultColor, QColor(Qt::black));
  EXPECT_EQ(s.sizeHint(), QSize(15, 15));
}

TEST(Swatch, RestoreDefaultColorBringsBackTheOpeningColour) {
  TestSupport::clearRecorders();
  squColor s;
  s.resize(15, 15);
  s.MyColor = QColor::fromRgb(0xFF8000);  // as the main window's Open handler gives it
  // MyColor is what gets painted, DefaultColor what RestoreDefaultColor copies back. Both must be
  // set at opening, or the restore would bring back the constructor's black.
  s.DefaultColor = s.MyColor;
  s.MyColor = QColor::fromRgb(0x00FF00);
  s.TurnMyColor();
  EXPECT_EQ(rgbAt(shot(s), 7, 7), 0x00FF00u);
  s.RestoreDefaultColor();
  EXPECT_EQ(s.MyColor, QColor::fromRgb(0xFF8000));
  EXPECT_EQ(rgbAt(shot(s), 7, 7), 0xFF8000u);
  EXPECT_TRUE(TestSupport::ui().reports.isEmpty());
}

TEST(Swatch, ShowingAndPictureDrawNothing) {
  squColor plain;
  plain.resize(15, 15);
  squColor other;
  other.resize(15, 15);
  // A red picture would change the pixels if it were painted, so equal images show that neither
  // field has an effect.
  other.Showing = true;
  other.myPict = QImage(15, 15, QImage::Format_RGB32);
  other.myPict.fill(Qt::red);
  EXPECT_EQ(shot(plain), shot(other));
}
}  // namespace
