// Pictures of the main window for a person to look at, written when DIVEVAZUD_GRAB_DIR names
// a folder: at start, and with a demo picture and a chosen dot in English and in Japanese.
#include <QDir>

#include "DemoSeries.h"
#include "MainWindowFixture.h"
#include "canvas/Dot.h"
#include "controls/TransparentControl.h"
#include "database/DatabaseMethods.h"

TEST_F(MainWindowTest, GrabsTheWindowWhenAskedTo) {
  const QString out = qEnvironmentVariable("DIVEVAZUD_GRAB_DIR");
  if (out.isEmpty()) GTEST_SKIP() << "set DIVEVAZUD_GRAB_DIR to write the pictures";
  QDir().mkpath(out);
  w->flushPendingResize();
  EXPECT_TRUE(w->grab().save(out + "/mainwindow_start.png"));

  const QString atlas = TestSupport::demoAtlas();
  ASSERT_FALSE(atlas.isEmpty());
  ASSERT_TRUE(DatabaseMethods::OpenDatabase(atlas));
  resizeContent(QSize(1000, 760));
  ASSERT_FALSE(showDemoPicture(w, atlas, 30).isEmpty());
  w->cnvConspicuous->setVisible(true);
  const DotPtr dot = w->myAnatomyCanvas->aDot.value(3);
  ASSERT_TRUE(dot);
  w->myAnatomyCanvas->chosenDot = dot;
  w->myAnatomyCanvas->tellMyWindowAnatomyName();
  w->flushPendingResize();
  EXPECT_TRUE(w->grab().save(out + "/mainwindow_english.png"));
  w->_miJapanese_Action();
  w->controlsAdjustPosition();
  QApplication::processEvents();
  EXPECT_TRUE(w->grab().save(out + "/mainwindow_japanese.png"));
  DatabaseMethods::CloseDatabase();
}
