// A desktop's screen, 1920 x 1080 at one screen pixel per layout pixel: every window fits, and
// keeps its design size with nothing scrolling; the chooser's list shows its last column whole
// beside its scroll bar.
#include "support/ScreenFile.h"
#include "support/WindowTable.h"

namespace {
[[maybe_unused]] const bool kScreen = useOffscreenScreen(1920, 1080, "1");
}  // namespace

using WindowTable::WindowsTest;

TEST_F(WindowsTest, EveryWindowKeepsItsDesignSize) {
  ASSERT_EQ(ScreenFit::availableArea().size(), QSize(1920, 1080));
  eachWindow([](const WindowTable::Case& c, QWidget* window) {
    WindowTable::expectWithinReach(window);
    if (c.design.isValid()) {
      EXPECT_EQ(window->size() - QSize(0, WindowTable::menuBarHeight(window)), c.design);
    }
    if (QScrollArea* scroll = WindowTable::pageScroll(window)) {
      EXPECT_EQ(scroll->size(), scroll->widget()->size());
      EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible());
      EXPECT_FALSE(scroll->verticalScrollBar()->isVisible());
    }
  });
}

TEST_F(WindowsTest, TheChoosersListShowsTheImageCountWholeBesideItsScrollBar) {
  expectImageCountWhole(true);
}

// Each framed area of every window, lists included, shows one line on each of its four sides, as
// the window draws it.
TEST_F(WindowsTest, EveryFramedAreaShowsItsFourBorderLines) {
  ASSERT_EQ(w->devicePixelRatioF(), 1);
  expectFourBorderLinesInEveryWindow();
}

// Clicked into, each one-line field shows its line on each side and nothing more.
TEST_F(WindowsTest, EveryFocusedFieldShowsItsFourBorderLines) {
  ASSERT_EQ(w->devicePixelRatioF(), 1);
  expectFourBorderLinesOnEveryFocusedField();
}
