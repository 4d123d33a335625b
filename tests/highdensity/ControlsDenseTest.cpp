// The picture-number strip and the transparency slider on a screen of two pixels per layout
// pixel: a click between layout pixels counts in the layout pixel it lies in.
#include <gtest/gtest.h>

#include "DenseScreen.h"
#include "controls/OrdinalOne.h"
#include "controls/TransparentControl.h"
#include "support/TestSupport.h"

// The strip's arrow zones are its first and last 30 layout pixels.
TEST(DenseStrip, AClickCountsInTheLayoutPixelItLiesIn) {
  struct Case {
    const char* name;
    double x;
    int selected;  // the cell chosen afterwards
  };
  for (const Case& c : {Case{"right half of the left arrow's last pixel", 29.5, 4},
                        Case{"left half of the first cell's first pixel", 30.5, 1},
                        Case{"right half of the last cell's last pixel", 442.5, 10},
                        Case{"left half of the right arrow's first pixel", 443.5, 6}}) {
    SCOPED_TRACE(c.name);
    QWidget window;
    window.resize(520, 200);
    auto* strip = new OrdinalOne();
    strip->setParent(&window);
    strip->applyDesignValues();
    strip->setGeometry(20, 100, 472, 30);
    strip->topCell = 10;
    strip->selectCell = 5;
    window.show();
    // The strip finds its cells by the lines of its last paint.
    strip->grab();
    DenseScreen::click(strip, QPointF(c.x, 15.5));
    EXPECT_EQ(strip->selectCell, c.selected);
  }
}

// The slider's end squares lie before and after the circle's track.
TEST(DenseSlider, AClickCountsInTheLayoutPixelItLiesIn) {
  struct Case {
    const char* name;
    double along;  // position along the track (downward)
    bool toOpaqueEnd;
    bool toTransparentEnd;
  };
  // The track of a 17 x 99 slider: the circle's top from 18 to 68, its diameter 13.
  for (const Case& c : {Case{"lower half of the upper square's last pixel", 17.5, true, false},
                        Case{"lower half of the track's last pixel", 81.5, false, false},
                        Case{"lower half of the lower square's first pixel", 82.5, false, true}}) {
    SCOPED_TRACE(c.name);
    TestSupport::clearRecorders();
    QWidget window;
    window.resize(300, 300);
    auto* slider = new TransparentControl(&window);
    slider->setGeometry(20, 20, 17, 99);
    window.show();
    slider->Event_Open();
    ASSERT_EQ(slider->mvCrcMinLeftTop, 18);
    ASSERT_EQ(slider->mvCrcMaxLeftTop, 68);
    ASSERT_EQ(slider->mvCrcDia, 13);
    const int middle = slider->mvCrcTop;
    DenseScreen::click(slider, QPointF(8.5, c.along));
    const int top = c.toOpaqueEnd ? 18 : c.toTransparentEnd ? 68 : middle;
    EXPECT_EQ(slider->mvCrcTop, top);
  }
}
