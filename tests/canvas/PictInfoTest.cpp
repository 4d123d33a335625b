/*
 * Checks how a picture's record fills and resets its two lists of dots and labels. The redim calls
 * take the highest index rather than a count and replace whatever the list held, while the append
 * calls add one element at the end, placed by fractions of the picture's size. Dot::uniqueID is
 * static and outlives each test's own PictInfo, so ids are compared with a value read beforehand.
 */
#include <gtest/gtest.h>

#include "canvas/PictInfo.h"
#include "support/TestSupport.h"

TEST(PictInfo, NewRecordHasEmptyLists) {
  PictInfo p;
  EXPECT_TRUE(p.aDotPI.isEmpty());
  EXPECT_TRUE(p.aDtxtPI.isEmpty());
  EXPECT_EQ(p.pictItemNum, 0);
}

TEST(PictInfo, DotRedimMakesFreshPlaceholders) {
  PictInfo p;
  p.appendDotWithThesePropertiesTo_aDotPI(15, 0.5, 0.5, 100, 100, 13, 9);
  const DotPtr old = p.aDotPI[0];

  const qint64 before = Dot::uniqueID;
  p.myDotPI_Redim(-1);
  EXPECT_TRUE(p.aDotPI.isEmpty());
  EXPECT_EQ(Dot::uniqueID, before) << "emptying makes no dot";

  p.myDotPI_Redim(2);
  ASSERT_EQ(p.aDotPI.size(), 3);
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(p.aDotPI[i]);
    EXPECT_NE(p.aDotPI[i], old);
    // uniqueID holds the last id given out, so the three new dots get before + 1 to before + 3, in
    // list order.
    EXPECT_EQ(p.aDotPI[i]->idDot, before + 1 + i);
    EXPECT_EQ(p.aDotPI[i]->diaDot, 5);
    EXPECT_EQ(p.aDotPI[i]->table, -1);
    EXPECT_EQ(p.aDotPI[i]->recordID, -1);
  }
  p.myDotPI_Redim(0);
  ASSERT_EQ(p.aDotPI.size(), 1);
  EXPECT_EQ(p.aDotPI[0]->idDot, before + 4) << "every element is replaced";
}

TEST(PictInfo, AppendsKeepTheirOrder) {
  PictInfo p;
  p.appendDotWithThesePropertiesTo_aDotPI(15, 0.1, 0.5, 30, 100, 13, 1);
  p.appendDotWithThesePropertiesTo_aDotPI(9, 0.2, 0.5, 200, 100, 14, 2);
  p.appendDotWithThesePropertiesTo_aDotPI(37, 0.3, 0.5, 200, 100, 12, 3);
  ASSERT_EQ(p.aDotPI.size() - 1, 2);
  EXPECT_EQ(p.aDotPI[0]->recordID, 1);
  // A tenth of the real width, 30, would be 3; a tenth of 50 is 5.
  EXPECT_EQ(p.aDotPI[0]->x, 5) << "a picture width below 50 counts as 50";
  EXPECT_EQ(p.aDotPI[1]->recordID, 2);
  EXPECT_EQ(p.aDotPI[2]->recordID, 3);
  EXPECT_EQ(p.aDotPI[2]->diaDot, 37);

  p.appendDtxtWithThesePropertiesTo_aDtxtPI(0, 0, "System", Qt::black, "a", 0.5, 0.5, 100, 100);
  p.appendDtxtWithThesePropertiesTo_aDtxtPI(31, 15, "System", Qt::red, "b", 0.5, 0.5, 100, 100);
  ASSERT_EQ(p.aDtxtPI.size(), 2);
  EXPECT_EQ(p.aDtxtPI[0]->txtContent, "a");
  EXPECT_FALSE(p.aDtxtPI[0]->dtxtImage) << "a 0 × 0 label has no picture until rendered";
  EXPECT_TRUE(p.aDtxtPI[1]->dtxtImage);
  EXPECT_TRUE(TestSupport::ui().messages.isEmpty());
}

TEST(PictInfo, DtxtRedimMakesBlankSystemLabels) {
  PictInfo p;
  // This label has content and a picture, so the blanks checked below show that redim drops old
  // elements instead of keeping them.
  p.appendDtxtWithThesePropertiesTo_aDtxtPI(31, 15, "System", Qt::red, "b", 0.5, 0.5, 100, 100);
  p.myDtxtPI_Redim(1);
  ASSERT_EQ(p.aDtxtPI.size(), 2);
  for (const DtxtPtr& t : p.aDtxtPI) {
    ASSERT_TRUE(t);
    EXPECT_EQ(t->txtFont, "System");
    EXPECT_TRUE(t->txtContent.isEmpty());
    EXPECT_EQ(t->sizeWidth, 0);
    EXPECT_FALSE(t->dtxtImage);
  }
  p.myDtxtPI_Redim(-1);
  EXPECT_TRUE(p.aDtxtPI.isEmpty());
  EXPECT_TRUE(TestSupport::ui().messages.isEmpty());
}
