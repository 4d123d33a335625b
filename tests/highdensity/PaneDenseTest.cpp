// The image pane on a screen of two pixels per layout pixel: drawn at the screen's resolution,
// with every position and hit test still in layout pixels.
#include <gtest/gtest.h>

#include <QFile>
#include <QTest>

#include "DenseScreen.h"
#include "series/PaneFixture.h"

namespace {

// A picture of one-pixel squares of black and white.
QImage checkerboard(int w, int h) {
  QImage img(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) img.setPixel(x, y, (x + y) % 2 ? 0xFFFFFFFF : 0xFF000000);
  return img;
}

// Counts the paints a widget receives.
class PaintCounter : public QObject {
 public:
  int paints = 0;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
};

class DensePane : public PaneTest {
 protected:
  // A series of one picture in a window that fits it into a 499 x 299 pane (at half its size
  // or at its own).
  void show(const QImage& picture) {
    const QString f = folder("Dense");
    ASSERT_TRUE(picture.save(f + "/p.png"));
    open(f);
    host.window = {499, 299 + 45 + 120};
  }
  void showPicture() {
    pane->showPicture_indexPriPict();
    ASSERT_EQ(pane->size(), QSize(499, 299));
  }
  // The pane is shown and painted; true when it then comes to rest: five rounds of the event
  // loop in a row bring no paint, within 200 rounds.
  bool showsAndComesToRest() {
    PaintCounter counter;
    pane->installEventFilter(&counter);
    pane->show();
    if (!QTest::qWaitForWindowExposed(pane.get())) return false;
    int quiet = 0;
    for (int round = 0; round < 200 && quiet < 5; ++round) {
      const int before = counter.paints;
      QCoreApplication::processEvents();
      quiet = counter.paints == before ? quiet + 1 : 0;
    }
    pane->removeEventFilter(&counter);
    return counter.paints > 0 && quiet == 5;
  }
};

}  // namespace

// A picture twice the pane's layout size shows each of its pixels on a pixel of the screen.
TEST_F(DensePane, APictureKeepsEveryPixelTheScreenHasRoomFor) {
  const QImage picture = checkerboard(998, 598);
  show(picture);
  showPicture();
  const QImage screen = DenseScreen::shown(*pane);
  ASSERT_EQ(screen.size(), picture.size());
  int wrong = 0;
  for (int y = 0; y < screen.height(); ++y)
    for (int x = 0; x < screen.width(); ++x)
      if (screen.pixel(x, y) != picture.pixel(x, y)) ++wrong;
  EXPECT_EQ(wrong, 0);
}

// Dots and labels are drawn at the screen's resolution too, where they stand in layout pixels.
TEST_F(DensePane, DotsAndLabelsAreDrawnAtTheScreensResolution) {
  QImage plain(998, 598, QImage::Format_RGB32);
  plain.fill(kGround);
  show(plain);
  PictInfo& rec = *pane->aPictInfo[0];
  rec.appendDotWithThesePropertiesTo_aDotPI(37, 0.25, 0.5, 0, 0, 8, 1);
  rec.appendDtxtWithThesePropertiesTo_aDtxtPI(121, 19, "System", Qt::white, "Label", 0.75, 0.5, 0,
                                              0);
  showPicture();
  ASSERT_EQ(pane->aDot.size(), 1);
  ASSERT_EQ(pane->aDtxt.size(), 1);
  const QImage screen = DenseScreen::shown(*pane);
  struct Item {
    const char* name;
    QRect box;
  };
  for (const Item& item : {Item{"dot", AnaCanvas::boxOf(*pane->aDot[0])},
                           Item{"label", AnaCanvas::boxOf(*pane->aDtxt[0])}}) {
    SCOPED_TRACE(item.name);
    // Where the item stands: its box in layout pixels, as on an ordinary screen.
    EXPECT_GT(DenseScreen::pixelsWithDetail(screen, item.box), 10);
    EXPECT_EQ(DenseScreen::pixelsWithDetail(screen, item.box.adjusted(-6, -6, 6, 6)),
              DenseScreen::pixelsWithDetail(screen, item.box));
  }
}

// A click chooses what is drawn under the pointer: the layout pixel a position between the
// screen's pixels lies in is the one it rounds down to.
TEST_F(DensePane, AClickBetweenLayoutPixelsChoosesWhatIsDrawnUnderIt) {
  // At its own size the dot is drawn at its full diameter.
  QImage plain(499, 299, QImage::Format_RGB32);
  plain.fill(kGround);
  show(plain);
  pane->aPictInfo[0]->appendDotWithThesePropertiesTo_aDotPI(15, 0.5, 0.5, 0, 0, 8, 1);
  // The editing mode, where only a click on a dot chooses it.
  SpecificMethods::omnipotent = true;
  showPicture();
  ASSERT_EQ(pane->aDot.size(), 1);
  const DotPtr dot = pane->aDot[0];
  ASSERT_EQ(dot->scaleDiaDot, 15);
  const int x = dot->x;
  const int y = dot->y;
  // The dot answers in the layout pixels x - 6 .. x + 6 (and so for y).
  struct Case {
    const char* name;
    QPointF at;
    bool chosen;
  };
  for (const Case& c : {Case{"right half of the last pixel in", {x + 6.5, y + 0.5}, true},
                        Case{"lower half of the last pixel in", {x + 0.5, y + 6.5}, true},
                        Case{"right half of the pixel before the first", {x - 6.5, y + 0.5}, false},
                        Case{"lower half of the pixel above the first", {x + 0.5, y - 6.5}, false},
                        Case{"left half of the first pixel in", {x - 5.5, y + 0.5}, true}}) {
    SCOPED_TRACE(c.name);
    pane->chosenDot = nullptr;
    DenseScreen::click(pane.get(), c.at);
    EXPECT_EQ(pane->chosenDot == dot, c.chosen);
    // Nothing moved.
    EXPECT_EQ(dot->x, x);
    EXPECT_EQ(dot->y, y);
  }
}

// A pane's picture made for a screen of another density is made anew for the pane's screen
// once, and the pane comes to rest.
TEST_F(DensePane, APictureMadeForAnotherScreenIsMadeAnewForThisOne) {
  QImage plain(998, 598, QImage::Format_RGB32);
  plain.fill(kGround);
  show(plain);
  showPicture();
  // Made on the screen the window came from, of one pixel per layout pixel.
  pane->scaledShowPict.setDevicePixelRatio(1);
  EXPECT_TRUE(showsAndComesToRest());
  EXPECT_EQ(pane->scaledShowPict.devicePixelRatio(), DenseScreen::kRatio);
}

// A pane whose series lost its pictures keeps its last picture, made for a screen of another
// density. That picture cannot be made anew for this screen; the pane paints it and comes to
// rest instead of asking for it again on every paint.
TEST_F(DensePane, APictureThatCannotBeMadeForTheScreenIsNotAskedForOnEveryPaint) {
  QImage plain(998, 598, QImage::Format_RGB32);
  plain.fill(kGround);
  show(plain);
  showPicture();
  // The folder is emptied and listed anew: no picture is shown any more.
  ASSERT_TRUE(QFile::remove(folder("Dense") + "/p.png"));
  pane->FindAndOrderPictInfo();
  ASSERT_FALSE(pane->hasShownPicture());
  ASSERT_FALSE(pane->scaledShowPict.isNull());
  pane->scaledShowPict.setDevicePixelRatio(1);
  EXPECT_TRUE(showsAndComesToRest());
  EXPECT_EQ(pane->scaledShowPict.devicePixelRatio(), 1);
}
