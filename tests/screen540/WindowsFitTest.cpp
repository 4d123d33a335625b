// The same laptop screen at 2 screen pixels per layout pixel: 960 x 540 in layout pixels, on
// which the chooser, the Inspector, the information and help windows and the removal window
// cannot show whole. Each lies within the screen all the same, and every button and field can
// be reached.
#include "support/ScreenFile.h"
#include "support/WindowTable.h"

namespace {
[[maybe_unused]] const bool kScreen = useOffscreenScreen(1920, 1080, "2");
}  // namespace

using WindowTable::WindowsTest;

TEST_F(WindowsTest, EveryWindowFitsTheScreenAndEveryControlCanBeReached) {
  ASSERT_EQ(ScreenFit::availableArea().size(), QSize(960, 540));
  eachWindow(
      [](const WindowTable::Case&, QWidget* window) { WindowTable::expectWithinReach(window); });
}
