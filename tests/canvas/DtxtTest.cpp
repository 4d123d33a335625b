/*
 * Checks how a Dtxt label sizes, draws and copies its text. The expected picture size comes from
 * the same GeneralMethods measurements at text size 14, cut to the label's box, so the tests do
 * not depend on the metrics of one font. Rendering runs in the constructor, through
 * CreateDtxtImage(), which reports failure in a message box, or through renderQuietly(), which
 * hands it back. Copying moves the fields only, so a picture may lag behind its text until the
 * next rendering.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "canvas/Dtxt.h"
#include "common/GeneralMethods.h"
#include "support/TestSupport.h"

namespace {
// Returns the highest alpha in the picture, 0 if it is fully transparent. The colour is that of
// the first pixel to reach it, and stays untouched when no pixel has any alpha.
int maxAlpha(const QImage& image, QColor* colourAtMax = nullptr) {
  int best = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      if (c.alpha() > best) {
        best = c.alpha();
        if (colourAtMax) *colourAtMax = c;
      }
    }
  return best;
}

bool rowsTransparentFrom(const QImage& image, int firstRow) {
  for (int y = firstRow; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixelColor(x, y).alpha() != 0) return false;
  return true;
}
// The size of a label's picture: its box, cut to its text's size at text size 14.
QSize neededInBox(int boxWidth, int boxHeight, const QString& text) {
  // The width is rounded up and the height cut down to whole pixels; the picture's size is
  // compared exactly, so both must be done this way.
  const int w = int(std::ceil(GeneralMethods::rdWidthDrawStringBold("System", 14, text)));
  const int h = int(GeneralMethods::riHeightDrawStringBold("System", 14));
  return {std::min(boxWidth, w), std::min(boxHeight, h)};
}
}  // namespace

TEST(Dtxt, ConstructorStoresValuesAndRendersIntoTheBox) {
  Dtxt t(81, 21, "System", QColor(0x12, 0x34, 0x56), "Aorta", 0.5, 0.25, 400, 200);
  EXPECT_EQ(t.sizeWidth, 81);
  EXPECT_EQ(t.sizeHeight, 21);
  EXPECT_EQ(t.txtFont, "System");
  EXPECT_EQ(t.txtContent, "Aorta");
  // 0.5 * 400 = 200 and 0.25 * 200 = 50.
  EXPECT_EQ(t.x, 200);
  EXPECT_EQ(t.y, 50);
  ASSERT_TRUE(t.dtxtImage);
  // The box, cut to what the text needs at size 14.
  EXPECT_EQ(t.dtxtImage->size(), neededInBox(81, 21, "Aorta"));
  EXPECT_EQ(t.dtxtImage->depth(), 32);
  // Only the strokes show, in the text colour at the mask ink's grey 30.
  QColor ink;
  EXPECT_EQ(maxAlpha(*t.dtxtImage, &ink), Dtxt::kInkAlpha);
  EXPECT_EQ(ink.rgb() & 0xFFFFFF, 0x123456u);
  EXPECT_TRUE(TestSupport::ui().messages.isEmpty());
}

TEST(Dtxt, AHugeBoxTakesOnlyWhatItsTextNeeds) {
  Dtxt t(100000, 4096, "System", Qt::black, "Os", 0.5, 0.5, 400, 200);
  ASSERT_TRUE(t.dtxtImage);
  EXPECT_EQ(t.dtxtImage->size(), neededInBox(100000, 4096, "Os"));
  EXPECT_LT(t.dtxtImage->width(), 100);
  // Only the picture is cut to the text; the stored box keeps the size it was given.
  EXPECT_EQ(t.sizeWidth, 100000);
  // A longer text copied in gets a picture its size at the next rendering.
  t.txtContent = "Os sacrum et coccygis";
  EXPECT_TRUE(t.renderQuietly(10, nullptr));
  EXPECT_EQ(t.dtxtImage->size(), neededInBox(100000, 4096, "Os sacrum et coccygis"));
  // A text wider than any picture may be stays within the largest side.
  t.txtContent = QString(5000, QChar('W'));
  EXPECT_TRUE(t.renderQuietly(14, nullptr));
  // The box of 100000 would allow more, so here the limit comes from kMaxBoxWidth alone.
  EXPECT_EQ(t.dtxtImage->width(), Dtxt::kMaxBoxWidth);
  EXPECT_TRUE(TestSupport::ui().messages.isEmpty());
}

TEST(Dtxt, PictureSizeBelowFiftyCountsAsFifty) {
  Dtxt t(0, 0, "System", Qt::black, "", 0.5, 0.5, 0, 20);
  // The 0 and the 20 both count as 50, and 0.5 * 50 = 25.
  EXPECT_EQ(t.x, 25);
  EXPECT_EQ(t.y, 25);
}

TEST(Dtxt, PlaceholderGetsAMeasuredPictureOnFirstRendering) {
  Dtxt t(0, 0, "System", Qt::black, "", 0, 0, 0, 0);
  // A box of 0 by 0 with no text leaves the constructor without a picture, and that is not
  // reported as an error.
  EXPECT_FALSE(t.dtxtImage);
  t.txtContent = "Musculus";
  t.CreateDtxtImage(14);
  ASSERT_TRUE(t.dtxtImage);
  const int width =
      static_cast<int>(std::ceil(GeneralMethods::rdWidthDrawStringBold("System", 14, "Musculus")));
  EXPECT_EQ(t.dtxtImage->size(),
            QSize(width, int(GeneralMethods::riHeightDrawStringBold("System", 14))));
  // The measured size goes into the picture only; the box stays 0 by 0.
  EXPECT_EQ(t.sizeWidth, 0);
  EXPECT_EQ(t.sizeHeight, 0);
  EXPECT_GT(maxAlpha(*t.dtxtImage), 0);
}

TEST(Dtxt, NothingToMeasureGivesTheNotReadyBox) {
  // Neither the box nor the empty text gives a size, so there is nothing to build a picture from.
  Dtxt t(0, 0, "System", Qt::black, "", 0, 0, 0, 0);
  t.CreateDtxtImage(14);
  EXPECT_EQ(TestSupport::ui().messages,
            QStringList{"Not ready to create DtxtImage because do not know how big to create it"});
  EXPECT_FALSE(t.dtxtImage);

  QString failure;
  EXPECT_FALSE(t.renderQuietly(14, &failure));
  // The one message is still that of CreateDtxtImage() above; the quiet call returns the same
  // words through its second argument.
  EXPECT_EQ(TestSupport::ui().messages.size(), 1) << "the quiet form opens no box";
  EXPECT_EQ(failure, "Not ready to create DtxtImage because do not know how big to create it");
}

TEST(Dtxt, NegativeBoxFailsInTheConstructorAndKeepsTheValues) {
  Dtxt t(-3, 10, "System", Qt::black, "x", 0.5, 0.5, 100, 100);
  EXPECT_EQ(TestSupport::ui().messages, QStringList{"Exception: Dtxt Constructor"});
  EXPECT_FALSE(t.dtxtImage);
  EXPECT_EQ(t.sizeWidth, -3);
  // The position is set, 0.5 * 100 = 50, although the picture could not be made. A caller gets a
  // usable object without a picture, not an exception.
  EXPECT_EQ(t.x, 50);
}

TEST(Dtxt, SmallerRenderingUsesTheTopLeftOfTheSamePicture) {
  Dtxt t(151, 21, "System", Qt::black, "Nervus", 0, 0, 0, 0);
  // The address is kept to show that rendering at size 9 draws into the existing picture and does
  // not replace it.
  QImage* before = t.dtxtImage.get();
  t.CreateDtxtImage(9);
  EXPECT_EQ(t.dtxtImage.get(), before);
  EXPECT_EQ(t.dtxtImage->size(), neededInBox(151, 21, "Nervus"));
  const int height9 = int(GeneralMethods::riHeightDrawStringBold("System", 9));
  // Text of size 9 fills only the upper rows, so anything below, one row of slack allowed, would
  // be left over from the rendering at size 14.
  EXPECT_TRUE(rowsTransparentFrom(*t.dtxtImage, height9 + 1));
  EXPECT_GT(maxAlpha(*t.dtxtImage), 0);
}

TEST(Dtxt, LongTextStaysInsideTheBoxOnOneLine) {
  const QString longText = "Arteria circumflexa humeri posterior et anterior";
  Dtxt narrow(41, 21, "System", Qt::black, longText, 0, 0, 0, 0);
  Dtxt wide(1001, 21, "System", Qt::black, longText, 0, 0, 0, 0);
  EXPECT_EQ(narrow.dtxtImage->size(), neededInBox(41, 21, longText));
  // Cut short: what shows in the narrow box differs from the start of the whole text.
  EXPECT_NE(narrow.dtxtImage->copy(0, 0, 41, 21), wide.dtxtImage->copy(0, 0, 41, 21));
  EXPECT_TRUE(TestSupport::ui().messages.isEmpty());
}

TEST(Dtxt, CopiesTakeNineFieldsAndNeverThePicture) {
  Dtxt source(61, 17, "System", QColor(Qt::red), "Vena", 0.1, 0.2, 100, 100);
  // Values that 0.1 * 100 and 0.2 * 100 would not give, so the copy must take the stored position
  // and not work it out again.
  source.x = 7;
  source.y = 9;
  Dtxt target(0, 0, "System", Qt::black, "", 0, 0, 0, 0);
  target.CopyToMeFrom(&source);
  EXPECT_EQ(target.sizeWidth, 61);
  EXPECT_EQ(target.sizeHeight, 17);
  EXPECT_EQ(target.txtFont, "System");
  EXPECT_EQ(target.txtColor, QColor(Qt::red));
  EXPECT_EQ(target.txtContent, "Vena");
  EXPECT_DOUBLE_EQ(target.relativeX, 0.1);
  EXPECT_DOUBLE_EQ(target.relativeY, 0.2);
  EXPECT_EQ(target.x, 7);
  EXPECT_EQ(target.y, 9);
  EXPECT_FALSE(target.dtxtImage);

  Dtxt other(61, 17, "System", Qt::black, "Old", 0, 0, 0, 0);
  // A QImage value keeps its pixels even if the label draws into its own picture later.
  const QImage oldLook = *other.dtxtImage;
  source.CopyMeTo(&other);
  EXPECT_EQ(other.txtContent, "Vena");
  EXPECT_EQ(*other.dtxtImage, oldLook) << "the old text shows until it is rendered again";
  EXPECT_NE(other.dtxtImage.get(), source.dtxtImage.get());

  // A null partner is caught and shown in a message box, where the copy methods of Dot throw to
  // the caller.
  source.CopyMeTo(nullptr);
  target.CopyToMeFrom(nullptr);
  EXPECT_EQ(TestSupport::ui().messages,
            (QStringList{"Exception: Dtxt CopyMeTo", "Exception: Dtxt CopyToMeFrom"}));
}
