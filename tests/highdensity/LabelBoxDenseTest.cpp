// The Label box and its two colour squares in the full-window view, on a screen of two pixels per
// layout pixel: they are drawn whole, as at one pixel per layout pixel, whatever the margin
// names around them.
#include <QTest>
#include <QToolButton>

#include "DenseScreen.h"
#include "app/AppMenuCommands.h"
#include "controls/squColor.h"
#include "labels/LabelPlacement.h"
#include "labels/MarginLabelSet.h"
#include "mainwindow/SeriesWindowFixture.h"
#include "mainwindow/winDeity.h"

namespace {
constexpr QRgb kLightEdge = 0xC8C8C8;
constexpr QRgb kDarkEdge = 0x464646;

class DenseLabelBox : public SeriesWindowTest {
 protected:
  void SetUp() override {
    MenuHandlers::clear();
    AppMenuCommands::ApplicationAddMenuHandlers();
    SeriesWindowTest::SetUp();
    // A screen of 1920 x 1080 pixels at 1.5 or 2 pixels per layout pixel is a small screen:
    // the window opens at its minimum height, where the right column of names in the
    // full-window view reaches down to the Label box.
    delete winSeeAna::instance();
    RememberWinInfo::isNetbook = RememberWinInfo::isNetbookHeight(1080 / DenseScreen::kRatio);
    w = winSeeAna::instance();
    ASSERT_EQ(w->content()->height(), 400);
    // A second after opening the window offers the chooser; the user picks the series then.
    w->tiAutoOpen_Action();
  }
  void TearDown() override {
    SeriesWindowTest::TearDown();
    RememberWinInfo::isNetbook = false;
    MenuHandlers::clear();
  }

  // The window's picture of a control's place, in the screen's pixels.
  QImage inWindow(QWidget* control) {
    const QPixmap shot = w->content()->grab(control->geometry());
    EXPECT_EQ(shot.devicePixelRatio(), DenseScreen::kRatio);
    return shot.toImage().convertToFormat(QImage::Format_RGB32);
  }

  // Shown, the box looks in the window as it draws itself alone: nothing covers any of it.
  void expectBoxWhole(bool ticked) {
    ASSERT_TRUE(w->cbLabel->isVisible());
    EXPECT_EQ(w->cbLabel->isChecked(), ticked);
    EXPECT_TRUE(inWindow(w->cbLabel) == DenseScreen::shown(*w->cbLabel));
  }

  // Each edge of a square is one layout pixel wide and the outermost: light on the left and
  // top, dark on the right and bottom, the square's colour between.
  void expectSquareWhole(squColor* square) {
    SCOPED_TRACE(square->objectName().toStdString());
    ASSERT_TRUE(square->isVisible());
    const QImage img = inWindow(square);
    const int side = 15 * DenseScreen::kRatio;
    ASSERT_EQ(img.size(), QSize(side, side));
    const QRgb fill = square->MyColor.rgb() & 0xFFFFFF;
    QString want;
    QString across;
    QString down;
    for (int at = 0; at < side; ++at) {
      const QRgb edge = at < DenseScreen::kRatio           ? kLightEdge
                        : at >= side - DenseScreen::kRatio ? kDarkEdge
                                                           : fill;
      want += hex(edge);
      across += hex(img.pixel(at, side / 2));
      down += hex(img.pixel(side / 2, at));
    }
    EXPECT_EQ(across.toStdString(), want.toStdString()) << "across the middle";
    EXPECT_EQ(down.toStdString(), want.toStdString()) << "down the middle";
  }
  static QString hex(QRgb c) { return QString::asprintf("%06X ", c & 0xFFFFFF); }

  void expectBoxAndSquaresWhole(const char* when) {
    SCOPED_TRACE(when);
    expectBoxWhole(true);
    expectSquareWhole(w->squC_Label1);
    expectSquareWhole(w->squC_Label2);
  }

  // Whether a shown margin name lies over part of the box's place.
  bool aNameReachesTheBox() {
    LabelPlacement& names = w->labels();
    for (MarginLabelSet* set : {&names.stLabLeft(), &names.stLabRight()})
      for (int i = 0; i < set->count(); ++i)
        if (set->member(i)->isVisible() &&
            set->member(i)->geometry().intersects(w->cbLabel->geometry()))
          return true;
    return false;
  }
};
}  // namespace

TEST_F(DenseLabelBox, InTheFullWindowViewTheLabelBoxAndItsSquaresAreDrawnWhole) {
  winDeity* palette = thoraxNamesOnThePalette();
  ASSERT_NE(palette, nullptr);
  expectBoxAndSquaresWhole("Label on the palette");

  // The third button turns the picture left; the names rebuilt for it reach the box.
  QTest::mouseClick(palette->bbDeityRCCW, Qt::LeftButton);
  ASSERT_TRUE(aNameReachesTheBox());
  expectBoxAndSquaresWhole("turned left");
  for (QToolButton* button : {palette->bbDeityRCW, palette->bbDeityHMir, palette->bbDeitySS}) {
    QTest::mouseClick(button, Qt::LeftButton);
    expectBoxAndSquaresWhole(button->objectName().toUtf8().constData());
  }

  // The names off with the box, on again with the palette's Label.
  QTest::mouseClick(palette->bbDeityRCCW, Qt::LeftButton);
  w->cbLabel->click();
  ASSERT_TRUE(palette->bbLabel->isVisible());
  QTest::mouseClick(palette->bbLabel, Qt::LeftButton);
  ASSERT_TRUE(aNameReachesTheBox());
  expectBoxAndSquaresWhole("Label on the palette again");

  // Back to the normal view the names are off: the box unticked, the squares hidden.
  normalWindow();
  {
    SCOPED_TRACE("normal view");
    expectBoxWhole(false);
    EXPECT_TRUE(w->squC_Label1->isHidden());
    EXPECT_TRUE(w->squC_Label2->isHidden());
  }
  EXPECT_TRUE(TestSupport::ui().messages.isEmpty());
}
