// Pictures of the main window for a person to look at (written under /tmp when asked for).
#include <QDir>

#include "MainWindowFixture.h"

TEST_F(MainWindowTest, GrabsTheWindowWhenAskedTo) {
  const QString out = qEnvironmentVariable("DIVEVAZUD_GRAB_DIR");
  if (out.isEmpty()) GTEST_SKIP() << "set DIVEVAZUD_GRAB_DIR to write the pictures";
  QDir().mkpath(out);
  w->flushPendingResize();
  EXPECT_TRUE(w->grab().save(out + "/mainwindow_start.png"));
}
