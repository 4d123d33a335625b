// The keyboard's way through the main window: Tab visits the buttons, check boxes and text areas
// in their design order, Space presses a focused turn button, and a focused button or box
// leaves the arrow keys to the series.
#include <QApplication>
#include <QTest>
#include <QToolButton>

#include "SeriesWindowFixture.h"
#include "canvas/AnaCanvas.h"
#include "database/SpecificMethods.h"
#include "inspector/Inspector.h"

namespace {
class KeyboardFocusTest : public SeriesWindowTest {
 protected:
  // The adjustment a turn button asks for: 1 clockwise, 2 anticlockwise, 3 left-right,
  // 4 top-bottom.
  int adjustmentOf(QToolButton* b) const {
    return b == w->bbCW ? 1 : b == w->bbCCW ? 2 : b == w->bbRL ? 3 : 4;
  }
  void TearDown() override {
    if (Inspector* open = Inspector::exists()) open->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    SeriesWindowTest::TearDown();
  }
  // A series open in the editing mode, the Inspector closed again and the headings shown.
  void editingWithHeadings() {
    openSeries("Chest_Radiograph");
    Inspector::install();
    w->pbInspect->click();
    ASSERT_NE(Inspector::exists(), nullptr);
    Inspector::exists()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    w->cbShowHead->click();
    ASSERT_FALSE(w->efHead1->isHidden());
  }
};
}  // namespace

TEST_F(KeyboardFocusTest, TabFollowsTheDesignOrder) {
  ASSERT_NO_FATAL_FAILURE(editingWithHeadings());
  // The stops on show, in their design order; "Label" is on show but no stop.
  EXPECT_EQ(TestSupport::names(TestSupport::tabCycle(w->pbCopyShowing2Pict)),
            QStringList({"pbCopyShowing2Pict", "pbPict2Showing", "pbSaveXML", "pbDotInfo",
                         "pbInspect", "cbOmnipotent", "bbCW", "bbSS", "bbRL", "bbCCW", "efCaption",
                         "efHead1", "efHead2", "cbShowHead"}));

  // Every control on show and enabled: the whole order, without the three that are no stops.
  for (QWidget* c : w->content()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    c->setVisible(true);
    c->setEnabled(true);
  }
  EXPECT_EQ(TestSupport::names(TestSupport::tabCycle(w->pbFillArray)),
            QStringList(
                {"pbFillArray",        "pbNext",         "pbPrevious", "pbEnd",     "pbStart",
                 "pbCopyShowing2Pict", "pbPict2Showing", "pbSaveXML",  "pbDotInfo", "pbInspect",
                 "cbOmnipotent",       "bbCW",           "bbSS",       "bbRL",      "bbCCW",
                 "pbSelectImg",        "efCaption",      "efHead1",    "efHead2",   "cbShowHead"}));
}

TEST_F(KeyboardFocusTest, TheArrowKeysStepTheSeriesWhateverButtonHasTheFocus) {
  ASSERT_NO_FATAL_FAILURE(editingWithHeadings());
  const int pictures = w->totNumPicture;
  ASSERT_GT(pictures, 2);
  // Around the stops once more by Tab; on each button and box the arrow keys step.
  const QStringList stops = TestSupport::names(TestSupport::tabCycle(w->pbCopyShowing2Pict));
  int buttons = 0;
  for (const QString& name : stops) {
    SCOPED_TRACE(name.toStdString());
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    ASSERT_EQ(focus->objectName(), name);
    if (qobject_cast<QAbstractButton*>(focus)) {  // the text areas keep the arrows for the text
      ++buttons;
      const int before = shown();
      const bool forward = before < pictures;
      QTest::keyClick(focus, forward ? Qt::Key_Right : Qt::Key_Left);
      EXPECT_EQ(shown(), forward ? before + 1 : before - 1);
      QTest::keyClick(focus, Qt::Key_Down);
      EXPECT_EQ(shown(), pictures);
      QTest::keyClick(focus, Qt::Key_Up);
      EXPECT_EQ(shown(), 1);
      EXPECT_EQ(QApplication::focusWidget(), focus);
    }
    QTest::keyClick(focus, Qt::Key_Tab);
  }
  EXPECT_EQ(buttons, 11);
}

TEST_F(KeyboardFocusTest, TabReachesTheTurnButtonsAndSpacePressesThem) {
  openSeries("Chest_Radiograph");
  AnaCanvas& pane = *w->myAnatomyCanvas;
  w->show();
  w->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(w));
  ASSERT_EQ(pane.orientation, 1);
  // Outside the editing mode the four turn buttons are the only stops on show.
  QTest::keyClick(w, Qt::Key_Tab);
  for (QToolButton* button : {w->bbCW, w->bbSS, w->bbRL, w->bbCCW}) {
    SCOPED_TRACE(button->objectName().toStdString());
    ASSERT_EQ(QApplication::focusWidget(), button);
    const int before = pane.orientation;
    QTest::keyClick(button, Qt::Key_Space);
    EXPECT_EQ(pane.orientation, SpecificMethods::Reorient(before, adjustmentOf(button)));
    EXPECT_EQ(QApplication::focusWidget(), button);
    QTest::keyClick(button, Qt::Key_Tab);
  }
  EXPECT_EQ(QApplication::focusWidget(), w->bbCW);
  QTest::keyClick(w->bbCW, Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(QApplication::focusWidget(), w->bbCCW);
  // The arrow keys still step the series, and the picture keeps its turn.
  const int orientation = pane.orientation;
  QTest::keyClick(w->bbCCW, Qt::Key_Right);
  EXPECT_EQ(shown(), 2);
  EXPECT_EQ(pane.orientation, orientation);
  EXPECT_EQ(QApplication::focusWidget(), w->bbCCW);
  EXPECT_TRUE(TestSupport::ui().messages.isEmpty());
}
