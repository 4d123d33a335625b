// Tab visits each information window's controls in their design order.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <functional>

#include "app/App.h"
#include "app/ReadWriteMemory.h"
#include "info/winAboutBox.h"
#include "info/winInform.h"
#include "info/winTerAna.h"
#include "support/TestSupport.h"

namespace {
// Opens a window and gives its tab stops in their design order; the labels take no focus.
struct WindowCase {
  const char* window;
  std::function<QList<QWidget*>()> open;
};

TEST(InfoKeyboardFocus, TabFollowsTheDesignOrder) {
  App::instance()->recentMemory = std::make_shared<ReadWriteMemory>();
  const WindowCase cases[] = {
      {"winInform",
       [] {
         winInform* w = winInform::instance();
         return QList<QWidget*>{w->efInfo, w->lbForeign, w->lbHisPer, w->efHisPerBio_LangNote};
       }},
      {"winAboutBox", [] { return QList<QWidget*>{winAboutBox::instance()->credits}; }},
      {"winTerAna", [] { return QList<QWidget*>{winTerAna::instance()->pbOK}; }},
  };
  for (const WindowCase& c : cases) {
    SCOPED_TRACE(c.window);
    const QList<QWidget*> stops = c.open();
    const QList<QWidget*> visited = TestSupport::tabCycle(stops.first());
    EXPECT_EQ(visited, stops) << TestSupport::names(visited).join(" ").toStdString();
    delete stops.first()->window();
  }
  App::instance()->recentMemory.reset();
}
}  // namespace
