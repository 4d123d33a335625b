// Every window on a real window manager: its frame, title bar included, lies within the area the
// window manager leaves to windows from the moment it first shows, and stays where it first
// showed; a window the user placed stays there when restored from minimized; moved to a screen
// of another density, a window keeps its size in layout pixels as far as that screen allows.
// Run on X by on_window_manager.sh, which starts an X server and a window manager for each set
// of screens it tries.
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <algorithm>
#include <iostream>

#include "mainwindow/winDeity.h"
#include "support/WindowTable.h"
#include "windowmanager/XFrames.h"

namespace {

using XFrames::Frame;
using XFrames::inScreenPixels;
using XFrames::near;
using XFrames::text;

class WindowFramesTest : public WindowTable::WindowsTest {
 protected:
  void SetUp() override {
    if (QGuiApplication::platformName() != "xcb")
      GTEST_SKIP() << "needs X with a window manager (on_window_manager.sh starts them)";
    area = XFrames::workArea();
    ASSERT_FALSE(area.isEmpty()) << "the window manager tells no work area";
    WindowsTest::SetUp();
  }

  // Each window's frame as it first shows, read before the viewer handles anything more.
  void opened(QWidget* window) override {
    firsts.removeIf([](const auto& first) { return first.first.isNull(); });
    for (const auto& first : firsts)
      if (first.first == window) return;
    firsts.append({QPointer<QWidget>(window), XFrames::firstFrame(window)});
  }

  Frame firstOf(const QWidget* window) const {
    for (const auto& first : firsts)
      if (first.first == window) return first.second;
    return {};
  }

  // The window's frame as the window manager drew it lies within the work area as it first
  // shows and once settled, and the window stays where it first showed, at the size it first
  // showed at; the figures go to the output under the name given.
  void expectWholeFromTheStart(const std::string& name, QWidget* window,
                               QRect* settledFrame = nullptr) {
    const Frame first = firstOf(window);
    ASSERT_TRUE(first.viewable) << name << ": the window manager did not show the window";
    const std::optional<Frame> settled = XFrames::settledFrame(window);
    ASSERT_TRUE(settled) << name << ": the window did not settle";
    std::cout << "frame of " << name << ": first " << text(first.outer()) << ", settled "
              << text(settled->outer()) << '\n';
    EXPECT_TRUE(area.contains(first.outer())) << name << ": first frame " << text(first.outer())
                                              << " beyond the work area " << text(area);
    EXPECT_TRUE(area.contains(settled->outer()))
        << name << ": frame " << text(settled->outer()) << " beyond the work area " << text(area);
    EXPECT_TRUE(near(first.outer(), settled->outer()))
        << name << ": first shown at " << text(first.outer()) << ", then at "
        << text(settled->outer());
    if (settledFrame) *settledFrame = settled->outer();
  }

