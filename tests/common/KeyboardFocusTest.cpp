// Tab in the logic-error window: Done first, then the message; the stop sign takes no focus.
#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QPushButton>

#include "common/winLogicError.h"
#include "support/TestSupport.h"

TEST(LogicErrorKeyboardFocus, DoneThenTheMessage) {
  winLogicError w;
  const QList<QWidget*> stops = {w.pbDone(), w.taMessage()};
  const QList<QWidget*> visited = TestSupport::tabCycle(w.pbDone());
  EXPECT_EQ(visited, stops) << TestSupport::names(visited).join(" ").toStdString();
}
