// Tab in the help windows: the viewer is not enabled for the keyboard, so Done is the one stop.
#include <gtest/gtest.h>

#include <QPushButton>

#include "help/winHelp.h"
#include "help/winHelpSimple.h"
#include "support/TestSupport.h"

TEST(HelpKeyboardFocus, DoneIsTheOneTabStop) {
  for (HelpDialog* w :
       {static_cast<HelpDialog*>(new winHelp), static_cast<HelpDialog*>(new winHelpSimple)}) {
    SCOPED_TRACE(w->metaObject()->className());
    EXPECT_EQ(TestSupport::tabCycle(w->pbDone), QList<QWidget*>{w->pbDone});
    delete w;
  }
}