  QRect area;
  QList<std::pair<QPointer<QWidget>, Frame>> firsts;
};

TEST_F(WindowFramesTest, EveryWindowsFrameLiesWithinTheWorkArea) {
  eachWindow([&](const WindowTable::Case& c, QWidget* window) {
    expectWholeFromTheStart(c.name, window);
  });
}

// The full-window palette, opened from the View menu over the main window.
TEST_F(WindowFramesTest, TheFullWindowPalettesFrameLiesWithinTheWorkArea) {
  MenuBarBuilder::findItem(w->menuBar(), "ViewFullWindow")->trigger();
  ASSERT_NE(winDeity::existing(), nullptr);
  opened(winDeity::existing());
  expectWholeFromTheStart("full-window palette", winDeity::existing());
  MenuBarBuilder::findItem(w->menuBar(), "ViewNormalWindow")->trigger();
}

// The Inspector opens at one place whichever way the user opens it: by its button, or with
// Shift and Option held by the information sign or the window's lower left corner, and stays
// there when its button is pressed again while it is up; the chooser stays where the main
// window's offer put it when offered again.
TEST_F(WindowFramesTest, AWindowPlacedAgainWhileUpStaysWhereItFirstShowed) {
  // The hidden spot of the splash switches the shortcuts on.
  w->cnvRodevSplash_MouseDown(60, 75);
  ASSERT_TRUE(w->developerEnabled());
  const auto withShortcutKeys = [&](const std::function<void()>& click) {
    XFrames::ask("xdotool", {"keydown", "shift", "keydown", "alt"});
    click();
    XFrames::ask("xdotool", {"keyup", "alt", "keyup", "shift"});
  };
  const Qt::KeyboardModifiers keys = Qt::ShiftModifier | Qt::AltModifier;
  const std::pair<std::string, std::function<void()>> ways[] = {
      {"by its button", [&] { w->pbInspect->click(); }},
      {"by the information sign",
       [&] {
         withShortcutKeys([&] {
           QTest::mouseClick(w->findChild<QLabel*>("labInfo"), Qt::LeftButton, keys, QPoint(5, 5));
         });
       }},
      {"by the corner",
       [&] {
         const QPoint corner = w->content()->mapTo(w, QPoint(5, w->content()->height() - 5));
         withShortcutKeys([&] { QTest::mouseClick(w, Qt::LeftButton, keys, corner); });
       }},
  };
  std::optional<QRect> place;
  for (const auto& [way, open] : ways) {
    SCOPED_TRACE(way);
    TestSupport::clearRecorders();
    open();
    QPointer<QWidget> inspector = Inspector::exists();
    ASSERT_NE(inspector, nullptr);
    opened(inspector);
    QRect settled;
    expectWholeFromTheStart("Inspector " + way, inspector, &settled);
    if (!place) place = settled;
    EXPECT_TRUE(near(settled, *place)) << text(settled) << " after " << text(*place);
    w->pbInspect->click();
    expectWholeFromTheStart("Inspector again " + way, inspector, &settled);
    EXPECT_TRUE(near(settled, *place)) << text(settled) << " after " << text(*place);
    inspector->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(TestSupport::spinUntil([&] { return inspector.isNull(); }));
  }
  w->tiAutoOpen_Action();
  ASSERT_NE(winChooseAna::existing(), nullptr);
  opened(winChooseAna::existing());
  expectWholeFromTheStart("chooser", winChooseAna::existing());
  w->tiAutoOpen_Action();
  expectWholeFromTheStart("chooser again", winChooseAna::existing());
  winChooseAna::existing()->previewLoader().waitForIdle();
}

// Dragged partly off the work area's right and bottom edges, minimized and restored as a user
// does it, each window the window manager lets the user minimize comes back where it was left.
TEST_F(WindowFramesTest, AWindowTheUserPlacedStaysThereWhenRestored) {
  eachWindow([&](const WindowTable::Case&, QWidget* window) {
    const std::optional<Frame> shown = XFrames::settledFrame(window);
    ASSERT_TRUE(shown) << "the window did not settle";
    const QString id = XFrames::idOf(window);
    if (!XFrames::ask("xprop", {"-id", id, "_NET_WM_ALLOWED_ACTIONS"})
             .contains("_NET_WM_ACTION_MINIMIZE"))
      return;
    // A third of the frame beyond each edge.
    const QRect outer = shown->outer();
    ASSERT_TRUE(XFrames::droppedAt(
        window,
        area.bottomRight() + QPoint(1, 1) - QPoint(outer.width() * 2 / 3, outer.height() * 2 / 3)))
        << "the window manager did not move the window";
    const std::optional<Frame> left = XFrames::settledFrame(window);
    ASSERT_TRUE(left) << "the window did not settle where it was dragged";
    ASSERT_FALSE(area.contains(left->outer())) << text(left->outer());
    XFrames::ask("xdotool", {"windowminimize", id});
    ASSERT_TRUE(TestSupport::spinUntil([&] { return window->isMinimized(); }));
    XFrames::ask("xdotool", {"windowactivate", id});
    ASSERT_TRUE(TestSupport::spinUntil([&] { return !window->isMinimized(); }));
    const std::optional<Frame> restored = XFrames::settledFrame(window);
    ASSERT_TRUE(restored) << "the window did not settle once restored";
    EXPECT_TRUE(near(restored->outer(), left->outer()))
        << "left at " << text(left->outer()) << ", restored at " << text(restored->outer());
  });
}

// With the main window on either of two monitors, of one and of two screen pixels per layout
// pixel, whichever is the primary one: the information window (by the information sign), the
// help (by its button), the Inspector (by its button) and the chooser (as the main window offers
// it first in a run) open on the main window's monitor at its right side, and the About window and
// the terminology sheet on that monitor, from their first frame. Each is placed from the
// monitor's own origin, which is not the desktop's for the one on the right.
TEST_F(WindowFramesTest, EveryWindowOpensOnTheMainWindowsMonitor) {
  const QList<QScreen*> screens = QGuiApplication::screens();
  if (screens.size() < 2) GTEST_SKIP() << "needs two monitors";
  std::cout << "primary screen " << QGuiApplication::primaryScreen()->name().toStdString() << '\n';
  const struct {
    std::string name;
    bool atRight;
    std::function<QWidget*()> open;
  } ways[] = {
      {"information", true,
       [&]() -> QWidget* {
         QTest::mouseClick(w->findChild<QLabel*>("labInfo"), Qt::LeftButton, {}, QPoint(5, 5));
         return WindowTable::shownByServices();
       }},
      {"help", true,
       [&]() -> QWidget* {
         w->pbSA_Help->click();
         return WindowTable::shownByServices();
       }},
      {"Inspector", true,
       [&]() -> QWidget* {
         w->pbInspect->click();
         return Inspector::exists();
       }},
      {"chooser", true,
       [&]() -> QWidget* {
         // Its first offer in a run: later ones take it back where it was last closed.
         RememberWinInfo::winChoseAnaLeft = -1;
         w->tiAutoOpen_Action();
         return winChooseAna::existing();
       }},
      {"about", false,
       [&]() -> QWidget* {
         w->_miAbout_Action();
         return WindowTable::shownByServices();
       }},
      {"terminology", false,
       [&]() -> QWidget* {
         AppWindows::hooks().showTerAna();
         return WindowTable::shownByServices();
       }},
  };
  for (QScreen* screen : screens) {
    SCOPED_TRACE(("main window on " + screen->name()).toStdString());
    if (w->screen() != screen) {
      ASSERT_TRUE(XFrames::droppedAt(w, screen->geometry().topLeft() + QPoint(40, 40)))
          << "the window manager did not move the main window";
      ASSERT_TRUE(TestSupport::spinUntil([&] { return w->screen() == screen; }));
      ASSERT_TRUE(XFrames::settledFrame(w)) << "the main window did not settle";
    }
    const QRect monitor = inScreenPixels(screen);
    for (const auto& way : ways) {
      SCOPED_TRACE(way.name);
      TestSupport::clearRecorders();
      QPointer<QWidget> window = way.open();
      ASSERT_NE(window, nullptr);
      opened(window);
      const Frame first = firstOf(window);
      ASSERT_TRUE(first.viewable) << "the window manager did not show the window";
      const QRect outer = first.outer();
      std::cout << way.name << " with the main window on " << screen->name().toStdString()
                << ": first frame " << text(outer) << " on " << text(monitor) << '\n';
      EXPECT_TRUE(monitor.adjusted(-1, -1, 1, 1).contains(outer))
          << "first frame " << text(outer) << " beyond the main window's monitor " << text(monitor);
      // Nearer the monitor's right edge than its left, or as wide as the monitor.
      if (way.atRight) {
        EXPECT_LE(monitor.right() - outer.right(), std::max(outer.left() - monitor.left(), 1))
            << "first frame " << text(outer) << " at the left side of " << text(monitor);
      }
      if (winChooseAna* chooser = winChooseAna::existing()) chooser->previewLoader().waitForIdle();
      window->close();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      firsts.clear();
    }
  }
}

// Dragged by the window manager from a screen of one screen pixel per layout pixel onto one of
// two and back: each window first shows at its settled frame and opens at its design size as
// far as the screen it opens on allows;
// on the dense screen it keeps its size in layout pixels, limited by that screen's available
// area and never below its least size; back on the plain one it is whole; and each time it lies
// where it was dropped, as far as the screen allows.
TEST_F(WindowFramesTest, EveryWindowKeepsItsSizeOnAScreenOfAnotherDensity) {
  QList<QScreen*> screens = QGuiApplication::screens();
  if (screens.size() < 2) GTEST_SKIP() << "needs two screens of different densities";
  std::sort(screens.begin(), screens.end(),
            [](QScreen* a, QScreen* b) { return a->devicePixelRatio() < b->devicePixelRatio(); });
  QScreen* plain = screens.first();
  QScreen* dense = screens.last();
  ASSERT_EQ(dense->devicePixelRatio(), 2 * plain->devicePixelRatio());
  std::cout << "primary screen " << QGuiApplication::primaryScreen()->name().toStdString() << '\n';
  eachWindow([&](const WindowTable::Case& c, QWidget* window) {
    const auto expectKept = [&](const QSize& size) {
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
    };
    // Its first frame is its settled one, whichever monitor is the primary one.
    expectWholeFromTheStart(c.name, window);
    const QSize design = WindowTable::designOf(c);
    const QSize size =
        design.isValid() ? design + QSize(0, WindowTable::menuBarHeight(window)) : window->size();
    {
      SCOPED_TRACE(("opened on " + window->screen()->name()).toStdString());
      expectKept(size);
    }
    // Dragged once the window manager has shown it, as a user can.
    for (QScreen* screen : {plain, dense, plain}) {
      SCOPED_TRACE(("on " + screen->name()).toStdString());
      const bool otherDensity = window->screen() != screen;
      const std::optional<Frame> dropped =
          XFrames::droppedAt(window, screen->geometry().topLeft() + QPoint(40, 40));
      ASSERT_TRUE(dropped) << "the window manager did not move the window";
      // The window manager answers the viewer's own resize after the size hints of the new
      // screen, as on a busy machine.
      if (otherDensity) XFrames::windowManagerLate(500);
      ASSERT_TRUE(TestSupport::spinUntil([&] { return window->screen() == screen; }));
      const std::optional<Frame> settled = XFrames::settledFrame(window);
      ASSERT_TRUE(settled) << "the window did not settle";
      expectKept(size);
      const QRect where = ScreenFit::movedInside(
          QRect(dropped->outer().topLeft(), settled->outer().size()), inScreenPixels(screen));
      EXPECT_TRUE(near(settled->outer(), where))
          << "at " << text(settled->outer()) << " where dropped at " << text(where);
    }
  });
}

}  // namespace
