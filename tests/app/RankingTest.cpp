/*
 * Checks how recorded uses, each a pair of series id and time in minutes, turn into a ranking, and
 * how old ones are thinned out. The helpers fill a ReadWriteMemory by hand and run either
 * calcScore with bestInOrder or trimOld alone, so the two paths are judged apart. Other tests go
 * through AddTo_seriesWhen, which stamps a use, thins the last hour and refreshes bestRecent in
 * one call. Expected times are written relative to the fixture's now(), which advanceMinutes moves
 * on.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "MemoryFixture.h"
#include "support/TestSupport.h"

namespace {
using Rows = QList<std::pair<qint64, qint64>>;

class Ranking : public MemoryFixture {
 protected:
  // A memory holding exactly these uses, its newest time known as now.
  void load(ReadWriteMemory& m, const Rows& uses) {
    // An upper bound of -1 means no rows, so this empties the table before the given uses go in.
    m.seriesWhen.myRedim(-1);
    for (const auto& [series, when] : uses) m.seriesWhen.append(series, when);
    m.mostRecentWhen_Largest = now();
  }
  QList<qint64> ranked(const Rows& uses) {
    ReadWriteMemory m;
    load(m, uses);
    m.calcScore();
    m.bestInOrder();
    return m.bestRecent;
  }
  Rows trimmed(const Rows& uses) {
    ReadWriteMemory m;
    load(m, uses);
    m.trimOld();
    return rows(m.seriesWhen);
  }
};
}  // namespace

TEST_F(Ranking, UpToFiveSeriesRankByNewestUseAndMoreLetTheScoreOrderTheRest) {
  const qint64 n = now();
  // Series 50 was used often not long ago; series 60 once, more recently.
  Rows often;
  // Series 50 averages n - 1350 over its eight uses, while series 60, with one use at n - 500 and
  // seven missing ones, comes to about n - 459963. Among five series 60 goes first for being
  // newer; among six, 50 overtakes it on score.
  for (qint64 k = 0; k < 8; ++k) often.append({50, n - 1000 - 100 * k});
  struct Case {
    const char* label;
    Rows uses;
    QList<qint64> expected;
  };
  const Rows four = {{10, n - 10}, {20, n - 20}, {30, n - 30}, {40, n - 40}};
  const Case cases[] = {
      {"five series: pure recency",
       Rows{{10, n - 10}, {20, n - 20}, {30, n - 30}, {60, n - 500}} + often,
       {10, 20, 30, 60, 50}},
      {"six series: four by recency, then by score",
       four + Rows{{60, n - 500}} + often,
       {10, 20, 30, 40, 50, 60}},
      {"input order does not matter", often + Rows{{60, n - 500}} + four, {10, 20, 30, 40, 50, 60}},
      {"one series", Rows{{7, n}}, {7}},
      {"no uses", Rows{}, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(ranked(c.uses), c.expected) << c.label;
}

TEST_F(Ranking, ScoresAverageTheEightNewestUsesCountingMissingOnesAYearBack) {
  const qint64 n = now();
  ReadWriteMemory m;
  Rows uses = {{1, n}};                                        // once, just now
  for (qint64 k = 0; k < 8; ++k) uses.append({2, n - 3 - k});  // eight uses
  // The ninth use lies at n - 11; were it averaged in, series 3 would score below series 2.
  for (qint64 k = 0; k < 9; ++k) uses.append({3, n - 3 - k});  // nine, same eight newest
  uses += Rows{{4, n - 1}, {4, n - 2}};                        // two
  load(m, uses);
  m.calcScore();
  ASSERT_EQ(m.totRecentSeries, 4);
  QMap<qint64, qint64> scoreOf;
  for (qint64 i = 0; i <= m.score.uBound(); ++i) scoreOf[m.score.get1(i)] = m.score.get3(i);
  EXPECT_EQ(scoreOf[1], n - 459900);  // seven eighths of a year below its one use
  EXPECT_EQ(scoreOf[2], n - 7);       // n - 6.5, the remainder dropped
  EXPECT_EQ(scoreOf[3], scoreOf[2]);
  // The sum is 3153603 below 8n, and an eighth of that is 394200.375; dropping the fraction of the
  // score takes it down to n - 394201.
  EXPECT_EQ(scoreOf[4], n - 394201);  // (2n - 3 + 6 (n - 525600)) / 8
  // The score table is left in series order; each row holds the series' newest use.
  EXPECT_EQ(m.score.get1(0), 1);
  EXPECT_EQ(m.score.get2(1), n - 3);
}

TEST_F(Ranking, SeriesIdZeroIsNeverRanked) {
  const qint64 n = now();
  EXPECT_EQ(ranked({{0, n}, {0, n - 5}, {5, n - 10}}), QList<qint64>{5});
  ReadWriteMemory m;
  // The opening is still recorded as a row, at index 0, although it counts neither as a series nor
  // in the ranking.
  m.AddTo_seriesWhen(0);
  EXPECT_TRUE(m.bestRecent.isEmpty());
  EXPECT_EQ(m.totRecentSeries, 0);
  EXPECT_EQ(m.seriesWhen.uBound(), 0);
}

TEST_F(Ranking, OpeningsWithinAnHourKeepOnlyTheFirstAndTheNewest) {
  ReadWriteMemory m;
  const qint64 start = now();
  m.AddTo_seriesWhen(9);
  advanceMinutes(10);
  m.AddTo_seriesWhen(9);
  EXPECT_EQ(rows(m.seriesWhen), Rows({{9, start + 10}, {9, start}}));
  advanceMinutes(10);
  m.AddTo_seriesWhen(9);  // third within the hour of the first: the second goes
  EXPECT_EQ(rows(m.seriesWhen), Rows({{9, start + 20}, {9, start}}));
  // At start + 75 the one earlier use inside the hour is start + 20, so there is none between the
  // two to drop.
  advanceMinutes(55);
  m.AddTo_seriesWhen(9);  // over an hour after the first, within one of the newest
  EXPECT_EQ(rows(m.seriesWhen), Rows({{9, start + 75}, {9, start + 20}, {9, start}}));
  EXPECT_EQ(m.bestRecent, QList<qint64>{9});
  EXPECT_EQ(m.mostRecentWhen_Largest, start + 75);
}

TEST_F(Ranking, AUseExactlyAnHourOldIsNotWithinTheHour) {
  ReadWriteMemory m;
  const qint64 start = now();
  m.AddTo_seriesWhen(9);
  advanceMinutes(1);
  m.AddTo_seriesWhen(9);
  advanceMinutes(59);
  m.AddTo_seriesWhen(9);  // only start + 1 lies within the hour: nothing goes
  EXPECT_EQ(rows(m.seriesWhen), Rows({{9, start + 60}, {9, start + 1}, {9, start}}));
}

TEST_F(Ranking, AUseNotAfterTheNewestKnownTimeIsStampedOneMinuteLater) {
  ReadWriteMemory m;
  // When the clock is not past the newest known time, the stamp is that time plus one, here 101
  // and then 102, so a later opening still ranks as newer.
  m.mostRecentWhen_Largest = now() + 100;  // a file from a clock that ran ahead
  m.AddTo_seriesWhen(3);
  m.AddTo_seriesWhen(4);
  EXPECT_EQ(rows(m.seriesWhen), Rows({{3, now() + 101}, {4, now() + 102}}));
  EXPECT_EQ(m.bestRecent, QList<qint64>({4, 3}));
}

TEST_F(Ranking, TrimKeepsAYearToTheMinute) {
  const qint64 n = now();
  // 525600 minutes are 365 days: a use of exactly that age stays, one a minute older goes.
  EXPECT_EQ(trimmed({{1, n - 525600}, {2, n - 525601}}), Rows({{1, n - 525600}}));
}

TEST_F(Ranking, TrimMergesOlderUsesLessThanAnHourAfterAKeptOne) {
  const qint64 n = now();
  const qint64 t = n - 1000;  // "11:20", well before the hour mark
  struct Case {
    const char* label;
    Rows uses, kept;
  };
  // The distance is measured from the last use kept, not the last one seen: t - 40 goes for being
  // 40 minutes from t, while t - 80 stays, though it is just 40 from the dropped one. Rows come
  // back newest first across the series, whatever the input order.
  const Case cases[] = {
      {"11:20, 10:40, 10:00", {{1, t - 80}, {1, t}, {1, t - 40}}, {{1, t}, {1, t - 80}}},
      {"59 minutes apart", {{1, t}, {1, t - 59}}, {{1, t}}},
      {"60 minutes apart", {{1, t}, {1, t - 60}}, {{1, t}, {1, t - 60}}},
      {"other series apart", {{2, t - 10}, {1, t}}, {{1, t}, {2, t - 10}}},
      {"within the hour: both stay", {{1, n}, {1, n - 30}}, {{1, n}, {1, n - 30}}},
  };
  for (const Case& c : cases) EXPECT_EQ(trimmed(c.uses), c.kept) << c.label;
}

TEST_F(Ranking, TrimKeepsSevenOlderUsesAndTwoOfTheLastHour) {
  const qint64 n = now();
  Rows uses;
  // Ninety minutes between uses rule out merging, so the limit of seven alone removes the three
  // oldest.
  for (qint64 k = 0; k < 10; ++k) uses.append({4, n - 120 - 90 * k});
  Rows expected;
  for (qint64 k = 0; k < 7; ++k) expected.append({4, n - 120 - 90 * k});
  EXPECT_EQ(trimmed(uses), expected);

  // Inside the last hour the newest and the oldest stay and n - 20 between them goes. These two do
  // not use up the seven, so a series can hold nine.
  uses += Rows{{4, n - 5}, {4, n - 20}, {4, n - 40}};
  expected = Rows{{4, n - 5}, {4, n - 40}} + expected;
  EXPECT_EQ(trimmed(uses), expected);
}

TEST_F(Ranking, TrimCutsTo301NewestUsesInTimeOrder) {
  const qint64 n = now();
  Rows uses;
  // The 400 times all differ, as s stays below the step of 120, so the 301 newest are one definite
  // set. Four uses per series, two hours apart and over an hour old, pass the other limits
  // untouched.
  for (qint64 s = 1; s <= 100; ++s)
    for (qint64 k = 0; k < 4; ++k) uses.append({s, n - 200 - 120 * k - s});
  const Rows kept = trimmed(uses);
  ASSERT_EQ(kept.size(), 301);
  QList<qint64> times;
  for (const auto& row : uses) times.append(row.second);
  std::sort(times.begin(), times.end(), std::greater<>());
  for (qsizetype i = 0; i < kept.size(); ++i) EXPECT_EQ(kept[i].second, times[i]) << i;
}

TEST_F(Ranking, AnEmptyHistoryStaysEmpty) {
  ReadWriteMemory m;
  m.trimOld();
  m.calcScore();
  m.bestInOrder();
  EXPECT_EQ(m.seriesWhen.uBound(), -1);
  EXPECT_EQ(m.score.uBound(), -1);
  EXPECT_EQ(m.totRecentSeries, 0);
  EXPECT_TRUE(m.bestRecent.isEmpty());
  EXPECT_TRUE(TestSupport::ui().messages.isEmpty());
}

TEST_F(Ranking, TheDeveloperChecksFillThinAndExtendTheLists) {
  ReadWriteMemory m;
  m.testTrimOld();
  EXPECT_EQ(TestSupport::ui().beeps, 1);
  EXPECT_EQ(TestSupport::ui().messages.size(), 1);  // the first 50 rows, in one box
  ASSERT_GE(m.seriesWhen.uBound(), 0);
  EXPECT_LE(m.seriesWhen.uBound(), 300);
  QMap<qint64, int> perSeries;
  for (qint64 i = 0; i <= m.seriesWhen.uBound(); ++i) ++perSeries[m.seriesWhen.get1(i)];
  for (auto it = perSeries.begin(); it != perSeries.end(); ++it) {
    EXPECT_EQ(it.key() % 10, 0);
    EXPECT_LE(it.value(), 9) << it.key();
  }

  m.bestRecent = {5};
  m.testBestRecentWithSomeValues();
  EXPECT_EQ(m.bestRecent, QList<qint64>({5, 67560, 71712, 64130}));
}
