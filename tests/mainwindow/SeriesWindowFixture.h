#pragma once

#include <QAction>
#include <QTest>

#include "MainWindowFixture.h"
#include "canvas/PictureCache.h"
#include "database/DatabaseMethods.h"
#include "mainwindow/winDeity.h"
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
  // Ctrl+2 and Ctrl+1: the menu items their shortcuts trigger.
  void fullWindow() {
    w->Event_EnableMenuItems();
    w->ViewFullWindow()->trigger();
    ASSERT_TRUE(w->winDeityOpen());
  }
  // "Thorax, CT, axial" with its names on, then the full-window view with the palette's Label
  // pressed, as a user gets there: the palette, or null when it did not open.
  winDeity* thoraxNamesOnThePalette() {
    openSeries("Thorax_CT_Axial");
    thumbnailsDone();
    w->cbLabel->click();
    fullWindow();
    winDeity* palette = winDeity::existing();
    if (palette) QTest::mouseClick(palette->bbLabel, Qt::LeftButton);
    return palette;
  }
  void normalWindow() {
    w->Event_EnableMenuItems();
    w->ViewNormalWindow()->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(w->winDeityOpen());
  }
  QString atlas;
};
