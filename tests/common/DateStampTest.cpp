/*
 * Checks the date and time stamps that RtrnDateString and ReturnString build, against a clock
 * fixed by the fixture so that the expected strings can be written out in full. SetUp installs the
 * clock source and TearDown takes it away; a test that needs another moment calls at() again
 * before asking for a stamp. Style 7 also depends on a letter pair that each module keeps between
 * calls, so both pairs are reset before each test.
 */
#include <gtest/gtest.h>

#include "common/ReturnString.h"
#include "common/RtrnDateString.h"
#include "platform/Clock.h"
#include "support/TestSupport.h"

namespace {
// Fixes the clock at 5 January 2026, 14:22:33 and 15,378,000 nanoseconds.
class DateStamps : public testing::Test {
 protected:
  void SetUp() override {
    at(2026, 1, 5, 14, 22, 33, 15378000);
    // The letter pairs outlive a test, so without these resets the style 7 results would depend on
    // which tests ran earlier.
    RtrnDateString::resetLetterPair();
    ReturnString::resetLetterPair();
  }
  void TearDown() override { Clock::setSource({}); }
  static void at(int y, int mo, int d, int h, int mi, int s, qint64 ns) {
    // The values are captured by copy because the source is called after at() has returned.
    Clock::setSource([=] { return Clock::at(y, mo, d, h, mi, s, ns); });
  }
};

struct StyleCase {
  int style;
  const char* expected;
};
}  // namespace

// Style 13 ends in the millisecond of the day in base 36: 14:22:33.015 is 51,753,015 ms, written
// 0ut8vr. The numbers tried outside 1 to 13 fall back to the style 4 form.
TEST_F(DateStamps, EveryStyleOfTheNewerStamp) {
  const StyleCase cases[] = {
      {1, "260105"},
      {2, "260105_14"},
      {3, "260105_1422"},
      {4, "260105_142233"},
      {5, "2601051422"},
      {6, "2026.01.05"},
      {7, "260105_142233Aa"},
      {8, "01/05/2026 14:22:33"},
      {9, "20260105_142233"},
      {10, "260105_142233_015"},
      {11, "260105_142233_015378"},
      {12, "260105_142233_015378000"},
      {13, "260105_0ut8vr"},
      {0, "260105_142233"},
      {14, "260105_142233"},
      {-1, "260105_142233"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(RtrnDateString::rsAlphaDateTime(c.style), c.expected) << "style " << c.style;
}

// Styles 1, 7 and 13 fall back to plain hours, minutes and seconds here, and style 7 adds no
// letter pair.
TEST_F(DateStamps, EveryStyleOfTheTimeOfDay) {
  const StyleCase cases[] = {{2, "14"},          {3, "1422"},           {4, "142233"},
                             {10, "142233_015"}, {11, "142233_015378"}, {12, "142233_015378000"},
                             {1, "142233"},      {13, "142233"},        {7, "142233"}};
  for (const auto& c : cases)
    EXPECT_EQ(RtrnDateString::rsAlphaTime(c.style), c.expected) << "style " << c.style;
}

TEST_F(DateStamps, OlderModuleHasOnlyTheFirstSevenStylesAndWholeSeconds) {
  const StyleCase cases[] = {{1, "260105"},          {2, "260105_14"},     {3, "260105_1422"},
                             {4, "260105_142233"},   {5, "2601051422"},    {6, "2026.01.05"},
                             {7, "260105_142233Aa"}, {8, "260105_142233"}, {10, "260105_142233"},
                             {13, "260105_142233"},  {0, "260105_142233"}};
  for (const auto& c : cases)
    EXPECT_EQ(ReturnString::rsAlphaDateTime(c.style), c.expected) << "style " << c.style;
  EXPECT_EQ(ReturnString::rsAlphaTime(), "14:22:33");
  EXPECT_EQ(ReturnString::rsNowMoDyYr(), "01/05/26");
}

TEST_F(DateStamps, LetterPairRunsAaToZzThenStartsAgain) {
  QStringList pairs;
  // There are 26 * 26 = 676 pairs, so the 677th call shows the wrap. The second letter runs
  // fastest, which puts Ba at index 26.
  for (int i = 0; i < 677; ++i) pairs.append(RtrnDateString::rsAlphaDateTime(7).right(2));
  EXPECT_EQ(pairs[0], "Aa");
  EXPECT_EQ(pairs[1], "Ab");
  EXPECT_EQ(pairs[25], "Az");
  EXPECT_EQ(pairs[26], "Ba");
  EXPECT_EQ(pairs[675], "Zz");
  EXPECT_EQ(pairs[676], "Aa");
}

TEST_F(DateStamps, LetterPairsOfTheTwoModulesAreSeparateAndOnlyStyleSevenAdvances) {
  EXPECT_EQ(RtrnDateString::rsAlphaDateTime(7).right(2), "Aa");
  EXPECT_EQ(ReturnString::rsAlphaDateTime(7).right(2), "Aa");
  // If either of these calls advanced a pair, the checks below would see Ac instead of Ab.
  RtrnDateString::rsAlphaDateTime(4);
  ReturnString::rsAlphaDateTime(1);
  EXPECT_EQ(RtrnDateString::rsAlphaDateTime(7).right(2), "Ab");
  EXPECT_EQ(ReturnString::rsAlphaDateTime(7).right(2), "Ab");
}

TEST_F(DateStamps, BaseThirtySixMillisecondOfTheDay) {
  at(2026, 1, 5, 0, 0, 0, 0);
  EXPECT_EQ(RtrnDateString::rsAlphaDateTime(13), "260105_000000");
  // The last millisecond of the day, 86,399,999, still fits in six base 36 digits; midnight is
  // padded to the same width with zeros.
  at(2026, 1, 5, 23, 59, 59, 999999999);
  EXPECT_EQ(RtrnDateString::rsAlphaDateTime(13), "260105_1ffunz");
}

TEST_F(DateStamps, FractionsKeepTheirWidthAndAreCutNotRounded) {
  at(2026, 1, 5, 14, 22, 33, 5000000);
  EXPECT_EQ(RtrnDateString::rsAlphaDateTime(10), "260105_142233_005");
  EXPECT_EQ(RtrnDateString::rsAlphaDateTime(11), "260105_142233_005000");
  EXPECT_EQ(RtrnDateString::rsAlphaDateTime(12), "260105_142233_005000000");
  // This is 999.6 ms. Rounding would give 1000 and a fourth digit, so the fraction has to be cut
  // to 999.
  at(2026, 1, 5, 14, 22, 33, 999600000);
  EXPECT_EQ(RtrnDateString::rsAlphaTime(10), "142233_999");
}
