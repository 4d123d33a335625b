// A common laptop's screen: 1920 x 1080 at 1.5 screen pixels per layout pixel, 1280 x 720 in
// layout pixels. Every window lies within the screen, and every button and field can be
// reached; the chooser's list shows its last column whole.
#include <QAbstractScrollArea>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextEdit>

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

// Every label of the chooser has room for its text whole, the ink of its first and last letters
// included, at this screen's density.
TEST_F(WindowsTest, TheChoosersLabelsShowTheirTextWhole) {
  w->tiAutoOpen_Action();
  winChooseAna* chooser = winChooseAna::existing();
  ASSERT_NE(chooser, nullptr);
  QApplication::processEvents();
  ASSERT_EQ(chooser->devicePixelRatioF(), 1.5);
  for (QLabel* label : chooser->findChildren<QLabel*>()) {
    if (!label->isVisible() || label->text().isEmpty() || label->textFormat() != Qt::PlainText)
      continue;
    SCOPED_TRACE(label->text().toStdString());
    const QFontMetricsF metrics(label->font(), label);
    const QRectF ink = metrics.boundingRect(label->text());
    const qreal needed = std::max(metrics.horizontalAdvance(label->text()), ink.right()) -
                         std::min<qreal>(0, ink.left());
    EXPECT_GE(label->contentsRect().width(), needed);
  }
  chooser->previewLoader().waitForIdle();
  chooser->close();
}

// At 1.5 screen pixels per layout pixel, each framed area of every window, lists included, shows
// one line on each of its four sides, as the window draws it: neither the area's contents nor
// what lies beside it cover a line.
TEST_F(WindowsTest, EveryFramedAreaShowsItsFourBorderLines) {
  ASSERT_EQ(w->devicePixelRatioF(), 1.5);
  expectFourBorderLinesInEveryWindow();
}
