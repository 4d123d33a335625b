/*
 * Checks the values an AnaCanvas starts with and how its dots are shared. The first two tests
 * separate what the constructor sets from what applyDesignValues() puts over it. The other two
 * build dots by hand: chosenDot and aTwinDot hold the same object as aDot, while a shown dot
 * filled by copyToMeFrom() has a position of its own beside the record in aPictInfo.
 */
#include <gtest/gtest.h>

#include "canvas/AnaCanvas.h"
#include "support/TestSupport.h"

TEST(AnaCanvasState, ConstructorSetsItsOwnValues) {
  AnaCanvas pane;
  EXPECT_EQ(pane.indexPictInfo, -1);
  EXPECT_EQ(pane.transparencyDot, 132);
  EXPECT_TRUE(TestSupport::ui().messages.isEmpty());
}

TEST(AnaCanvasState, InitialStateOnceTheWindowAppliedItsDesignValues) {
  AnaCanvas pane;
  // Must follow construction: it replaces the constructor's numbers, taking indexPictInfo from -1
  // to 0 and transparencyDot from 132 to 0.
  pane.applyDesignValues();
  EXPECT_FALSE(pane.isVisible());
  EXPECT_EQ(pane.geometry(), QRect(20, 80, 200, 200));
  EXPECT_EQ(pane.indexPictInfo, 0);
  EXPECT_EQ(pane.orientation, 0);
  EXPECT_EQ(pane.transparencyDot, 0);
  EXPECT_DOUBLE_EQ(pane.lastRelativeX, 0);
  EXPECT_DOUBLE_EQ(pane.lastRelativeY, 0);
  EXPECT_FALSE(pane.showThumb);
  EXPECT_TRUE(pane.aPictInfo.isEmpty());
  EXPECT_TRUE(pane.aDot.isEmpty());
  EXPECT_TRUE(pane.aDtxt.isEmpty());
  EXPECT_TRUE(pane.aTwinDot.isEmpty());
  EXPECT_FALSE(pane.chosenDot);
  EXPECT_TRUE(pane.mBuffer.isNull());
  EXPECT_TRUE(pane.showPict.isNull());
  EXPECT_TRUE(pane.scaledShowPict.isNull());
  EXPECT_TRUE(pane.acFolderItem.isEmpty());
}

// A chosen dot or twin keeps its dot alive after the shown list lets go of it.
TEST(AnaCanvasState, ChosenAndTwinDotsNeverDangle) {
  AnaCanvas pane;
  pane.aDot.append(std::make_shared<Dot>(15, 0.5, 0.5, 100, 100, 13, 5));
  pane.chosenDot = pane.aDot[0];
  pane.aTwinDot = {pane.aDot[0]};
  pane.aDot.clear();
  ASSERT_TRUE(pane.chosenDot);
  EXPECT_EQ(pane.chosenDot->recordID, 5);
  EXPECT_EQ(pane.aTwinDot[0]->recordID, 5);
}

// Shown dots are copies: changing one leaves the store alone.
TEST(AnaCanvasState, ChangingAShownDotLeavesTheStore) {
  AnaCanvas pane;
  auto record = std::make_shared<PictInfo>();
  record->appendDotWithThesePropertiesTo_aDotPI(15, 0.25, 0.5, 100, 100, 13, 5);
  pane.aPictInfo.append(record);
  auto shown = std::make_shared<Dot>(0, 0, 0, 0, 0, -1, -1);
  shown->copyToMeFrom(record->aDotPI[0].get());
  pane.aDot.append(shown);

  shown->relativeX = 0.75;
  shown->x = 300;
  EXPECT_DOUBLE_EQ(pane.aPictInfo[0]->aDotPI[0]->relativeX, 0.25);
  // The pixel position was worked out when the dot was appended, 0.25 * 100 = 25, and the 300
  // written above does not reach it.
  EXPECT_EQ(pane.aPictInfo[0]->aDotPI[0]->x, 25);
}
