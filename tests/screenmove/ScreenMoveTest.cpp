// The main window moved to a screen of another density while the shown picture is on its way.
#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>

#include "mainwindow/HostilePicturesFixture.h"
#include "support/BudgetGate.h"
#include "support/TwoScreens.h"

// Three right presses at once onto pictures too big for the pane to wait for, and the window
// moved to the other screen before the picture has its share of the decode budget, in both
// directions: the picture is shown, made for the screen the window is on now.
TEST_F(HostilePicturesTest, APictureOnItsWayIsShownAfterAMoveToAScreenOfAnotherDensity) {
  QScreen* plain = screenNamed("plain");
  QScreen* dense = screenNamed("dense");
  ASSERT_TRUE(plain && dense);
  ASSERT_EQ(plain->devicePixelRatio(), 1);
  ASSERT_EQ(dense->devicePixelRatio(), 2);
  struct Move {
    QScreen* from;
    QScreen* to;
  };
  for (const Move& move : {Move{plain, dense}, Move{dense, plain}}) {
    SCOPED_TRACE(("to " + move.to->name()).toStdString());
    w->show();
    moveOnto(*w, move.from);
    openBigSeries(QStringLiteral("Move_To_%1").arg(move.to->name()));
    AnaCanvas& pane = *w->myAnatomyCanvas;
    ASSERT_EQ(pane.devicePixelRatioF(), move.from->devicePixelRatio());
    {
      BudgetGate gate(DecodeBudget::kSharedBytes);
      postRightPresses(3);
      QCoreApplication::processEvents();
      ASSERT_TRUE(pane.pictureOnItsWay());
      moveOnto(*w, move.to);
      ASSERT_EQ(pane.devicePixelRatioF(), move.to->devicePixelRatio());
      EXPECT_FALSE(gate.lapsed());
    }
    ASSERT_TRUE(spinUntil([&] {
      QCoreApplication::processEvents();
      return !pane.pictureOnItsWay();
    })) << "the pane still waits for the picture asked for the screen left";
    EXPECT_EQ(shown(), 4);
    ASSERT_FALSE(pane.scaledShowPict.isNull());
    EXPECT_EQ(pane.scaledShowPict.devicePixelRatio(), move.to->devicePixelRatio());
    EXPECT_TRUE(TestSupport::ui().messages.isEmpty());
  }
}
