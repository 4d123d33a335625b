// Every window on a real window manager: its frame, title bar included, lies within the area the
// window manager leaves to windows, each time it shows; moved to a screen of another density, it
// keeps its size in layout pixels as far as that screen allows. Run on X by on_window_manager.sh,
// which starts an X server and a window manager for each set of screens it tries.
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <iostream>

#include "mainwindow/winDeity.h"
#include "support/WindowTable.h"
#include "windowmanager/XFrames.h"

namespace {

class WindowFramesTest : public WindowTable::WindowsTest {
 protected:
  void SetUp() override {
    if (QGuiApplication::platformName() != "xcb")
      GTEST_SKIP() << "needs X with a window manager (on_window_manager.sh starts them)";
    area = XFrames::workArea();
    ASSERT_FALSE(area.isEmpty()) << "the window manager tells no work area";
    WindowsTest::SetUp();
  }

  // The window's frame as the window manager drew it lies within the work area; the figures go
  // to the output under the name given.
  void expectFramedWithin(const std::string& name, QWidget* window) {
    const XFrames::Frame f = XFrames::settledFrame(window);
    ASSERT_TRUE(f.viewable) << name << ": the window manager did not show the window";
    const QRect outer = f.outer();
    std::cout << "frame of " << name << ": " << outer.x() << "," << outer.y() << " "
              << outer.width() << "x" << outer.height() << '\n';
    EXPECT_TRUE(area.contains(outer))
        << name << ": frame " << outer.x() << "," << outer.y() << " " << outer.width() << "x"
        << outer.height() << " beyond the work area " << area.width() << "x" << area.height();
  }

  QRect area;
};

TEST_F(WindowFramesTest, EveryWindowsFrameLiesWithinTheWorkArea) {
  eachWindow(
      [&](const WindowTable::Case& c, QWidget* window) { expectFramedWithin(c.name, window); });
}

// The full-window palette, opened from the View menu over the main window.
TEST_F(WindowFramesTest, TheFullWindowPalettesFrameLiesWithinTheWorkArea) {
  MenuBarBuilder::findItem(w->menuBar(), "ViewFullWindow")->trigger();
  ASSERT_NE(winDeity::existing(), nullptr);
  expectFramedWithin("full-window palette", winDeity::existing());
  MenuBarBuilder::findItem(w->menuBar(), "ViewNormalWindow")->trigger();
}

// Placed again by the code that opens them while they are up: the Inspector by its button, the
// chooser by the main window's offer.
TEST_F(WindowFramesTest, AWindowPlacedAgainWhileUpStaysWithinTheWorkArea) {
  w->pbInspect->click();
  ASSERT_NE(Inspector::exists(), nullptr);
  expectFramedWithin("Inspector", Inspector::exists());
  w->pbInspect->click();
  expectFramedWithin("Inspector again", Inspector::exists());
  Inspector::exists()->close();
  w->tiAutoOpen_Action();
  ASSERT_NE(winChooseAna::existing(), nullptr);
  expectFramedWithin("chooser", winChooseAna::existing());
  w->tiAutoOpen_Action();
  expectFramedWithin("chooser again", winChooseAna::existing());
  winChooseAna::existing()->previewLoader().waitForIdle();
}

// Dragged by the window manager from a screen of one screen pixel per layout pixel onto one of
// two and back: on the dense screen the window keeps its size in layout pixels, limited by that
// screen's available area and never below its least size; back on the plain one it is whole.
TEST_F(WindowFramesTest, EveryWindowKeepsItsSizeOnAScreenOfAnotherDensity) {
  QList<QScreen*> screens = QGuiApplication::screens();
  if (screens.size() < 2) GTEST_SKIP() << "needs two screens of different densities";
  std::sort(screens.begin(), screens.end(),
            [](QScreen* a, QScreen* b) { return a->devicePixelRatio() < b->devicePixelRatio(); });
  QScreen* plain = screens.first();
  QScreen* dense = screens.last();
  ASSERT_EQ(dense->devicePixelRatio(), 2 * plain->devicePixelRatio());
  eachWindow([&](const WindowTable::Case&, QWidget* window) {
    // A screen's place on the desktop is the same in screen and in layout pixels.
    const auto onto = [&](QScreen* screen) {
      XFrames::movedTo(window, screen->geometry().topLeft() + QPoint(40, 40));
      ASSERT_TRUE(TestSupport::spinUntil([&] { return window->screen() == screen; }));
      XFrames::settledFrame(window);
    };
    // Dragged once the window manager has shown it, as a user can.
    XFrames::settledFrame(window);
    onto(plain);
    const QSize size = window->size();
    for (QScreen* screen : {dense, plain}) {
      SCOPED_TRACE(("on " + screen->name()).toStdString());
      onto(screen);
      const QSize room =
          ScreenFit::availableArea(window).size().shrunkBy(ScreenFit::frameOf(window));
      // A page limited by the screen may add a scroll bar across it.
      const QSize want = size.boundedTo(room);
      EXPECT_GE(window->width(), want.width() - 1);
      EXPECT_GE(window->height(), want.height() - 1);
      EXPECT_LE(window->width(), std::max(size.width(), room.width()));
      EXPECT_LE(window->height(), std::max(size.height(), room.height()));
      EXPECT_GE(window->width(), window->minimumWidth());
      EXPECT_GE(window->height(), window->minimumHeight());
      WindowTable::expectWithinReach(window);
    }
  });
}

}  // namespace
