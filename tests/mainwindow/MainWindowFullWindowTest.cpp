// The full-window view: the palette takes over the picture's controls and hands them back.
#include "MainWindowFixture.h"
#include "controls/OrdinalOne.h"
#include "controls/TransparentControl.h"
#include "controls/squColor.h"

namespace {
// The picture's controls that must be hidden while the palette is open. cnvInfo is left out
// because its return depends on the caption, so the tests check it separately.
QList<QWidget*> supplanted(winSeeAna* w) {
  return {w->sFolderTitle,
          w->stChosenDotAnaEng,
          w->stChosenDotAnaLat,
          w->bbCCW,
          w->bbCW,
          w->bbRL,
          w->bbSS,
          w->cnvConspicuous,
          w->cnvSelectImg,
          w->labWhichImage,
          w->cbLabel};
}
}  // namespace

// The fixture's window is used as made, without fakeSeries, so the request must leave no palette
// behind.
TEST_F(MainWindowTest, WithoutASeriesTheFullWindowViewDoesNotOpen) {
  w->showDeityPalette();
  EXPECT_FALSE(w->winDeityOpen());
  EXPECT_EQ(w->deityPalette(), nullptr);
}

TEST_F(MainWindowTest, TheFullWindowSwitchAndBack) {
  fakeSeries(4);
  record(0).pictCaption = "A caption";
  // With status 1 the Label box is expected back along with the others; the next test uses 2,
  // where it stays hidden.
  Dp::labelStatus = 1;
  // Shown first, so that finding them hidden later proves the switch did it. isHidden reads each
  // widget's own flag and does not need the window on screen.
  for (QWidget* c : supplanted(w)) c->setVisible(true);
  w->cnvInfo->setVisible(true);
  w->move(100, 50);
  QApplication::processEvents();
  // Read only after the move has been processed, since the palette's place is checked in global
  // coordinates: an origin of (100, 80) would put it at (100, 102).
  const QPoint origin = w->content()->mapToGlobal(QPoint(0, 0));

  AppWindows::hooks().showDeityPalette();
  ASSERT_TRUE(w->winDeityOpen());
  QWidget* palette = w->deityPalette();
  ASSERT_NE(palette, nullptr);
  EXPECT_EQ(palette->size(), QSize(700, 48));
  EXPECT_EQ(palette->pos(), QPoint(origin.x(), origin.y() + 22));
  for (QWidget* c : supplanted(w)) EXPECT_TRUE(c->isHidden()) << c->objectName().toStdString();
  EXPECT_TRUE(w->cnvInfo->isHidden());
  EXPECT_FALSE(w->findChild<QLabel*>("labInfo")->isHidden());

  // A second switch opens no second palette.
  w->showDeityPalette();
  EXPECT_EQ(w->deityPalette(), palette);

  AppWindows::hooks().closeDeity();
  QApplication::processEvents();
  EXPECT_FALSE(w->winDeityOpen());
  for (QWidget* c : supplanted(w)) EXPECT_FALSE(c->isHidden()) << c->objectName().toStdString();
  EXPECT_FALSE(w->cnvInfo->isHidden());  // the picture has a caption
  EXPECT_TRUE(w->squC_Label1->isHidden());
  EXPECT_TRUE(w->squC_Label2->isHidden());
}

// Hiding twice and showing once must end as one hide and one show would: a repeated hide needs no
// second show to undo it.
TEST_F(MainWindowTest, BackFromTheFullWindowViewWithoutACaptionTheSpotStaysHidden) {
  fakeSeries(2);
  w->cnvInfo->setVisible(false);
  Dp::labelStatus = 2;  // a picture without dots: no Label box
  w->controlsDeitySupplantedVisible(false);
  w->controlsDeitySupplantedVisible(false);
  w->controlsDeitySupplantedVisible(true);
  EXPECT_TRUE(w->cnvInfo->isHidden());
  EXPECT_TRUE(w->cbLabel->isHidden());
  EXPECT_FALSE(w->cnvSelectImg->isHidden());
}

TEST_F(MainWindowTest, InTheFullWindowViewThePalettesNamesTakeTheChosenObject) {
  fakeSeries(2);
  w->showDeityPalette();
  auto* name = w->deityPalette()->findChild<QLabel*>("stDeityChosenDotAnaEng");
  ASSERT_NE(name, nullptr);
  // A marker text: if the name went to the window's own label as well, "kept" would be
  // overwritten.
  w->stChosenDotAnaEng->setText("kept");
  auto& r = *w->chosenAnatomyObject();
  r.aoTableNum = 7;
  r.ao48 = "Deltoid";
  w->displayAnatomyObject48();
  EXPECT_EQ(name->text(), "Deltoid");
  EXPECT_EQ(w->stChosenDotAnaEng->text(), "kept");
  w->deityPalette()->close();
}
