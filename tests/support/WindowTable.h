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
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <functional>
#include <optional>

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
      {"support folder taken",
       [](winSeeAna&) -> QWidget* {
         // Start-up's check found a file under the support folder's name; the page names it.
         FilesCorrectLocation::isSupportCorrectLoc = false;
         FilesCorrectLocation::supportTakenBy = QStringLiteral("file");
         FilesCorrectLocation::supportFault =
             App::instance()->appSupportFolder + " is taken by a file, not a folder.";
         winSupportFiles* window = winSupportFiles::instance();
         FilesCorrectLocation::isSupportCorrectLoc = true;
         FilesCorrectLocation::supportTakenBy.clear();
         FilesCorrectLocation::supportFault.clear();
         window->show();
         return window;
       },
       {1000, 450}},
      {"support folder cannot be made",
       [](winSeeAna&) -> QWidget* {
         // Start-up could not make the support folder; the page gives the system's reason.
         FilesCorrectLocation::isSupportCorrectLoc = false;
         FilesCorrectLocation::supportUnmadePath = App::instance()->appSupportFolder;
         FilesCorrectLocation::supportUnmadeError = EACCES;
         winSupportFiles* window = winSupportFiles::instance();
         FilesCorrectLocation::isSupportCorrectLoc = true;
         FilesCorrectLocation::supportUnmadePath.clear();
         FilesCorrectLocation::supportUnmadeError = 0;
         window->show();
         return window;
       },
       {1000, 450}},
      {"database path too long",
       [](winSeeAna&) -> QWidget* {
         // Start-up could not look the database up by its path.
         const bool found = FilesCorrectLocation::isSQL_CorrectLoc;
         FilesCorrectLocation::isSQL_CorrectLoc = false;
         FilesCorrectLocation::sqlPathTooLong = true;
         winSupportFiles* window = winSupportFiles::instance();
         FilesCorrectLocation::isSQL_CorrectLoc = found;
         FilesCorrectLocation::sqlPathTooLong = false;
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

// The framed areas the window shows: text areas, lists, any framed scroll area, and one-line
// fields with a frame.
inline QList<QWidget*> framedAreasOf(QWidget* window) {
  QList<QWidget*> found;
  for (QWidget* w : window->findChildren<QWidget*>()) {
    if (!w->isVisibleTo(window) || w->window() != window) continue;
    const auto* area = qobject_cast<const QAbstractScrollArea*>(w);
    const auto* field = qobject_cast<const QLineEdit*>(w);
    if ((area && area->frameShape() != QFrame::NoFrame && area->frameWidth() > 0) ||
        (field && field->hasFrame()))
      found << w;
  }
  return found;
}

// Every framed area the window shows draws one line on each side of its border where the user
// sees it: in the window drawn whole, with all that lies over the area, each side brought into
// sight on a page that scrolls. Qt gives a widget the screen pixels between its edges, each edge
// rounded to the nearest screen pixel (half up). Read across each side at five places along it:
// the area's outermost screen pixel is the line's, clearly darker than the window; the line is
// one screen pixel thick below 2 screen pixels per layout pixel and two at 2, and the pixel after
// it is the area's, not the window's colour showing through. A letter of a row the side cuts may
// touch the line at a place, never along the whole side: a side is doubled, or gapped, when it is
// so at every place. A one-line field shows nothing but its own colour from just inside its line
// to where its text may start, three layout pixels in: no second, softer line, no shadow row and
// no glow of the focus, along its sides or in its corners. Where the whole area is in sight, each
// corner's outermost pixel is the line's too.
inline void expectFourBorderLines(QWidget* window) {
  const QRgb windowColour = window->palette().color(QPalette::Window).rgb();
  const auto dark = [&](QRgb c) { return qGray(c) < qGray(windowColour) - 25; };
  for (QWidget* area : framedAreasOf(window)) {
    SCOPED_TRACE(area->objectName().isEmpty() ? std::string(area->metaObject()->className())
                                              : area->objectName().toStdString());
    const auto* field = qobject_cast<const QLineEdit*>(area);
    const QRgb inside = field ? field->palette().color(QPalette::Base).rgb() : 0;
    const struct {
      const char* name;
      bool across;  // read along a row: the left and right sides
      bool first;   // at the area's first edge (left, top) or its last
    } sides[] = {{"left", true, true},
                 {"top", false, true},
                 {"right", true, false},
                 {"bottom", false, false}};
    QImage shot;
    qreal ratio = 1;
    // The outermost screen pixel of each side, for the corners.
    int outermost[4] = {0, 0, 0, 0};
    // The screen pixels a field shows between each side's line and where its text may start,
    // each wholly in that room, from the outermost inward.
    QList<int> beforeText[4];
    // Whether the whole area was in sight, at one place, in every picture read.
    bool wholeInSight = true;
    std::optional<QRect> seenAt;
    for (int s = 0; s < 4; ++s) {
      const auto& side = sides[s];
      SCOPED_TRACE(side.name);
      QScrollArea* scroll = pageScroll(window);
      if (scroll || shot.isNull()) {
        if (scroll) {
          // The whole side, as far as the page's view shows it.
          const QPoint a = area->mapTo(scroll->widget(), QPoint(0, 0));
          const QPoint b = area->mapTo(scroll->widget(), QPoint(area->width(), area->height()));
          const QPoint middle = side.across
                                    ? QPoint(side.first ? a.x() : b.x(), (a.y() + b.y()) / 2)
                                    : QPoint((a.x() + b.x()) / 2, side.first ? a.y() : b.y());
          scroll->ensureVisible(middle.x(), middle.y(), side.across ? 2 : area->width() / 2,
                                side.across ? area->height() / 2 : 2);
        }
        // Drawn from the window's corner, as on the screen: a part drawn alone would be rounded
        // to screen pixels from another origin.
        shot = window->grab().toImage();
        ratio = shot.devicePixelRatio();
      }
      // What the page's view shows of the window, in the window's layout pixels.
      const QRect shown = scroll ? QRect(scroll->viewport()->mapTo(window, QPoint(0, 0)),
                                         scroll->viewport()->size())
                                 : window->rect();
      const QRect at(area->mapTo(window, QPoint(0, 0)), area->size());
      wholeInSight = wholeInSight && shown.contains(at) && (!seenAt || *seenAt == at);
      seenAt = at;
      const int edge = side.across ? (side.first ? at.left() : at.left() + at.width())
                                   : (side.first ? at.top() : at.top() + at.height());
      const int step = side.first ? 1 : -1;
      const int outer = qRound(edge * ratio) - (side.first ? 0 : 1);
      outermost[s] = outer;
      const int thick = ratio >= 2 ? 2 : 1;
      const double textFrom = (side.first ? edge + 3 : edge - 3) * ratio;
      for (int n = outer + thick * step;
           side.first ? n + 1 <= textFrom + 1e-6 : n >= textFrom - 1e-6; n += step)
        beforeText[s] << n;
      const int from = side.across ? at.top() : at.left();
      const int length = side.across ? at.height() : at.width();
      int seen = 0;
      int thinnest = 99;
      int gaps = 0;
      int notInside = 0;
      for (int place = 1; place <= 5; ++place) {
        const double alongLayout = from + length * place / 6.0;
        if (!(side.across ? shown.top() <= alongLayout && alongLayout < shown.bottom()
                          : shown.left() <= alongLayout && alongLayout < shown.right()))
          continue;
        ++seen;
        const int along = static_cast<int>(alongLayout * ratio);
        const auto pixel = [&](int n) {
          const QPoint p = side.across ? QPoint(n, along) : QPoint(along, n);
          return shot.rect().contains(p) ? shot.pixel(p) : windowColour;
        };
        const QRgb line = pixel(outer);
        if (!dark(line)) {
          ADD_FAILURE() << "no line at " << place << "/6 of the side, " << ratio
                        << " screen pixels per layout pixel";
          continue;
        }
        int run = 1;
        while (run < 6 && pixel(outer + run * step) == line) ++run;
        thinnest = std::min(thinnest, run);
        if (pixel(outer + run * step) == windowColour) ++gaps;
        if (field && (pixel(outer + run * step) != inside ||
                      std::any_of(beforeText[s].begin(), beforeText[s].end(),
                                  [&](int n) { return pixel(n) != inside; })))
          ++notInside;
      }
      EXPECT_GT(seen, 0) << "the side is nowhere in sight";
      if (thinnest == 99) continue;
      EXPECT_EQ(thinnest, thick) << "the line is " << thinnest << " screen pixels thick at "
                                 << ratio << " screen pixels per layout pixel";
      EXPECT_LT(gaps, seen) << "the window shows between the line and the area at " << ratio
                            << " screen pixels per layout pixel";
      EXPECT_EQ(notInside, 0) << "another colour than the field's own between its line and its "
                              << "text at " << notInside << " of " << seen << " places, " << ratio
                              << " screen pixels per layout pixel";
    }
    // Where the lines of two sides meet: square corners, not rounded or stepped.
    if (wholeInSight) {
      const auto corner = [&](int x, int y) {
        return shot.rect().contains(x, y) && dark(shot.pixel(x, y));
      };
      EXPECT_TRUE(corner(outermost[0], outermost[1])) << "top left corner";
      EXPECT_TRUE(corner(outermost[2], outermost[1])) << "top right corner";
      EXPECT_TRUE(corner(outermost[0], outermost[3])) << "bottom left corner";
      EXPECT_TRUE(corner(outermost[2], outermost[3])) << "bottom right corner";
      if (field) {
        // Inside each corner of a field, up to its text: the field's own colour.
        int others = 0;
        for (int across : {0, 2})
          for (int down : {1, 3})
            for (int x : beforeText[across])
              for (int y : beforeText[down])
                if (!shot.rect().contains(x, y) || shot.pixel(x, y) != inside) ++others;
        EXPECT_EQ(others, 0) << "pixels of another colour than the field's own inside its "
                             << "corners, " << ratio << " screen pixels per layout pixel";
      }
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

  // Opens each window in turn and checks the border lines of every framed area on show:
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

  // Opens the Inspector as the user does and clicks into each of its framed fields in turn: the
  // field with the focus shows one line a side, as it does without.
  void expectFourBorderLinesOnEveryFocusedField() {
    w->pbInspect->click();
    QWidget* inspector = Inspector::exists();
    ASSERT_NE(inspector, nullptr);
    inspector->activateWindow();
    ASSERT_TRUE(TestSupport::spinUntil([&] { return QApplication::activeWindow() == inspector; }));
    int fields = 0;
    for (QWidget* area : framedAreasOf(inspector)) {
      auto* field = qobject_cast<QLineEdit*>(area);
      if (!field) continue;
      SCOPED_TRACE(field->objectName().toStdString());
      QTest::mouseClick(field, Qt::LeftButton, {}, field->rect().center());
      ASSERT_TRUE(field->hasFocus());
      ++fields;
      expectFourBorderLines(inspector);
    }
    // The search field and the label text field.
    EXPECT_EQ(fields, 2);
    inspector->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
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
