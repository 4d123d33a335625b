// A common laptop's screen: 1920 x 1080 at 1.5 screen pixels per layout pixel, 1280 x 720 in
// layout pixels. Every window lies within the screen, and every button and field can be
// reached; the chooser's list shows its last column whole.
#include "support/ScreenFile.h"
#include "support/WindowTable.h"

namespace {
[[maybe_unused]] const bool kScreen = useOffscreenScreen(1920, 1080, "1.5");
}  // namespace

using WindowTable::WindowsTest;

TEST_F(WindowsTest, EveryWindowFitsTheScreenAndEveryControlCanBeReached) {
  ASSERT_EQ(ScreenFit::availableArea().size(), QSize(1280, 720));
  eachWindow(
      [](const WindowTable::Case&, QWidget* window) { WindowTable::expectWithinReach(window); });
}

TEST_F(WindowsTest, TheChoosersCompactListShowsTheImageCountWhole) {
  ASSERT_TRUE(RememberWinInfo::isNetbook);
  expectImageCountWhole(false);
}
