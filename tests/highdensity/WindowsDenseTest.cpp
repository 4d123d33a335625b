// The windows' own pictures on a screen of two pixels per layout pixel: the splash, the pane, the
// strip's preview, the chooser's body figure and preview are drawn at the screen's resolution.
#include <gtest/gtest.h>

#include "DenseScreen.h"
#include "chooser/BackdropCanvas.h"
#include "chooser/ChooserFixture.h"
#include "mainwindow/SeriesWindowFixture.h"

using DenseScreen::pixelsWithDetail;

class DenseMainWindow : public SeriesWindowTest {};
class DenseChooser : public ChooserTest {};

TEST_F(DenseMainWindow, TheMainWindowsPicturesAreDrawnAtTheScreensResolution) {
  w->show();
  {
    SCOPED_TRACE("splash");
    ASSERT_TRUE(w->cnvRodevSplash->isVisible());
    EXPECT_GT(pixelsWithDetail(DenseScreen::shown(*w->cnvRodevSplash), QRect(0, 0, 320, 320)), 500);
  }
  openSeries("Thorax_Sliced_Axial");
  thumbnailsDone();
  w->myAnatomyCanvas->pictureCache().waitForIdle();
  AnaCanvas& pane = *w->myAnatomyCanvas;
  {
    SCOPED_TRACE("pane");
    EXPECT_GT(pixelsWithDetail(DenseScreen::shown(pane), pane.rect()), 500);
  }
  {
    SCOPED_TRACE("strip's preview");
    // The user drags along the strip: the pane previews the picture under the pointer.
    w->cnvSelectImg_Mouse_Drag_SelectImg(2);
    ASSERT_TRUE(pane.showThumb);
    const QRect thumb(pane.cornerLeftTopX, pane.cornerLeftTopY, 200, 200);
    EXPECT_GT(pixelsWithDetail(DenseScreen::shown(pane), thumb), 500);
    w->cnvSelectImg_Mouse_Up_SelectImg(2);
  }
}

TEST_F(DenseChooser, TheChoosersPicturesAreDrawnAtTheScreensResolution) {
  winChooseAna* w = winChooseAna::instance();
  w->show();
  w->lbFolder->setListIndex(rowOf(w, "Neck_CT_Axial"));
  settlePreview(w);
  for (BackdropCanvas* canvas : {w->cnvFilter, w->cnvPreview}) {
    SCOPED_TRACE(canvas == w->cnvFilter ? "body figure" : "preview");
    ASSERT_FALSE(canvas->backdrop().isNull());
    EXPECT_GT(pixelsWithDetail(DenseScreen::shown(*canvas), canvas->rect()), 500);
  }
}
