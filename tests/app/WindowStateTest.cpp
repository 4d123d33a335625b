#include <gtest/gtest.h>

#include "app/RememberWinInfo.h"
#include "common/Dp.h"
#include "support/TestSupport.h"

TEST(WindowState, ScreensBelow738PixelsHighAreSmall) {
  EXPECT_TRUE(RememberWinInfo::isNetbookHeight(737));
  EXPECT_FALSE(RememberWinInfo::isNetbookHeight(738));
  EXPECT_FALSE(RememberWinInfo::isNetbookHeight(1000));
  // The offscreen test screen is 800 pixels high.
  EXPECT_FALSE(RememberWinInfo::screen0IsNetbook());
}

TEST(WindowState, FirstChooserPlacementKeepsTenPixelsAtLeast) {
  struct Case {
    int screenWidth, chooserWidth, chooserHeight;
    qint64 left;
  };
  for (const Case& c : {Case{1000, 1042, 700, 10}, Case{1600, 400, 500, 1020},
                        Case{1232, 1042, 600, 10}, Case{1233, 1042, 600, 11}}) {
    RememberWinInfo::rememberFirstPlacement(c.screenWidth, c.chooserWidth, c.chooserHeight);
    EXPECT_EQ(RememberWinInfo::winChoseAnaLeft, c.left) << c.screenWidth;
    EXPECT_EQ(RememberWinInfo::winChoseAnaTop, 50);
    EXPECT_EQ(RememberWinInfo::winChoseAnaWidth, c.chooserWidth);
    EXPECT_EQ(RememberWinInfo::winChoseAnaHeight, c.chooserHeight);
  }
}

TEST(WindowState, LabelStatusFollowsTheDotsOfEachShownPicture) {
  struct Case {
    qint64 status;
    bool dots;
    qint64 after;
  };
  for (const Case& c : {Case{1, false, 2}, Case{1, true, 1}, Case{2, true, 1}, Case{2, false, 2},
                        Case{3, false, 4}, Case{3, true, 3}, Case{4, true, 3}, Case{4, false, 4}})
    EXPECT_EQ(Dp::labelStatusAfterShowing(c.status, c.dots), c.after) << c.status << c.dots;
  EXPECT_TRUE(TestSupport::ui().messages.isEmpty());
}

TEST(WindowState, AnUnexpectedLabelStatusIsReportedAndKept) {
  EXPECT_EQ(Dp::labelStatusAfterShowing(0, true), 0);
  EXPECT_EQ(Dp::labelStatusAfterShowing(5, false), 5);
  EXPECT_EQ(TestSupport::ui().messages, QStringList(2, "Unanticipated: showPicture_indexPriPict"));
}

TEST(WindowState, MarginsAreKeptFreeOnlyWhileNamesShowOverDots) {
  for (qint64 status = 0; status <= 4; ++status)
    EXPECT_EQ(Dp::marginsReserved(status), status == 3) << status;
}
