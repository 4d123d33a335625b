// Clicks a user makes on a shown series: a dot and then its name open the information window on
// the screen; the editing mode entered either way leaves the dots choosable.
#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include "SeriesWindowFixture.h"
#include "canvas/Dot.h"
#include "controls/TransparentControl.h"
#include "info/winInform.h"
#include "inspector/Inspector.h"

namespace {
class SeriesClicksTest : public SeriesWindowTest {
 protected:
  void TearDown() override {
    if (winInform::exists()) delete winInform::instance();
    if (Inspector* open = Inspector::exists()) open->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    SeriesWindowTest::TearDown();
  }
  AnaCanvas& pane() const { return *w->myAnatomyCanvas; }
  // The widest dot shown whose centre no other dot covers, and a click on that centre.
  DotPtr wideDotStandingAlone() const {
    DotPtr widest;
    for (const DotPtr& d : pane().aDot) {
      bool covered = false;
      for (const DotPtr& other : pane().aDot)
        covered = covered || (other != d &&
                              QRect(other->boxLeft(), other->boxTop(), other->diaDot, other->diaDot)
                                  .contains(d->x, d->y));
      if (!covered && (!widest || d->diaDot > widest->diaDot)) widest = d;
    }
    return widest;
  }
  void clickOn(const DotPtr& d) {
    QTest::mouseClick(&pane(), Qt::LeftButton, Qt::NoModifier, QPoint(d->x, d->y));
  }
  enum class EditingWay { InfoSign, Corner };
  void editThenClickAWideDot(EditingWay way);
};
}  // namespace

TEST_F(SeriesClicksTest, TheInformationWindowOpensWhollyOnTheScreen) {
  winInform::install();
  openSeries("Thorax_CT_Axial");
  w->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
  const DotPtr dot = wideDotStandingAlone();
  ASSERT_TRUE(dot);
  clickOn(dot);
  ASSERT_EQ(pane().chosenDot, dot);
  QTest::mouseClick(w->stChosenDotAnaEng, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
  ASSERT_TRUE(winInform::exists());
  winInform* inform = winInform::instance();
  inform->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(inform));

  // 50 from the top, its right edge 20 pixels inside the screen's usable width.
  const QRect usable = QGuiApplication::primaryScreen()->availableGeometry();
  EXPECT_EQ(inform->width(), 750);
  EXPECT_EQ(inform->x(), usable.width() - 750 - 20);
  EXPECT_EQ(inform->y(), 50);
  EXPECT_TRUE(usable.contains(inform->frameGeometry()))
      << inform->frameGeometry().x() << "," << inform->frameGeometry().y() << " "
      << inform->frameGeometry().width() << "x" << inform->frameGeometry().height() << " in "
      << usable.width() << "x" << usable.height();
}

// The hidden spot of the splash, a series whose dots show at the slider's middle setting, the
// editing mode entered with Shift+Alt held, then a click on the centre of the widest dot.
void SeriesClicksTest::editThenClickAWideDot(EditingWay way) {
  Inspector::install();
  Keyboard::reset();  // the keys held come from the events themselves
  w->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
  QTest::mouseClick(w->cnvRodevSplash, Qt::LeftButton, Qt::NoModifier, QPoint(60, 75));
  ASSERT_TRUE(w->developerEnabled());
  openSeries("Thorax_CT_Axial");
  ASSERT_NE(w->slider()->opaque0_Transparent100, 0);
  const DotPtr dot = wideDotStandingAlone();
  ASSERT_TRUE(dot);
  ASSERT_GT(dot->diaDot, 10);

  const Qt::KeyboardModifiers keys = Qt::ShiftModifier | Qt::AltModifier;
  if (way == EditingWay::InfoSign) {
    QTest::mouseClick(w->findChild<QLabel*>("labInfo"), Qt::LeftButton, keys, QPoint(5, 5));
  } else {
    const QPoint corner = w->content()->mapTo(w, QPoint(5, w->content()->height() - 5));
    QTest::mouseClick(w, Qt::LeftButton, keys, corner);
  }
  ASSERT_NE(Inspector::exists(), nullptr);
  ASSERT_TRUE(SpecificMethods::omnipotent);
  EXPECT_EQ(w->slider()->opaque0_Transparent100, 0);

  clickOn(dot);
  EXPECT_EQ(pane().chosenDot, dot);
}

TEST_F(SeriesClicksTest, TheInfoSignsWayIntoEditingLeavesAWideDotChoosable) {
  editThenClickAWideDot(EditingWay::InfoSign);
}

TEST_F(SeriesClicksTest, TheCornersWayIntoEditingLeavesAWideDotChoosable) {
  editThenClickAWideDot(EditingWay::Corner);
}
