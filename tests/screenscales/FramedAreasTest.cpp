// A desktop's screen of 1920 x 1080 layout pixels at a density its scaling offers: 1.25, 1.5,
// 1.75 or 2 screen pixels per layout pixel, from SCREEN_SCALE (ctest runs the program at each;
// 1.25 without it). Every window keeps its design size there, so each framed area lies where it
// does on a desktop, most of them starting or ending within a screen pixel.
#include <cmath>

#include "support/ScreenFile.h"
#include "support/WindowTable.h"

namespace {
QByteArray scaleText() {
  const QByteArray given = qgetenv("SCREEN_SCALE");
  return given.isEmpty() ? QByteArray("1.25") : given;
}

[[maybe_unused]] const bool kScreen = useOffscreenScreen(
    static_cast<int>(std::ceil(1920 * scaleText().toDouble())),
    static_cast<int>(std::ceil(1080 * scaleText().toDouble())), scaleText().constData());
}  // namespace

using WindowTable::WindowsTest;

// Each framed area of every window, lists included, shows one line on each of its four sides,
// as the window draws it.
TEST_F(WindowsTest, EveryFramedAreaShowsOneLineOnEachSide) {
  ASSERT_EQ(ScreenFit::availableArea().size(), QSize(1920, 1080));
  ASSERT_EQ(w->devicePixelRatioF(), scaleText().toDouble());
  expectFourBorderLinesInEveryWindow();
}

// Clicked into, each one-line field shows its line on each side and nothing more: the focus
// colours the line and leaves no glow inside it.
TEST_F(WindowsTest, EveryFocusedFieldShowsOneLineOnEachSide) {
  ASSERT_EQ(w->devicePixelRatioF(), scaleText().toDouble());
  expectFourBorderLinesOnEveryFocusedField();
}
