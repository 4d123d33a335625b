// The whole road of a chosen series: the real chooser hands it to the real main window, which
// shows its first picture with its dots.
#include <QLabel>
#include <QPushButton>

#include "ChooserFixture.h"
#include "canvas/AnaCanvas.h"
#include "canvas/PictInfo.h"
#include "canvas/PictureCache.h"
#include "mainwindow/EventCanvas.h"
#include "mainwindow/winSeeAna.h"

namespace {

class ChooserIntoMainWindowTest : public ChooserTest {
 protected:
  void SetUp() override {
    ChooserTest::SetUp();
    if (HasFatalFailure()) return;
    app()->recentMemory->languageChosen = 0;
    winSeeAna::install();
    main = winSeeAna::instance();
    QCoreApplication::processEvents();
  }
  void TearDown() override {
    if (main) {
      main->endThumbnails(-1);
      main->myAnatomyCanvas->pictureCache().waitForIdle();
      delete main;
    }
    App::hooks().makeMainWindow = nullptr;
    ChooserTest::TearDown();
  }
  winSeeAna* main = nullptr;
};

}  // namespace

TEST_F(ChooserIntoMainWindowTest, ViewOpensTheChosenSeriesInTheMainWindow) {
  winChooseAna* w = winChooseAna::instance();
  const int row = rowOf(w, "Head_CT_Axial");
  ASSERT_GE(row, 0);
  w->lbFolder->setListIndex(row);
  settlePreview(w);
  w->pbViewFolder->click();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

  EXPECT_EQ(winChooseAna::existing(), nullptr);
  AnaCanvas& pane = *main->myAnatomyCanvas;
  EXPECT_TRUE(pane.acFolderItem.endsWith("/Head_CT_Axial")) << pane.acFolderItem.toStdString();
  EXPECT_EQ(main->totNumPicture, 24);
  EXPECT_EQ(main->labWhichImage->text(), "1/24");
  EXPECT_EQ(main->sFolderTitle->text(), "Head, CT, axial");
  EXPECT_TRUE(main->cnvRodevSplash->isHidden());
  // The series' dot data came with it.
  ASSERT_FALSE(pane.aPictInfo.isEmpty());
  EXPECT_EQ(pane.aDot.size(), pane.aPictInfo[0]->aDotPI.size());
  // The use is remembered for the next start.
  EXPECT_FALSE(app()->recentMemory->bestRecent.isEmpty());
}
