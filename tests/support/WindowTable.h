#pragma once

// Every window the viewer shows, each opened the way a user opens it, over the demo atlas with
// the main window up; and what a screen must let a user reach of each. Shared by the programs
// that run on screens of different sizes.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <cmath>
#include <functional>

#include "InstallWindows.h"
#include "app/App.h"
#include "app/AppMenuCommands.h"
#include "app/AppWindows.h"
#include "app/FilesCorrectLocation.h"
#include "app/MenuBarBuilder.h"
#include "app/MenuHandlers.h"
#include "app/ReadWriteMemory.h"
#include "app/RememberWinInfo.h"
#include "app/winRidSupportFiles.h"
#include "app/winSupportFiles.h"
#include "canvas/AnaCanvas.h"
#include "canvas/PictInfo.h"
#include "canvas/PictureCache.h"
#include "chooser/SeriesListBox.h"
#include "chooser/SeriesRows.h"
#include "common/ScreenFit.h"
#include "common/winLogicError.h"
#include "common/winReportError.h"
#include "database/DatabaseMethods.h"
#include "help/Help.h"
#include "support/TestSupport.h"

namespace WindowTable {

// A window, opened; the main window and the fixture stay up between windows.
struct Case {
  const char* name;
  std::function<QWidget*(winSeeAna&)> open;
  // The content area's design size below any menu bar, where the window has one of its own.
  QSize design;
  // The same on a screen too small for it (RememberWinInfo::isNetbook), where it differs.
  QSize compact = {};
};

// The content area's design size on the screen the application opened on.
inline QSize designOf(const Case& c) {
  return RememberWinInfo::isNetbook && c.compact.isValid() ? c.compact : c.design;
}

// The window the recorder was last asked to show, as the real services would show it.
inline QWidget* shownByServices() {
  const QList<QWidget*>& shown = TestSupport::ui().shownWindows;
  if (shown.isEmpty()) return nullptr;
  shown.last()->show();
  return shown.last();
}

inline QList<Case> cases() {
  return {
      {"main window", [](winSeeAna& w) -> QWidget* { return &w; }, {800, 650}, {800, 400}},
      {"chooser",
       [](winSeeAna& w) -> QWidget* {
         // A second after the main window opens, it offers the chooser.
         w.tiAutoOpen_Action();
         return winChooseAna::existing();
       },
       {1042, 718},
       {1000, 570}},
      {"chooser's help",
       [](winSeeAna& w) -> QWidget* {
         w.tiAutoOpen_Action();
         winChooseAna::existing()->pbCA_Help->click();
         return shownByServices();
       },
       {}},
      {"Inspector",
       [](winSeeAna& w) -> QWidget* {
         w.pbInspect->click();
         return Inspector::exists();
       },
       {1076, 836}},
      {"information",
       [](winSeeAna&) -> QWidget* {
         AppWindows::hooks().showInform(1);
         return shownByServices();
       },
       {750, 700},
       {750, 570}},
      {"caption",
       [](winSeeAna& w) -> QWidget* {
         w.cnvInfo_MouseDown();
         return shownByServices();
       },
       {750, 700}},
      {"help",
       [](winSeeAna& w) -> QWidget* {
         w.pbSA_Help->click();
         return shownByServices();
       },
       {}},
      {"removal",
       [](winSeeAna& w) -> QWidget* {
         MenuBarBuilder::findItem(w.menuBar(), "miRidSupport")->trigger();
         return shownByServices();
       },
       {800, 550}},
      {"support files",
       [](winSeeAna&) -> QWidget* {
         // Start-up's check found no support folder; the window opens on that.
         FilesCorrectLocation::isSupportCorrectLoc = false;
         winSupportFiles* window = winSupportFiles::instance();
         FilesCorrectLocation::isSupportCorrectLoc = true;
         window->show();
         return window;
       },
       {1000, 450}},
      {"about",
       [](winSeeAna& w) -> QWidget* {
         w._miAbout_Action();
         return shownByServices();
       },
       {320, 400}},
      {"terminology",
       [](winSeeAna&) -> QWidget* {
         AppWindows::hooks().showTerAna();
         return shownByServices();
       },
       {647, 252}},
      {"report",
       [](winSeeAna&) -> QWidget* {
         auto* report = new winReportError("Something went wrong.");
         report->setAttribute(Qt::WA_DeleteOnClose);
         report->show();
         return report;
       },
       {424, 200}},
      {"logic error",
       [](winSeeAna&) -> QWidget* {
         auto* error = new winLogicError;
         error->setAttribute(Qt::WA_DeleteOnClose);
         error->taMessage()->setPlainText("A step that cannot happen happened.");
         error->AdjustWindowSize();
         error->show();
         return error;
       },
       {}},
  };
}

// The window's menu bar, when it has one of its own.
inline int menuBarHeight(const QWidget* window) {
  const QLayout* layout = window->layout();
  const QWidget* bar = layout ? layout->menuBar() : nullptr;
  return bar && bar->isVisible() ? bar->height() : 0;
}

inline bool isControl(const QWidget* w) {
  return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w) ||
         qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractItemView*>(w) ||
         qobject_cast<const QTextEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w);
}

