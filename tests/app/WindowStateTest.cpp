/*
 * Checks window and label rules that work on plain numbers: which screen heights count as small,
 * where the chooser first goes, and how the label status follows the dots. rememberFirstPlacement
 * leaves its result in static members of RememberWinInfo that the next call overwrites, so a case
 * reads them straight after its own call.
 */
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

// From the available area's own origin: a screen right of another, or below a panel, counts.
TEST(WindowState, FirstChooserPlacementKeepsTenPixelsAtLeast) {
  // left is the area's x plus the larger of 10 and width - chooserWidth - 180: 1232 - 1042 - 180
  // is 10, one pixel more gives 11, and 1280 + 1920 - 1042 - 180 is 1978. top is the area's y plus
  // 50.
  struct Case {
    QRect available;
    int chooserWidth, chooserHeight;
    qint64 left, top;
  };
  for (const Case& c :
       {Case{{0, 0, 1000, 800}, 1042, 700, 10, 50}, Case{{0, 0, 1600, 800}, 400, 500, 1020, 50},
        Case{{0, 0, 1232, 800}, 1042, 600, 10, 50}, Case{{0, 0, 1233, 800}, 1042, 600, 11, 50},
        Case{{1280, 0, 960, 600}, 1000, 570, 1290, 50},
        Case{{1280, 30, 1920, 1170}, 1042, 718, 1978, 80}}) {
    RememberWinInfo::rememberFirstPlacement(c.available, c.chooserWidth, c.chooserHeight);
    EXPECT_EQ(RememberWinInfo::winChoseAnaLeft, c.left) << c.available.x();
    EXPECT_EQ(RememberWinInfo::winChoseAnaTop, c.top);
    EXPECT_EQ(RememberWinInfo::winChoseAnaWidth, c.chooserWidth);
    EXPECT_EQ(RememberWinInfo::winChoseAnaHeight, c.chooserHeight);
  }
}

TEST(WindowState, LabelStatusFollowsTheDotsOfEachShownPicture) {
  // The status moves within the pair 1 and 2 or the pair 3 and 4: the odd value goes with a
  // picture that has dots, the even one with a picture that has none.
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
