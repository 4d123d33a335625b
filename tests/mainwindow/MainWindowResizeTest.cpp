// Resizing the main window: locked edges, the splash, the corner buttons and the name labels.
#include "ControlTable.h"
#include "MainWindowFixture.h"
#include "platform/Fonts.h"

TEST_F(MainWindowTest, ResizingKeepsTheLockedEdges) {
  // The two amounts differ, so mixing up width and height would show.
  const QSize delta(137, 91);
  resizeContent(QSize(800, 650) + delta);
  ASSERT_EQ(w->content()->size(), QSize(800, 650) + delta);
  for (const ControlTable::Control& c : ControlTable::kControls) {
    const QString name = c.name;
    // These controls are placed by the window's own rules and not by their locks.
    if (name == "cnvRodevSplash" || name.startsWith("stChosen") || name == "sFolderTitle") continue;
    SCOPED_TRACE(c.name);
    QRect expected = c.geometry;
    // A control locked to the right edge only moves by 137. One locked to both sides keeps its
    // left edge and grows by 137.
    if (c.locks & EdgeLocks::Right) {
      if (c.locks & EdgeLocks::Left)
        expected.setWidth(expected.width() + delta.width());
      else
        expected.translate(delta.width(), 0);
    }
    // A lock to the bottom moves the control down by 91 and leaves its height as it was.
    if (c.locks & EdgeLocks::Bottom) expected.translate(0, delta.height());
    EXPECT_EQ(w->content()->findChild<QWidget*>(c.name)->geometry(), expected);
  }
  // The series title keeps its distance to the bottom edge.
  EXPECT_EQ(w->sFolderTitle->y(), 542 + delta.height());
}

TEST_F(MainWindowTest, TheWindowStaysWithinItsLimits) {
  // Both sides are below the minimum, then both above the maximum, and each is brought to its own
  // limit.
  resizeContent(QSize(300, 200));
  EXPECT_EQ(w->content()->size(), QSize(700, 400));
  resizeContent(QSize(3000, 2000));
  EXPECT_EQ(w->content()->size(), QSize(2400, 1600));
}

TEST_F(MainWindowTest, TheSplashStaysCentredWithTheRemaindersDropped) {
  // The places fit a splash of 320 by 320: a width of 801 leaves 481, and half of that without the
  // remainder is 240.
  const QList<std::pair<QSize, QPoint>> cases = {
      {{700, 400}, {190, 40}}, {{801, 651}, {240, 165}}, {{1000, 700}, {340, 190}}};
  for (const auto& [size, place] : cases) {
    resizeContent(size);
    EXPECT_EQ(w->cnvRodevSplash->pos(), place) << size.width() << "x" << size.height();
  }
  // While the splash shows, the corner buttons stay hidden and no names are built.
  EXPECT_TRUE(w->pbNewSeries->isHidden());
  EXPECT_TRUE(w->pbSA_Help->isHidden());
  EXPECT_EQ(w->labelOrientation, -1);
}

TEST_F(MainWindowTest, TheCornerButtonsHideWhileThePaneCoversTheCorner) {
  // The splash has to go first, because the buttons stay hidden while it shows and the pane's
  // place would then make no difference.
  w->cnvRodevSplash->setVisible(false);
  w->myAnatomyCanvas->move(20, 33);
  w->showCornerButtons();
  // A resize must not bring the buttons back while the pane still covers the corner.
  w->Event_Resized();
  EXPECT_TRUE(w->pbNewSeries->isHidden());
  EXPECT_TRUE(w->pbSA_Help->isHidden());
  // With its left edge at 34 the pane leaves the corner free, although its top is now higher than
  // before.
  w->myAnatomyCanvas->setGeometry(34, 10, 300, 300);
  w->showCornerButtons();
  EXPECT_FALSE(w->pbNewSeries->isHidden());
  EXPECT_FALSE(w->pbSA_Help->isHidden());
}

TEST_F(MainWindowTest, NameLabelsStandAboveThePane) {
  // For tops up to 49 the labels stand 40 and 24 above the pane, but never higher than 6 and 22: a
  // top of 49 gives 9 and 25, while 40 is held at 6 and 22. In the cases from 50 on they are 23
  // apart.
  const QList<std::tuple<int, int, int>> cases = {{0, 6, 22},  {46, 6, 22}, {40, 6, 22},
                                                  {49, 9, 25}, {50, 7, 30}, {165, 76, 99}};
  for (const auto& [paneTop, eng, lat] : cases) {
    SCOPED_TRACE(paneTop);
    EXPECT_EQ(winSeeAna::nameLabelTops(paneTop), qMakePair(eng, lat));
  }
  // The top of 165 repeats the last case above, so the labels must stand at 76 and 99, with the
  // pane's left edge and width.
  w->myAnatomyCanvas->setGeometry(60, 165, 411, 301);
  w->controlsAdjustPosition();
  EXPECT_EQ(w->stChosenDotAnaEng->geometry(), QRect(60, 76, 411, 20));
  EXPECT_EQ(w->stChosenDotAnaLat->geometry(), QRect(60, 99, 411, 20));
  EXPECT_EQ(w->sFolderTitle->x(), 60);
  EXPECT_EQ(w->sFolderTitle->width(), 411);
}

TEST_F(MainWindowTest, TheNameFontFollowsPaneWindowAndLanguage) {
  struct Case {
    int pane, language, window;
    bool small;
    int size;
  };
  // Below a pane size of 300 the window does not matter: Japanese gets 12 pixels and the others
  // the small system font. From 300 on the size is 10, then 12 from a window width of 800 and 14
  // from 1000, with 4 more for Japanese, so 999 gives 16 and 1000 gives 18.
  const Case cases[] = {
      {299, 0, 1200, true, 0},  {299, 3, 700, true, 0},    {299, 2, 1200, false, 12},
      {300, 0, 799, false, 10}, {300, 2, 799, false, 14},  {300, 1, 800, false, 12},
      {300, 2, 999, false, 16}, {300, 0, 1000, false, 14}, {300, 2, 1000, false, 18}};
  for (const Case& c : cases) {
    SCOPED_TRACE(QString("%1 %2 %3").arg(c.pane).arg(c.language).arg(c.window).toStdString());
    const QFont f = winSeeAna::nameLabelFont(c.pane, c.language, c.window);
    EXPECT_EQ(f.pixelSize(), c.small ? Fonts::smallSystem().pixelSize() : c.size);
  }
}

TEST_F(MainWindowTest, NamesSwitchedOffAtAResizeAreBuiltAnewWhenSwitchedOn) {
  // The 3 stands for names built earlier. The resize makes their places out of date, so the value
  // must fall back to -1, which has them built again at the next switch on.
  w->labelOrientation = 3;
  resizeContent(QSize(900, 700));
  EXPECT_EQ(w->labelOrientation, -1);
}
