// The same laptop screen at 2 screen pixels per layout pixel: 960 x 540 in layout pixels, on
// which the chooser, the Inspector, the information and help windows and the removal window
// cannot show whole. Each lies within the screen all the same, and every button and field can
// be reached.
#include <QLabel>
#include <QTest>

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

namespace {
// Every place and size a window is given while it is up, its frame included.
class Geometries : public QObject {
 public:
  explicit Geometries(QWidget* window) : window_(window) { window->installEventFilter(this); }
  ~Geometries() override {
    if (window_) window_->removeEventFilter(this);
  }
  QList<QRect> seen;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Move || event->type() == QEvent::Resize)
      seen << window_->frameGeometry();
    return false;
  }

 private:
  QPointer<QWidget> window_;
};
}  // namespace

// Offered again while it is up, the chooser goes to its remembered place as its screen allows,
// and the Inspector to its place by its button, in one step: a window on show never passes
// through a place or size its screen cannot show whole.
TEST_F(WindowsTest, AWindowPlacedAgainWhileUpIsNeverBeyondTheScreen) {
  const QRect area = ScreenFit::availableArea();
  const std::pair<const char*, std::function<QWidget*()>> offers[] = {
      {"chooser",
       [&]() -> QWidget* {
         w->tiAutoOpen_Action();
         return winChooseAna::existing();
       }},
      {"Inspector",
       [&]() -> QWidget* {
         w->pbInspect->click();
         return Inspector::exists();
       }},
  };
  for (const auto& [name, offer] : offers) {
    SCOPED_TRACE(name);
    QWidget* window = offer();
    ASSERT_NE(window, nullptr);
    QApplication::processEvents();
    // Moved by the user where the offer puts it elsewhere.
    window->move(area.topLeft() + QPoint(5, 5));
    QApplication::processEvents();
    Geometries geometries(window);
    ASSERT_EQ(offer(), window);
    QApplication::processEvents();
    ASSERT_FALSE(geometries.seen.isEmpty());
    for (const QRect& g : geometries.seen)
      EXPECT_TRUE(area.contains(g))
          << g.x() << "," << g.y() << " " << g.width() << "x" << g.height() << " beyond "
          << area.width() << "x" << area.height();
    WindowTable::expectWithinReach(window);
  }
}

// At 2 screen pixels per layout pixel, each framed area of every window, lists included, shows
// one line on each of its four sides, as the window draws it, on a page that scrolls too.
TEST_F(WindowsTest, EveryFramedAreaShowsItsFourBorderLines) {
  ASSERT_EQ(w->devicePixelRatioF(), 2);
  expectFourBorderLinesInEveryWindow();
}

// On this screen the information window's page scrolls. Opened by the information sign or by
// the chosen object's name, it is placed by the width it shows at, its page's scroll bar
// included: its frame's right side lies 20 layout pixels within the screen's right edge, as it
// does where the page shows whole, not a scroll bar's breadth nearer.
TEST_F(WindowsTest, TheInformationWindowIsPlacedByTheWidthItShowsAt) {
  const QRect area = ScreenFit::availableArea();
  const std::pair<const char*, std::function<void()>> ways[] = {
      {"by the information sign",
       [&] {
         QTest::mouseClick(w->findChild<QLabel*>("labInfo"), Qt::LeftButton, {}, QPoint(5, 5));
       }},
      {"by the chosen object's name",
       [&] {
         // The pane chooses a dot of the picture shown, as a click on it does.
         AnaCanvas* pane = w->myAnatomyCanvas;
         ASSERT_FALSE(pane->aDot.isEmpty());
         pane->chosenDot = pane->aDot.first();
         w->showChosenObject(pane->chosenDot->recordID);
         QTest::mouseClick(w->stChosenDotAnaEng, Qt::LeftButton, {}, QPoint(5, 5));
       }},
  };
  for (const auto& [way, open] : ways) {
    SCOPED_TRACE(way);
    TestSupport::clearRecorders();
    open();
    QWidget* info = WindowTable::shownByServices();
    ASSERT_NE(info, nullptr);
    QApplication::processEvents();
    QScrollArea* page = WindowTable::pageScroll(info);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->verticalScrollBar()->isVisible()) << "the page shows whole";
    const QRect frame = info->frameGeometry();
    EXPECT_NEAR(area.right() - frame.right(), 20, 1)
        << "frame " << frame.x() << "," << frame.y() << " " << frame.width() << "x"
        << frame.height() << " in " << area.width() << "x" << area.height();
    EXPECT_TRUE(area.contains(frame));
    info->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}
