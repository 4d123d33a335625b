/*
 * Exercises the row, sort, copy, search and display operations of Int2Array and Int3Array, whose
 * columns are parallel lists forming rows. Most tests build a table with make2() or make3(), run
 * one operation and read the columns back with rows() to compare whole rows. Errors surface as
 * message boxes and log entries, which TestSupport records, so many tests also check that these
 * lists are empty or hold exact texts. Where one test runs several reporting cases, it clears the
 * recorders before each.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <vector>

#include "TableTestSupport.h"
#include "support/TestSupport.h"
#include "tables/Int2Array.h"
#include "tables/Int3Array.h"

namespace {

using Rows2 = std::vector<std::array<qint64, 2>>;
using Rows3 = std::vector<std::array<qint64, 3>>;

Int2Array make2(const Rows2& rows) {
  Int2Array t;
  for (const auto& r : rows) t.append(r[0], r[1]);
  return t;
}

Int3Array make3(const Rows3& rows) {
  Int3Array t;
  for (const auto& r : rows) t.append(r[0], r[1], r[2]);
  return t;
}

// Joins the columns into rows so that a test can compare a whole table at once. The size check
// comes first because the loop runs over the length of ai1 alone, and a longer ai2 would otherwise
// go unnoticed.
Rows2 rows(const Int2Array& t) {
  EXPECT_EQ(t.ai1.size(), t.ai2.size());
  Rows2 out;
  for (qint64 i = 0; i < t.ai1.size(); ++i) out.push_back({t.ai1[i], t.ai2[i]});
  return out;
}

Rows3 rows(const Int3Array& t) {
  EXPECT_EQ(t.ai1.size(), t.ai2.size());
  EXPECT_EQ(t.ai1.size(), t.ai3.size());
  Rows3 out;
  for (qint64 i = 0; i < t.ai1.size(); ++i) out.push_back({t.ai1[i], t.ai2[i], t.ai3[i]});
  return out;
}

// The second value is ten times the first, so a row whose columns have come apart shows up in any
// comparison.
const Rows2 kABC = {{1, 10}, {2, 20}, {3, 30}};

}  // namespace

// ---- Row access ----

TEST(IntTables, NewTableIsEmpty) {
  Int2Array two;
  Int3Array three;
  // uBound() is the index of the last row, which makes it -1 for an empty table and one less than
  // the row count otherwise.
  EXPECT_EQ(two.uBound(), -1);
  EXPECT_EQ(three.uBound(), -1);
  EXPECT_EQ(three.numElement(), 0);
  two.append(4, 5);
  EXPECT_EQ(two.uBound(), 0);
  EXPECT_EQ(rows(two), (Rows2{{4, 5}}));
}

TEST(IntTables, RowOperationsKeepColumnsTogether) {
  struct Case {
    const char* name;
    std::function<void(Int2Array&)> op;
    Rows2 expected;
  };
  // With three rows, insert accepts 0 to 3, where 3 means behind the last row, while remove and
  // set need an existing row. myRedim takes the new last index rather than a count: 4 gives five
  // rows, 0 keeps one and -1 empties the table.
  const Case cases[] = {
      {"insert at 0",
       [](Int2Array& t) { t.insert(0, 9, 90); },
       {{9, 90}, {1, 10}, {2, 20}, {3, 30}}},
      {"insert at 3 appends",
       [](Int2Array& t) { t.insert(3, 9, 90); },
       {{1, 10}, {2, 20}, {3, 30}, {9, 90}}},
      {"remove 0", [](Int2Array& t) { t.remove(0); }, {{2, 20}, {3, 30}}},
      {"remove 2", [](Int2Array& t) { t.remove(2); }, {{1, 10}, {2, 20}}},
      {"myRedim -1", [](Int2Array& t) { t.myRedim(-1); }, {}},
      {"myRedim grows with zeros",
       [](Int2Array& t) { t.myRedim(4); },
       {{1, 10}, {2, 20}, {3, 30}, {0, 0}, {0, 0}}},
      {"myRedim shrinks", [](Int2Array& t) { t.myRedim(0); }, {{1, 10}}},
      {"set", [](Int2Array& t) { t.set(1, 7, 70); }, {{1, 10}, {7, 70}, {3, 30}}},
      {"set1 and set2",
       [](Int2Array& t) { t.set1(2, 5), t.set2(0, 6); },
       {{1, 6}, {2, 20}, {5, 30}}},
      {"swap", [](Int2Array& t) { t.swap(0, 2); }, {{3, 30}, {2, 20}, {1, 10}}},
      {"swap with itself", [](Int2Array& t) { t.swap(2, 2); }, kABC},
  };
  for (const Case& c : cases) {
    Int2Array t = make2(kABC);
    c.op(t);
    EXPECT_EQ(rows(t), c.expected) << c.name;
  }
  EXPECT_TRUE(TestSupport::ui().messages.isEmpty());
}

TEST(IntTables, RedimKeepsLeadingRowsOfALongTable) {
  Int3Array t;
  for (qint64 i = 0; i < 500; ++i) t.append(i, -i, 2 * i);
  t.myRedim(300);
  // Last index 300 means 301 rows are left, so row 300 is the final survivor and still holds 300,
  // -300 and 600.
  ASSERT_EQ(t.uBound(), 300);
  EXPECT_EQ(t.get1(300), 300);
  EXPECT_EQ(t.get2(300), -300);
  EXPECT_EQ(t.get3(300), 600);
  // The constructor argument is a last index too: 2 creates three rows, filled with zeros.
  EXPECT_EQ(rows(Int3Array(2)), (Rows3{{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}));
  EXPECT_EQ(rows(Int2Array(1)), (Rows2{{0, 0}, {0, 0}}));
}

TEST(IntTables, ReverseRuns) {
  // Covers no row, one row, an even count and an odd count, where the middle row must stay in
  // place.
  const std::vector<Rows2> inputs = {
      {}, {{1, 1}}, {{1, 1}, {2, 2}}, {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}}};
  for (const Rows2& input : inputs) {
    Int2Array t = make2(input);
    t.reverse();
    Rows2 expected(input.rbegin(), input.rend());
    EXPECT_EQ(rows(t), expected);
  }
  Int3Array t3 = make3({{1, 2, 3}, {4, 5, 6}});
  t3.reverse();
  EXPECT_EQ(rows(t3), (Rows3{{4, 5, 6}, {1, 2, 3}}));
  EXPECT_TRUE(TestSupport::ui().messages.isEmpty());
}

// A refused operation reports once in its class's words, returns 0 and changes nothing.
TEST(IntTables, BadIndexesAreReportedAndChangeNothing) {
  struct Case {
    const char* box;
    // False for the single-column getters of Int3Array, which show a box but write nothing to the
    // log.
    bool logged;
    std::function<qint64(Int2Array&, Int3Array&)> op;
  };
  // Both tables have rows 0 to 2, so 3 is the first bad index for everything but insert, which
  // refuses from 4 on. myRedim refuses -2 but not -1, which means empty. The setters and other
  // void calls use the comma operator to yield a 0, so one function type fits all cases; only for
  // the getters does that 0 come from the table.
  const Case cases[] = {
      {"Exception: Int2Array get1", true, [](Int2Array& t, Int3Array&) { return t.get1(3); }},
      {"Exception: Int2Array get2", true, [](Int2Array& t, Int3Array&) { return t.get2(-1); }},
      {"Exception: Int2Array get", true, [](Int2Array& t, Int3Array&) { return t.get(2, 3); }},
      {"Exception: Int2Array set", true,
       [](Int2Array& t, Int3Array&) { return t.set(5, 1, 1), qint64(0); }},
      {"Exception: Int2Array set2", true,
       [](Int2Array& t, Int3Array&) { return t.set2(3, 1), qint64(0); }},
      {"Exception: Int2Array remove", true,
       [](Int2Array& t, Int3Array&) { return t.remove(-1), qint64(0); }},
      {"Exception: Int2Array insert", true,
       [](Int2Array& t, Int3Array&) { return t.insert(4, 1, 1), qint64(0); }},
      {"Exception: Int2Array swap", true,
       [](Int2Array& t, Int3Array&) { return t.swap(0, 3), qint64(0); }},
      {"Exception: Int2Array myRedim", true,
       [](Int2Array& t, Int3Array&) { return t.myRedim(-2), qint64(0); }},
      {"Exception:Int3Array:get1", false, [](Int2Array&, Int3Array& t) { return t.get1(3); }},
      {"Exception:Int3Array:get3", false, [](Int2Array&, Int3Array& t) { return t.get3(-4); }},
      {"Exception - CLASS: Int3Array * METHOD: get", true,
       [](Int2Array&, Int3Array& t) { return t.get(3, 9); }},
      {"Exception - CLASS: Int3Array * METHOD: set3", true,
       [](Int2Array&, Int3Array& t) { return t.set3(3, 1), qint64(0); }},
      {"Exception - CLASS: Int3Array * METHOD: insert", true,
       [](Int2Array&, Int3Array& t) { return t.insert(-1, 1, 1, 1), qint64(0); }},
      {"Exception - CLASS: Int3Array * METHOD: swap", true,
       [](Int2Array&, Int3Array& t) { return t.swap(7, 1), qint64(0); }},
      {"Exception - CLASS: Int3Array * METHOD: remove", true,
       [](Int2Array&, Int3Array& t) { return t.remove(3), qint64(0); }},
  };
  const Rows3 abc3 = {{1, 10, 100}, {2, 20, 200}, {3, 30, 300}};
  for (const Case& c : cases) {
    // Boxes and log are compared as complete lists, so entries from the previous case would make
    // this one fail.
    TestSupport::clearRecorders();
    Int2Array two = make2(kABC);
    Int3Array three = make3(abc3);
    EXPECT_EQ(c.op(two, three), 0) << c.box;
    EXPECT_EQ(TestSupport::ui().messages, QStringList{c.box});
    EXPECT_EQ(TestSupport::log(), c.logged ? QStringList{c.box} : QStringList{}) << c.box;
    EXPECT_EQ(rows(two), kABC) << c.box;
    EXPECT_EQ(rows(three), abc3) << c.box;
  }
}

// get takes the column first, counted from 1, then the row. The column is judged before the row:
// empty.get(3, 0) has neither, yet stays silent. A bad row in an existing column is reported, as
// get(2, 3) shows in the test above.
TEST(IntTables, GetWithAColumnTheTableLacksIsSilentZero) {
  Int2Array empty;
  Int2Array two = make2(kABC);
  Int3Array three = make3({{1, 2, 3}});
  EXPECT_EQ(empty.get(3, 0), 0);
  EXPECT_EQ(two.get(3, 1), 0);
  EXPECT_EQ(three.get(0, 0), 0);
  EXPECT_EQ(three.get(4, 0), 0);
  EXPECT_EQ(two.get(2, 1), 20);
  EXPECT_EQ(three.get(3, 0), 3);
  EXPECT_TRUE(TestSupport::ui().messages.isEmpty());
}

// ---- Sorting ----

TEST(IntTables, SortsGiveTheShellSortOrderOfEqualKeys) {
  struct Case {
    const char* name;
    void (Int2Array::*sort)();
    Rows2 input;
    Rows2 expected;
  };
  // No two rows are equal in both columns, so the two-column sorts have just one correct result,
  // whatever the gaps.
  const Rows2 five = {{5, 10}, {3, 7}, {5, 30}, {3, 9}, {5, 20}};
  // In the sort_ai2Desc case with five rows, gap 2 carries (5, 9) from row 4 over rows 2 and 0 to
  // the top, ahead of (2, 9). Gap 1 then only lifts (4, 7) over (1, 5), which leaves (1, 5) before
  // (3, 5).
  const Case cases[] = {
      // Four rows pass through gap 2, which carries (1, 30) past (1, 20).
      {"sort_ai1 four rows",
       &Int2Array::sort_ai1,
       {{2, 10}, {1, 20}, {1, 30}, {0, 40}},
       {{0, 40}, {1, 30}, {1, 20}, {2, 10}}},
      {"sort_ai1 three rows keep ties",
       &Int2Array::sort_ai1,
       {{1, 20}, {0, 40}, {1, 30}},
       {{0, 40}, {1, 20}, {1, 30}}},
      {"sort_ai1 equal keys",
       &Int2Array::sort_ai1,
       {{20, 0}, {20, 1}, {20, 2}, {10, 3}},
       {{10, 3}, {20, 0}, {20, 2}, {20, 1}}},
      {"sort_ai1_ai2Desc",
       &Int2Array::sort_ai1_ai2Desc,
       five,
       {{3, 9}, {3, 7}, {5, 30}, {5, 20}, {5, 10}}},
      {"sort_ai1_ai2", &Int2Array::sort_ai1_ai2, five, {{3, 7}, {3, 9}, {5, 10}, {5, 20}, {5, 30}}},
      {"sort_ai2",
       &Int2Array::sort_ai2,
       {{1, 3}, {2, -1}, {3, 2}, {4, -1}},
       {{2, -1}, {4, -1}, {3, 2}, {1, 3}}},
      {"sort_ai2Desc",
       &Int2Array::sort_ai2Desc,
       {{1, 5}, {2, 9}, {3, 5}, {4, 7}, {5, 9}},
       {{5, 9}, {2, 9}, {4, 7}, {1, 5}, {3, 5}}},
      {"sort_ai1 empty", &Int2Array::sort_ai1, {}, {}},
      {"sort_ai2Desc one row", &Int2Array::sort_ai2Desc, {{4, 4}}, {{4, 4}}},
  };
  for (const Case& c : cases) {
    Int2Array t = make2(c.input);
    (t.*c.sort)();
    EXPECT_EQ(rows(t), c.expected) << c.name;
  }
  EXPECT_TRUE(TestSupport::ui().messages.isEmpty());
}

TEST(IntTables, Int3SortsMoveWholeRows) {
  struct Case {
    void (Int3Array::*sort)();
    Rows3 expected;
  };
  // Every column contains a tie. For sort_ai1 and sort_ai3Desc, gap 2 exchanges rows 0 and 2,
  // which puts (1, 2, 70) ahead of (1, 3, 70) although it started behind it.
  const Rows3 input = {{2, 1, 50}, {1, 3, 70}, {1, 2, 70}, {0, 3, 60}};
  const Case cases[] = {
      {&Int3Array::sort_ai1, {{0, 3, 60}, {1, 2, 70}, {1, 3, 70}, {2, 1, 50}}},
      {&Int3Array::sort_ai2Desc, {{1, 3, 70}, {0, 3, 60}, {1, 2, 70}, {2, 1, 50}}},
      {&Int3Array::sort_ai3Desc, {{1, 2, 70}, {1, 3, 70}, {0, 3, 60}, {2, 1, 50}}},
  };
  for (const Case& c : cases) {
    Int3Array t = make3(input);
    (t.*c.sort)();
    EXPECT_EQ(rows(t), c.expected);
  }
}

// The second value counts only when the first values are equal: rows 0 and 1 share 2, so 9 against
// 5 decides, and the Desc form turns that answer round. Row 2 wins in both forms because 3 exceeds
// 2. The comparison is strict, so a row is not greater than itself.
TEST(IntTables, RowComparisons) {
  Int2Array t = make2({{2, 9}, {2, 5}, {3, 0}});
  EXPECT_TRUE(t.rfGreater_Element1_Element2(0, 1));
  EXPECT_FALSE(t.rfGreater_Element1_Element2Desc(0, 1));
  EXPECT_TRUE(t.rfGreater_Element1_Element2Desc(1, 0));
  EXPECT_TRUE(t.rfGreater_Element1_Element2(2, 0));
  EXPECT_TRUE(t.rfGreater_Element1_Element2Desc(2, 0));
  EXPECT_FALSE(t.rfGreater_Element1_Element2(1, 1));
  EXPECT_FALSE(t.rfGreater_Element1_Element2Desc(1, 1));
  EXPECT_TRUE(TestSupport::ui().messages.isEmpty());
  // Row 3 does not exist. The answer is false, and the log gets a shorter text than the two-line
  // box.
  EXPECT_FALSE(t.rfGreater_Element1_Element2Desc(0, 3));
  EXPECT_EQ(TestSupport::log(),
            QStringList{"Exception - Int2Array.rfGreater_Element1_Element2Desc"});
  EXPECT_EQ(TestSupport::ui().messages,
            QStringList{"Exception - CLASS: Int2Array * METHOD: rfGreater_Element1_Element2Desc\n"
                        "Int2Array.rfGreater_Element1_Element2Desc"});
}

// putMeInOrder moves one row to its place by the first column and returns its new index. It passes
// only strictly smaller rows on the way down and strictly greater ones on the way up, so it stops
// at an equal key: (3, 100) ends before (3, 300) when coming from the top and behind it when
// coming from the bottom.
TEST(IntTables, PutMeInOrder) {
  struct Case {
    Rows2 input;
    qint64 row;
    Rows2 expected;
    qint64 result;
  };
  // The fifth case shows that only neighbours are consulted: 4 stays in row 2 because the 2 above
  // it is smaller, although a 6 stands further up. The other rows must already be sorted for the
  // result to be a sorted table.
  const Case cases[] = {
      {{{3, 100}, {1, 200}, {3, 300}, {5, 400}}, 0, {{1, 200}, {3, 100}, {3, 300}, {5, 400}}, 1},
      {{{1, 200}, {3, 300}, {5, 400}, {3, 100}}, 3, {{1, 200}, {3, 300}, {3, 100}, {5, 400}}, 2},
      {{{1, 0}, {2, 0}, {9, 0}, {4, 0}, {7, 0}}, 2, {{1, 0}, {2, 0}, {4, 0}, {7, 0}, {9, 0}}, 4},
      {{{1, 0}, {2, 0}, {3, 0}}, 1, {{1, 0}, {2, 0}, {3, 0}}, 1},
      {{{6, 1}, {2, 2}, {4, 3}}, 2, {{6, 1}, {2, 2}, {4, 3}}, 2},
      {{{5, 5}}, 0, {{5, 5}}, 0},
      {{{9, 1}, {2, 2}, {4, 3}}, 0, {{2, 2}, {4, 3}, {9, 1}}, 2},
  };
  for (const Case& c : cases) {
    Int2Array t = make2(c.input);
    EXPECT_EQ(t.putMeInOrder(c.row), c.result);
    EXPECT_EQ(rows(t), c.expected);
  }
  Int3Array t3 = make3({{1, 1, 1}, {5, 5, 5}, {0, 9, 9}});
  EXPECT_EQ(t3.putMeInOrder(2), 0);
  EXPECT_EQ(rows(t3), (Rows3{{0, 9, 9}, {1, 1, 1}, {5, 5, 5}}));
  EXPECT_TRUE(TestSupport::ui().messages.isEmpty());
}

TEST(IntTables, PutMeInOrderOfAMissingRowIsReportedAsMinusOne) {
  Int2Array t = make2(kABC);
  // Since 0 is a valid row number, failure is answered with -1 here and not with the 0 that the
  // getters return.
  EXPECT_EQ(t.putMeInOrder(5), -1);
  EXPECT_EQ(rows(t), kABC);
  EXPECT_EQ(TestSupport::log(), QStringList{"Exception: Int2Array putMeInOrder"});
  EXPECT_EQ(TestSupport::ui().messages, QStringList{"Exception: Int2Array putMeInOrder"});
  Int3Array empty;
  EXPECT_EQ(empty.putMeInOrder(0), -1);
  EXPECT_EQ(TestSupport::ui().messages.last(),
            "Exception - CLASS: Int3Array * METHOD: putMeInOrder");
}

TEST(IntTables, InsertInRightPlaceGoesInFrontOfEqualKeys) {
  struct Case {
    qint64 a, b;
    qint64 result;
    Rows2 expected;
  };
  // Sorted by the first column, with two rows of key 3. A new key 3 goes to row 1, before both of
  // them, and key 8 exceeds every key and lands at index 4, behind the last row.
  const Rows2 base = {{1, 10}, {3, 30}, {3, 31}, {7, 70}};
  const Case cases[] = {
      {3, 99, 1, {{1, 10}, {3, 99}, {3, 30}, {3, 31}, {7, 70}}},
      {8, 80, 4, {{1, 10}, {3, 30}, {3, 31}, {7, 70}, {8, 80}}},
      {7, 5, 3, {{1, 10}, {3, 30}, {3, 31}, {7, 5}, {7, 70}}},
      {0, 1, 0, {{0, 1}, {1, 10}, {3, 30}, {3, 31}, {7, 70}}},
  };
  for (const Case& c : cases) {
    Int2Array t = make2(base);
    EXPECT_EQ(t.insertInRightPlace(c.a, c.b), c.result);
    EXPECT_EQ(rows(t), c.expected);
  }
  Int2Array empty;
  EXPECT_EQ(empty.insertInRightPlace(4, 40), 0);
  EXPECT_EQ(rows(empty), (Rows2{{4, 40}}));
  EXPECT_TRUE(TestSupport::ui().messages.isEmpty());
}

// ---- Copying and comparing ----

TEST(IntTables, Int2CopyTakesTheOtherTablesSize) {
  Int2Array big =
      make2({{9, 9}, {9, 9}, {9, 9}, {9, 9}, {9, 9}, {9, 9}, {9, 9}, {9, 9}, {9, 9}, {9, 9}});
  big.copyAnotherIntoMe(make2(kABC));
  EXPECT_EQ(rows(big), kABC);
  big.copyAnotherIntoMe(Int2Array());
  EXPECT_EQ(big.uBound(), -1);
  Int2Array self = make2(kABC);
  // Copying a table into itself must keep its rows; clearing the receiver before reading the
  // source would lose them.
  self.copyAnotherIntoMe(self);
  EXPECT_EQ(rows(self), kABC);
  EXPECT_TRUE(TestSupport::ui().messages.isEmpty());
}

// Unlike Int2Array, an Int3Array does not resize itself for a copy. A size mismatch shows a box,
// logs nothing and leaves the receiver as it was.
TEST(IntTables, Int3CopyRefusesADifferentSize) {
  const Rows3 source = {{1, 2, 3}, {4, 5, 6}};
  Int3Array receiver = make3({{7, 7, 7}});
  receiver.copyAnotherIntoMe(make3(source));
  EXPECT_EQ(rows(receiver), (Rows3{{7, 7, 7}}));
  EXPECT_EQ(TestSupport::ui().messages,
            QStringList{"CopyAnotherIntoMe passed a Int3Array of a different size."});
  EXPECT_TRUE(TestSupport::log().isEmpty());

  Int3Array sized;
  // Callers bring the receiver to the source's last index first, after which the copy goes
  // through.
  sized.myRedim(make3(source).uBound());
  sized.copyAnotherIntoMe(make3(source));
  EXPECT_EQ(rows(sized), source);
}

TEST(IntTables, CopyIntoMeFillsTheCommonRowsOnly) {
  Int2Array t = make2(kABC);
  // The shorter of list and column sets the limit: of five values the last two are dropped, and
  // the two values given below leave row 2 with its 30.
  t.copyIntoMe(1, {5, 6, 7, 8, 9});
  EXPECT_EQ(rows(t), (Rows2{{5, 10}, {6, 20}, {7, 30}}));
  t.copyIntoMe(2, {-1, -2});
  EXPECT_EQ(rows(t), (Rows2{{5, -1}, {6, -2}, {7, 30}}));
  Int3Array t3 = make3({{1, 2, 3}});
  t3.copyIntoMe(3, {9});
  EXPECT_EQ(rows(t3), (Rows3{{1, 2, 9}}));
  EXPECT_TRUE(TestSupport::ui().messages.isEmpty());

  Int2Array empty;
  // The column number is checked even when there is nothing to copy. Valid numbers start at 1 and
  // end at 2 or 3, depending on the class; a refusal shows a box but is not logged.
  empty.copyIntoMe(3, {});
  t.copyIntoMe(0, {1});
  t3.copyIntoMe(4, {1});
  EXPECT_EQ(TestSupport::ui().messages,
            (QStringList{"copyIntoMe passed a 3 value that is out of bounds",
                         "copyIntoMe passed a 0 value that is out of bounds",
                         "copyIntoMe passed a 4 value that is out of bounds"}));
  EXPECT_EQ(rows(t), (Rows2{{5, -1}, {6, -2}, {7, 30}}));
  EXPECT_TRUE(TestSupport::log().isEmpty());
}

TEST(IntTables, CopyToInternalChecksDestinationFirst) {
  struct Case {
    qint64 destination, source;
    QStringList messages;
    Rows2 expected;
  };
  // Equal numbers return at once, before any range check, so 7 to 7 is silent although there is no
  // column 7. After that the destination is checked before the source: 0 and 9 are both wrong, but
  // only the 0 is reported.
  const Case cases[] = {
      {2, 2, {}, kABC},
      {7, 7, {}, kABC},
      {3, 1, {"Int2Array:copyToInternal passed a 3 that is out of range"}, kABC},
      {1, 0, {"Int2Array:copyToInternal passed a 0 that is out of range"}, kABC},
      {0, 9, {"Int2Array:copyToInternal passed a 0 that is out of range"}, kABC},
      {1, 2, {}, {{10, 10}, {20, 20}, {30, 30}}},
      {2, 1, {}, {{1, 1}, {2, 2}, {3, 3}}},
  };
  for (const Case& c : cases) {
    TestSupport::clearRecorders();
    Int2Array t = make2(kABC);
    t.copyToInternal(c.destination, c.source);
    EXPECT_EQ(TestSupport::ui().messages, c.messages);
    EXPECT_EQ(rows(t), c.expected);
  }
  Int3Array t3 = make3({{1, 2, 3}, {4, 5, 6}});
  t3.copyToInternal(3, 1);
  EXPECT_EQ(rows(t3), (Rows3{{1, 2, 1}, {4, 5, 4}}));
  t3.copyToInternal(4, 1);
  EXPECT_EQ(TestSupport::ui().messages.last(),
            "Int3Array:copyToInternal passed a 4 that is out of range");
}

TEST(IntTables, SameAsAnotherComparesRowsInOrder) {
  Int2Array a = make2(kABC);
  Int2Array b = make2(kABC);
  // The debug name takes no part in the comparison, so tables that differ only in it count as the
  // same.
  b.sNameForDebug = "other";
  EXPECT_TRUE(a.rfSameAsAnother(b));
  EXPECT_TRUE(Int2Array().rfSameAsAnother(Int2Array()));
  EXPECT_FALSE(a.rfSameAsAnother(make2({{2, 20}, {1, 10}, {3, 30}})));
  EXPECT_FALSE(a.rfSameAsAnother(make2({{1, 10}, {2, 20}})));
  EXPECT_FALSE(a.rfSameAsAnother(make2({{1, 10}, {2, 21}, {3, 30}})));
}

TEST(IntTables, SameAsMeFindsAnotherRowWithTheSameFirstValue) {
  // The search runs from the top and leaves out the row asked about: row 2 finds row 0, while row
  // 0 finds row 2. The 3 has no partner, which gives -1 without a message.
  Int2Array t = make2({{7, 0}, {3, 0}, {7, 0}, {7, 0}});
  EXPECT_EQ(t.sameAsMe_ai1(2), 0);
  EXPECT_EQ(t.sameAsMe_ai1(0), 2);
  EXPECT_EQ(t.sameAsMe_ai1(1), -1);
  EXPECT_TRUE(TestSupport::ui().messages.isEmpty());
  // A row that does not exist is reported and answered with -1, never a row number.
  EXPECT_EQ(t.sameAsMe_ai1(4), -1);
  EXPECT_EQ(TestSupport::log(), QStringList{"Exception: Int2Array sameAsMe_ai1"});
  Int3Array t3 = make3({{7, 0, 0}, {7, 0, 0}});
  EXPECT_EQ(t3.sameAsMe_ai1(1), 0);
  EXPECT_EQ(t3.sameAsMe_ai1(-1), -1);
  EXPECT_EQ(TestSupport::ui().messages.last(),
            "Exception - CLASS: Int3Array * METHOD: sameAsMe_ai1");
}

// ---- Searching and filtering ----

TEST(IntTables, FindUnsortedResultsAndOutputs) {
  // Both outputs start with this value, which is no row index in these cases, so an output the
  // search leaves alone can be recognised.
  constexpr qint64 kUntouched = 777;
  struct Case {
    const char* name;
    std::vector<qint64> column1;
    qint64 column;
    bool skipFirst;
    qint64 value;
    qint64 result, below, above;
  };
  // A -1 does not promise that above was set: a missing column and the two limit values also give
  // -1 with both outputs untouched. On a match below is the matching row, and above may keep a
  // greater value seen earlier, as 12 in row 0 shows. An empty table gives -2 even for column 9,
  // so emptiness is checked before the column.
  const Case cases[] = {
      {"between", {5, 1, 9, 3}, 1, false, 4, 2, 3, 0},
      {"below all", {5, 1, 9, 3}, 1, false, 0, -1, kUntouched, 1},
      {"above all", {5, 1, 9, 3}, 1, false, 10, 1, 2, kUntouched},
      {"found after a greater value", {12, 5, 9}, 1, false, 9, 0, 2, 0},
      {"skip leaves row 0 out", {4, 7}, 1, true, 4, -1, kUntouched, 1},
      {"first of equal neighbours", {3, 3}, 1, false, 4, 1, 0, kUntouched},
      {"upper limit is never above", {1999999999}, 1, false, 0, -1, kUntouched, kUntouched},
      {"lower limit is never below", {-1999999999}, 1, false, 0, -1, kUntouched, kUntouched},
      {"empty table", {}, 9, false, 0, -2, kUntouched, kUntouched},
      {"one row skipped", {4}, 1, true, 4, -2, kUntouched, kUntouched},
      {"missing column", {4}, 3, false, 4, -1, kUntouched, kUntouched},
      {"column 0", {4}, 0, false, 4, -1, kUntouched, kUntouched},
      {"column 2", {4, 4}, 2, false, 20, 0, 1, kUntouched},
  };
  for (const Case& c : cases) {
    Int2Array t;
    // The second column holds 20 times the row index, which is why the column 2 case finds 20 in
    // row 1.
    for (std::size_t i = 0; i < c.column1.size(); ++i) t.append(c.column1[i], qint64(i) * 20);
    qint64 below = kUntouched;
    qint64 above = kUntouched;
    EXPECT_EQ(t.findUnsorted(c.column, c.skipFirst, c.value, below, above), c.result) << c.name;
    EXPECT_EQ(below, c.below) << c.name;
    EXPECT_EQ(above, c.above) << c.name;
  }
  Int3Array t3 = make3({{0, 0, 5}, {0, 0, 8}});
  qint64 below = kUntouched;
  qint64 above = kUntouched;
  EXPECT_EQ(t3.findUnsorted(3, false, 6, below, above), 2);
  EXPECT_EQ(below, 0);
  EXPECT_EQ(above, 1);
  EXPECT_TRUE(TestSupport::ui().messages.isEmpty());
}

TEST(IntTables, ValueSearches) {
  // 2 and 5 each occur twice in their columns, so the searches must return the first match, row 1
  // in both cases.
  Int2Array t = make2({{1, 0}, {2, 5}, {3, 1}, {2, 2}, {9, 5}});
  EXPECT_EQ(t.findValue(2, 5), 1);
  EXPECT_EQ(t.findValue(1, 2), 1);
  EXPECT_EQ(t.findValue(1, 4), -1);
  EXPECT_EQ(t.hasThisValue_ai1(2), 1);
  EXPECT_EQ(t.hasThisValue_ai1(8), -1);
  EXPECT_EQ(t.hasThisValue_ai2(2), 3);
  EXPECT_EQ(Int2Array().hasThisValue_ai1(0), -1);
  EXPECT_EQ(make3({{4, 0, 0}, {5, 0, 0}}).hasThisValue_ai1(5), 1);
  EXPECT_TRUE(TestSupport::ui().messages.isEmpty());
  // findValue reports a missing column with a box, whereas get and findUnsorted pass over it
  // silently. Nothing is logged.
  EXPECT_EQ(t.findValue(3, 5), -1);
  EXPECT_EQ(TestSupport::ui().messages,
            QStringList{"Inappropriate parameter passed - CLASS: Int2Array * METHOD: findValue"});
  EXPECT_TRUE(TestSupport::log().isEmpty());
}

// The limit itself survives in both directions: removing above 10 drops 12 and 11 but keeps 10,
// and removing below 10 drops 9 and 2 but keeps 10.
TEST(IntTables, RemovalsKeepEqualValuesAndOrder) {
  Int2Array big = make2({{12, 0}, {10, 1}, {11, 2}, {3, 3}});
  big.removeTooBigValue_ai1(10);
  EXPECT_EQ(rows(big), (Rows2{{10, 1}, {3, 3}}));

  Int2Array small = make2({{0, 9}, {1, 10}, {2, 11}, {3, 2}});
  small.removeTwoSmallValue_ai2(10);
  EXPECT_EQ(rows(small), (Rows2{{1, 10}, {2, 11}}));

  Int2Array all = make2(kABC);
  all.removeTwoSmallValue_ai2(10);
  EXPECT_EQ(rows(all), kABC);
  // 31 is greater than every second value, so all rows go. The next removal then runs on an empty
  // table and must stay silent.
  all.removeTwoSmallValue_ai2(31);
  EXPECT_EQ(all.uBound(), -1);
  all.removeTooBigValue_ai1(0);

  Int3Array t3 = make3({{5, 0, 0}, {1, 0, 0}, {6, 0, 0}});
  t3.removeTooBigValue_ai1(5);
  EXPECT_EQ(rows(t3), (Rows3{{5, 0, 0}, {1, 0, 0}}));
  t3.removeTooBigValue_ai1(0);
  EXPECT_EQ(t3.uBound(), -1);
  EXPECT_TRUE(TestSupport::ui().messages.isEmpty());
}

// ---- Displays ----

TEST(IntTables, DisplaysShowTheirRows) {
  Int2Array ten;
  Int3Array ten3;
  for (qint64 i = 0; i < 10; ++i) {
    ten.append(i, -i);
    ten3.append(i, -i, 12);
  }
  struct Case {
    const char* name;
    std::function<void()> show;
    // One entry for each box, in order. {""} therefore means a single box with empty text, while
    // {} means no box at all.
    QStringList boxes;
  };
  // displayFirst takes a row count, but displayLast counts back from the last index: with last row
  // 9, a 3 starts at row 6 and shows four rows, and a 0 still shows row 9. Only displayAll tells
  // the user that a table is empty.
  const Case cases[] = {
      {"first 3", [&] { ten.displayFirst(3); }, {"0  0\n1  -1\n2  -2\n"}},
      {"last 3", [&] { ten.displayLast(3); }, {"6  -6\n7  -7\n8  -8\n9  -9\n"}},
      {"last 0", [&] { ten.displayLast(0); }, {"9  -9\n"}},
      {"first 0", [&] { ten.displayFirst(0); }, {""}},
      {"first -1", [&] { ten.displayFirst(-1); }, {""}},
      {"last -1", [&] { ten.displayLast(-1); }, {""}},
      {"first of empty", [] { Int2Array().displayFirst(3); }, {""}},
      {"all of empty", [] { Int2Array().displayAll(); }, {"No data in the Int2Array"}},
      {"all of empty 3", [] { Int3Array().displayAll(); }, {"No data in the Int3Array"}},
      {"all",
       [] {
         make2({{3, -7}, {0, 1}}).displayAll();
       },
       {"3  -7\n0  1\n"}},
      {"all 3",
       [] {
         // Int3Array pads to five digits in displayAll and displayOneAfterAnother, but not in
         // display, displayFirst or displayLast.
         make3({{3, -7, 12}}).displayAll();
       },
       {"00003  -00007  00012\n"}},
      {"one after another",
       [] {
         make2({{3, -7}, {0, 1}}).displayOneAfterAnother();
       },
       {"3  -7", "0  1"}},
      {"one after another empty", [] { Int2Array().displayOneAfterAnother(); }, {}},
      {"display 3",
       [] {
         make3({{3, -7, 12}, {1, 2, 3}}).display();
       },
       {"3  -7  12", "1  2  3"}},
      {"first 2 of Int3 ends rows with CR",
       [&] { ten3.displayFirst(2); },
       {"0  0  12\r1  -1  12\r"}},
      {"last 1 of Int3", [&] { ten3.displayLast(1); }, {"8  -8  12\r9  -9  12\r"}},
      {"Int3 one after another grows",
       [] {
         // Each box repeats the earlier rows and adds one more, so three rows give boxes of one,
         // two and three lines. The Int2Array method of the same name shows one row in each box.
         make3({{1, 2, 3}, {4, 5, 6}, {-7, 8, 9}}).displayOneAfterAnother();
       },
       {"00001  00002  00003\n", "00001  00002  00003\n00004  00005  00006\n",
        "00001  00002  00003\n00004  00005  00006\n-00007  00008  00009\n"}},
  };
  for (const Case& c : cases) {
    TestSupport::clearRecorders();
    c.show();
    EXPECT_EQ(TestSupport::ui().messages, c.boxes) << c.name;
  }
}
