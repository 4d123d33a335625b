#pragma once

#include "MainWindowFixture.h"
#include "canvas/PictureCache.h"
#include "database/DatabaseMethods.h"
#include "platform/Keyboard.h"

using TestSupport::spinUntil;

// The main window over the demo atlas, series opened as the chooser opens them.
class SeriesWindowTest : public MainWindowTest {
 protected:
  void SetUp() override {
    QString why;
    atlas = TestSupport::demoAtlas(&why);
    ASSERT_FALSE(atlas.isEmpty()) << why.toStdString();
    App::instance()->appSupportFolder = atlas;
    ASSERT_TRUE(DatabaseMethods::OpenDatabase(atlas));
    Keyboard::setForTests(Qt::NoModifier);
    MainWindowTest::SetUp();
    RememberWinInfo::winChoseAnaLeft = -1;
  }
  void TearDown() override {
    if (w) w->endThumbnails(-1);
    if (w) w->myAnatomyCanvas->pictureCache().waitForIdle();
    Keyboard::reset();
    MainWindowTest::TearDown();
  }
  // The chooser's road: the folder to the main window, then its after-selection step.
  void openSeries(const QString& name) {
    ASSERT_TRUE(AppWindows::hooks().openSeriesFolder(name));
    AppWindows::hooks().AfterSelectImagesFolder();
  }
  void thumbnailsDone() {
    ASSERT_TRUE(spinUntil([&] { return !w->thumbRunning; }));
    w->tiMakingThumbnails_Action();
  }
  int shown() const { return w->myAnatomyCanvas->indexPictInfo + 1; }
  QString atlas;
};
