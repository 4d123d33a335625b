/*
 * Checks the logic-error window at three levels: the static functions that choose its width and
 * place it on a screen, the state of a directly built window, and the whole path through
 * GeneralMethods::ShowLogicError. For that path a PressDone replaces the UiServices instance,
 * reads the window during the show call and clicks Done. The tests share the App globals, so those
 * that set them also reset them.
 */
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <map>

#include "app/App.h"
#include "common/GeneralMethods.h"
#include "common/winLogicError.h"
#include "support/TestSupport.h"

namespace {
std::function<int(int)> heights(std::map<int, int> byWidth, int otherwise) {
  // The map is captured by copy, so the function can outlive this call. Widths absent from it get
  // the fallback, so a case lists only the heights that differ.
  return [=](int w) {
    const auto it = byWidth.find(w);
    return it == byWidth.end() ? otherwise : it->second;
  };
}

// Records what the window looked like when it was shown modally, then presses Done.
class PressDone : public RecordingUiServices {
 public:
  void showWindow(QWidget* window, bool modal) override {
    RecordingUiServices::showWindow(window, modal);
    auto* dialog = qobject_cast<winLogicError*>(window);
    // ASSERT_NE returns from this method alone and leaves resultAfterDone at -1, which is neither
    // Accepted (1) nor Rejected (0).
    ASSERT_NE(dialog, nullptr);
    title = dialog->windowTitle();
    message = dialog->taMessage()->toPlainText();
    geometry = dialog->geometry();
    dialog->pbDone()->click();
    resultAfterDone = dialog->result();
  }
  QString title, message;
  QRect geometry;
  int resultAfterDone = -1;
};
}  // namespace

TEST(LogicErrorWindow, BestWidthWorkedValues) {
  EXPECT_EQ(winLogicError::BestWidthFor(heights({}, 17)), 265);
  EXPECT_EQ(winLogicError::BestWidthFor(heights({}, 0)), 265);
  EXPECT_EQ(winLogicError::BestWidthFor(heights({{150, 68}, {200, 51}, {250, 34}}, 17)), 291);
  EXPECT_EQ(winLogicError::BestWidthFor([](int w) { return 466 * 800 / w; }), 1006);
  // Equal differences: the narrower candidate stays (265 -> 291, not 315 -> 346).
  EXPECT_EQ(winLogicError::BestWidthFor(heights({{150, 163}, {200, 213}}, 100000)), 291);
}

TEST(LogicErrorWindow, PlacementWorkedValues) {
  const QRect screen(0, 0, 1440, 875);
  // The window is centred across, (1440 - 291) / 2 giving 574, and a third of the spare height
  // goes above it, (875 - 164) / 3 = 237.
  EXPECT_EQ(winLogicError::PlacementFor(265, screen), QRect(574, 237, 291, 164));
  EXPECT_EQ(winLogicError::PlacementFor(291, screen), QRect(560, 231, 320, 180));
  EXPECT_EQ(winLogicError::PlacementFor(1006, screen), QRect(217, 83, 1006, 624));
  // On this smaller area the size stops at 80 percent of each side: 1000 x 700 gives 800 x 560.
  const QRect small = winLogicError::PlacementFor(1006, QRect(0, 0, 1000, 700));
  EXPECT_EQ(small.size(), QSize(800, 560));
  // The available area's origin is added.
  EXPECT_EQ(winLogicError::PlacementFor(265, QRect(100, 30, 1440, 875)), QRect(674, 267, 291, 164));
}

TEST(LogicErrorWindow, ControlsAndOpenHandlersUseTheAppGlobals) {
  App::instance()->sGlobalMessage = "from globals";
  App::instance()->sGlobalWindowTitle = "global title";
  winLogicError w;
  // Cleared before the checks, so the title and text they find must have been taken during
  // construction.
  App::instance()->sGlobalMessage.clear();
  App::instance()->sGlobalWindowTitle.clear();
  EXPECT_EQ(w.windowTitle(), "global title");
  EXPECT_EQ(w.taMessage()->toPlainText(), "from globals");
  EXPECT_TRUE(w.taMessage()->isReadOnly());
  EXPECT_EQ(w.taMessage()->toolTip(), "Provided Explanation. This area will scroll.");
  EXPECT_EQ(w.taMessage()->geometry(), QRect(90, 20, 285, 170));
  EXPECT_EQ(w.pbDone()->text(), "Done");
  EXPECT_TRUE(w.pbDone()->isDefault());
  EXPECT_EQ(w.pbDone()->geometry(), QRect(311, 210, 69, 20));
  EXPECT_EQ(w.cnStop()->geometry(), QRect(20, 20, 50, 50));
  EXPECT_EQ(w.size(), QSize(400, 250));
  EXPECT_TRUE(w.isModal());
  EXPECT_FALSE(w.windowFlags() & Qt::WindowCloseButtonHint);
}

TEST(LogicErrorWindow, EscapeDoesNotDismissOnlyDone) {
  winLogicError w;
  w.show();
  QMetaObject::invokeMethod(&w, "reject");
  EXPECT_TRUE(w.isVisible());
}

TEST(LogicErrorWindow, ShowLogicErrorSizesTitlesShowsModallyAndDoneSetsTheFlag) {
  PressDone ui;
  UiServices::setInstance(&ui);
  App::instance()->fGlobalBoolean = false;
  GeneralMethods::ShowLogicError("<b>x</b>", "Logical Error");
  // Restored before the first ASSERT, which could otherwise leave the test with the instance still
  // pointing at the local ui.
  UiServices::setInstance(&TestSupport::ui());
  ASSERT_EQ(ui.shownModal, QList<bool>{true});
  EXPECT_EQ(ui.title, "Logical Error");
  EXPECT_EQ(ui.message, "<b>x</b>");
  EXPECT_EQ(ui.resultAfterDone, QDialog::Accepted);
  EXPECT_TRUE(App::instance()->fGlobalBoolean);
  // A one-line message: the worked size, placed on the main screen's available area.
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  const int bw = 265;
  EXPECT_EQ(ui.geometry, winLogicError::PlacementFor(bw, area));
  App::instance()->fGlobalBoolean = false;
}