// The buttons and fields a user sees in the window, not the parts of other controls.
inline QList<QWidget*> controlsOf(QWidget* window) {
  QList<QWidget*> found;
  for (QWidget* w : window->findChildren<QWidget*>()) {
    if (!isControl(w) || !w->isVisibleTo(window) || w->window() != window) continue;
    bool part = false;
    for (QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
      part = part || isControl(p);
    if (!part) found << w;
  }
  return found;
}

// The scroll area the window's controls lie on, if any.
inline QScrollArea* pageScroll(QWidget* window) {
  for (QScrollArea* s : window->findChildren<QScrollArea*>())
    if (s->parentWidget() == window) return s;
  return nullptr;
}

// What the user can see of a control: in the window, or, on a page that scrolls, in the scroll
// area's viewport once it has scrolled to the whole control (a field's own scrolling shows only
// its cursor).
inline QRect seenOf(QWidget* window, QWidget* control, QRect* room) {
  QWidget* view = window;
  for (QWidget* p = control->parentWidget(); p && p != window; p = p->parentWidget())
    if (auto* scroll = qobject_cast<QScrollArea*>(p)) {
      const QRect on(control->mapTo(scroll->widget(), QPoint(0, 0)), control->size());
      scroll->ensureVisible(on.center().x(), on.center().y(), on.width() / 2 + 1,
                            on.height() / 2 + 1);
      view = scroll->viewport();
      break;
    }
  *room = view->rect();
  const QRect at(control->mapTo(view, QPoint(0, 0)), control->size());
  return at & view->rect();
}

// The window's frame lies within its screen's available area, and every button and field can
// be brought into sight whole (or, when larger than what shows, over all that shows).
inline void expectWithinReach(QWidget* window) {
  const QRect area = ScreenFit::availableArea(window);
  EXPECT_TRUE(area.contains(window->frameGeometry()))
      << "frame " << window->frameGeometry().x() << "," << window->frameGeometry().y() << " "
      << window->frameGeometry().width() << "x" << window->frameGeometry().height() << " in "
      << area.width() << "x" << area.height();
  if (QScrollArea* scroll = pageScroll(window)) {
    EXPECT_TRUE(window->rect().contains(scroll->geometry()));
  }
  for (QWidget* control : controlsOf(window)) {
    QRect room;
    const QRect seen = seenOf(window, control, &room);
    const QString name = control->objectName().isEmpty()
                             ? QString::fromLatin1(control->metaObject()->className())
                             : control->objectName();
    EXPECT_EQ(seen.width(), std::min(control->width(), room.width())) << name.toStdString();
    EXPECT_EQ(seen.height(), std::min(control->height(), room.height())) << name.toStdString();
  }
}

// Every framed text area the window shows draws the four lines of its border where the user sees
// them: in the window drawn whole, with all that lies over the area, each side brought into sight
// on a page that scrolls. A line is darker than the area and the window around it in one of the
// two outermost screen pixels at the side's middle.
inline void expectFourBorderLines(QWidget* window) {
  for (QAbstractScrollArea* area : window->findChildren<QAbstractScrollArea*>()) {
    if (!area->isVisibleTo(window) || area->window() != window ||
        area->frameShape() == QFrame::NoFrame ||
        !(qobject_cast<QTextEdit*>(area) || qobject_cast<QPlainTextEdit*>(area)))
      continue;
    SCOPED_TRACE(area->objectName().toStdString());
    const int midX = area->width() / 2;
    const int midY = area->height() / 2;
    // Each side's outermost layout pixel at its middle, and the way into the area.
    const struct {
      const char* name;
      QPoint at;
      QPoint inward;
    } sides[] = {{"left", {0, midY}, {1, 0}},
                 {"top", {midX, 0}, {0, 1}},
                 {"right", {area->width() - 1, midY}, {-1, 0}},
                 {"bottom", {midX, area->height() - 1}, {0, -1}}};
    for (const auto& side : sides) {
      if (QScrollArea* scroll = pageScroll(window)) {
        const QPoint onPage = area->mapTo(scroll->widget(), side.at);
        scroll->ensureVisible(onPage.x(), onPage.y(), 2, 2);
      }
      // Drawn from the window's corner, as on the screen: a part drawn alone would be rounded
      // to screen pixels from another origin.
      const QImage shot = window->grab().toImage();
      const qreal ratio = shot.devicePixelRatio();
      const QPoint at = area->mapTo(window, side.at);
      // The layout pixel's screen pixels run from its start times the ratio, rounded down, to
      // its end times the ratio, rounded up; the outermost two are taken.
      const auto outer = [&](int layout, int inward) {
        return inward > 0 ? static_cast<int>(std::floor(layout * ratio))
                          : static_cast<int>(std::ceil((layout + 1) * ratio)) - 1;
      };
      const QPoint edge(
          side.inward.x() ? outer(at.x(), side.inward.x()) : static_cast<int>(at.x() * ratio),
          side.inward.y() ? outer(at.y(), side.inward.y()) : static_cast<int>(at.y() * ratio));
      bool line = false;
      for (const QPoint& p : {edge, edge + side.inward})
        line = line || (shot.rect().contains(p) && qGray(shot.pixel(p)) < 225);
      EXPECT_TRUE(line) << side.name << " at " << ratio << " screen pixels per layout pixel";
    }
  }
}

// The main window over the demo atlas as the application opens it, every window installed,
// and "Thorax, CT, axial" shown with a caption.
class WindowsTest : public testing::Test {
 protected:
  void SetUp() override {
    QString why;
    atlas = TestSupport::demoAtlas(&why);
    ASSERT_FALSE(atlas.isEmpty()) << why.toStdString();
    App* app = App::instance();
    app->appSupportFolder = atlas;
    ASSERT_TRUE(DatabaseMethods::OpenDatabase(atlas));
    app->recentMemory = std::make_shared<ReadWriteMemory>();
    RememberWinInfo::winChoseAnaLeft = -1;
    RememberWinInfo::isNetbook = RememberWinInfo::screen0IsNetbook();
    Help::FillDictionaryFromHELP_TEXT();
    MenuHandlers::clear();
    AppMenuCommands::ApplicationAddMenuHandlers();
    AppWindows::hooks() = AppWindows();
    installWindows();
    w = winSeeAna::instance();
    w->show();
    // The chooser the main window offers a second after it opens has come and gone, as when the
    // user opened the series from it: it opens only where a case opens it, however long what
    // follows takes on a busy machine.
    w->tiAutoOpen->stop();
    opened(w);
    ASSERT_TRUE(AppWindows::hooks().openSeriesFolder("Thorax_CT_Axial"));
    AppWindows::hooks().AfterSelectImagesFolder();
    ASSERT_TRUE(TestSupport::spinUntil([&] { return !w->thumbRunning; }));
    w->tiMakingThumbnails_Action();
    w->myAnatomyCanvas->aPictInfo[w->myAnatomyCanvas->indexPictInfo]->pictCaption =
        "A caption the information window shows.";
    QApplication::processEvents();
  }
  void TearDown() override {
    if (winSeeAna::exists()) {
      w->endThumbnails(-1);
      w->myAnatomyCanvas->pictureCache().waitForIdle();
      delete w;
    }
    AppWindows::hooks() = AppWindows();
    MenuHandlers::clear();
    App::instance()->recentMemory.reset();
    RememberWinInfo::isNetbook = false;
    DatabaseMethods::CloseDatabase();
  }

  // Called with each window as it opens, before the event loop runs again.
  virtual void opened(QWidget*) {}

  // Opens each window in turn, runs the check on it, and closes it again.
  void eachWindow(const std::function<void(const Case&, QWidget*)>& check) {
    for (const Case& c : cases()) {
      SCOPED_TRACE(c.name);
      TestSupport::clearRecorders();
      QWidget* window = c.open(*w);
      ASSERT_NE(window, nullptr);
      opened(window);
      ASSERT_TRUE(window->isVisible());
      QApplication::processEvents();
      check(c, window);
      if (window != w) {
        for (QWidget* other : QApplication::topLevelWidgets())
          if (other != w && other->isVisible()) other->close();
        if (winChooseAna* chooser = winChooseAna::existing())
          chooser->previewLoader().waitForIdle();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      }
    }
  }

  // Opens each window in turn and checks the border lines of every framed text area on show:
  // the window's own and the main window's, which the Inspector puts in the editing mode.
  void expectFourBorderLinesInEveryWindow() {
    eachWindow([](const Case&, QWidget*) {
      for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible()) {
          SCOPED_TRACE(window->objectName().toStdString());
          expectFourBorderLines(window);
        }
    });
  }

  // Opens the chooser as the application does at start and checks that its list shows the
  // "#Img" column whole; withScrollBar asks that the list's scroll bar shows meanwhile.
  void expectImageCountWhole(bool withScrollBar) {
    w->tiAutoOpen_Action();
    winChooseAna* chooser = winChooseAna::existing();
    ASSERT_NE(chooser, nullptr);
    QApplication::processEvents();
    // The demo atlas lists more series than the list shows at once.
    if (withScrollBar) {
      ASSERT_TRUE(chooser->lbFolder->verticalScrollBar()->isVisible());
    }
    const QHeaderView* header = chooser->lbFolder->header();
    EXPECT_LE(header->sectionViewportPosition(SeriesRows::kNumImg) +
                  header->sectionSize(SeriesRows::kNumImg),
              chooser->lbFolder->viewport()->width());
    chooser->previewLoader().waitForIdle();
    chooser->close();
  }

  QString atlas;
  winSeeAna* w = nullptr;
};

}  // namespace WindowTable
