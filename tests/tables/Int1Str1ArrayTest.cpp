/*
 * Checks a table of rows that pair a 64-bit number with a text, held in two parallel arrays. Tests
 * build a table from literal pairs, call one or a few methods, then read both arrays back as pairs
 * to compare the whole contents. Wrong arguments are followed along two routes: Insert and
 * GetColRow raise logic errors, caught by a local capture object, while the other members tested
 * with bad rows leave an error report and a log line in shared recorders. Sorting, searching,
 * copying, CSV text and the debug dump are covered with small tables whose answers can be worked
 * out by hand.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <functional>
#include <utility>
#include <vector>

#include "TableTestSupport.h"
#include "platform/Clock.h"
#include "platform/SpecialFolders.h"
#include "support/TestSupport.h"
#include "tables/Int1Str1Array.h"

namespace {

using Rows = std::vector<std::pair<qint64, QString>>;

Int1Str1Array make(const Rows& rows) {
  Int1Str1Array t;
  for (const auto& [n, s] : rows) t.AddRow(n, s);
  return t;
}

// Goes past the table's own getters and reads the arrays directly, so a fault in Get1 or Get2
// cannot hide a wrong row.
Rows rows(const Int1Str1Array& t) {
  // The loop below takes its length from the numbers alone, so the two arrays must be equally long
  // before the texts are read by the same index.
  EXPECT_EQ(t.ai1.size(), t.as1.size());
  Rows out;
  for (qint64 i = 0; i < t.ai1.size(); ++i) out.emplace_back(t.ai1[i], t.as1[i]);
  return out;
}

// Every number and text differs, so a row that moved, vanished or lost its partner shows up in a
// comparison.
const Rows kFive = {{10, "a"}, {20, "b"}, {30, "c"}, {40, "d"}, {50, "e"}};

}  // namespace

TEST(Int1Str1Array, RowsAndSizes) {
  Int1Str1Array t;
  EXPECT_EQ(t.LastRowIndex(), -1);
  t.AddRow(7, "x");
  t.AddRow(3, "y");
  EXPECT_EQ(rows(t), (Rows{{7, "x"}, {3, "y"}}));
  // The constructor takes the last row index, not a row count: 2 gives rows 0, 1 and 2, each zero
  // and empty text, and -1 gives a table without rows.
  EXPECT_EQ(rows(Int1Str1Array(2)), (Rows{{0, ""}, {0, ""}, {0, ""}}));
  EXPECT_EQ(Int1Str1Array(-1).LastRowIndex(), -1);

  Int1Str1Array five = make(kFive);
  five.Insert(0, 1, "n");
  EXPECT_EQ(rows(five).front(), (std::pair<qint64, QString>{1, "n"}));
  five.Insert(5, 2, "m");  // just before the last row
  EXPECT_EQ(rows(five)[5], (std::pair<qint64, QString>{2, "m"}));
  EXPECT_EQ(rows(five)[6], (std::pair<qint64, QString>{50, "e"}));
  // Here too the argument is the last index: 1 keeps two of the seven rows, and 2 then adds one
  // blank row without touching those kept.
  five.ResizeArray(1);
  EXPECT_EQ(rows(five), (Rows{{1, "n"}, {10, "a"}}));
  five.ResizeArray(2);
  EXPECT_EQ(rows(five), (Rows{{1, "n"}, {10, "a"}, {0, ""}}));
  five.Remove(0);
  EXPECT_EQ(rows(five), (Rows{{10, "a"}, {0, ""}}));
  five.RemoveAllRows();
  five.AddRow(9, "z");
  EXPECT_EQ(rows(five), (Rows{{9, "z"}}));
  EXPECT_TRUE(TestSupport::ui().messages.isEmpty());
  EXPECT_TRUE(TestSupport::ui().reports.isEmpty());
}

// The highest index accepted is the last row's, so Insert cannot append: index 5 on five rows is
// refused. An empty table has no acceptable index at all, which its message gives as the range 0
// to -1.
TEST(Int1Str1Array, InsertRefusesIndexesOutsideTheRows) {
  struct Case {
    Rows table;
    qint64 index;
    const char* message;
  };
  const Case cases[] = {
      {kFive, 7,
       "Inappropriate parameter (index: 7 acceptable range: 0 to 4) - CLASS: "
       "Int1Str1Array -- METHOD: Insert"},
      {kFive, 5,
       "Inappropriate parameter (index: 5 acceptable range: 0 to 4) - CLASS: "
       "Int1Str1Array -- METHOD: Insert"},
      {kFive, -1,
       "Inappropriate parameter (index: -1 acceptable range: 0 to 4) - CLASS: "
       "Int1Str1Array -- METHOD: Insert"},
      {{},
       0,
       "Inappropriate parameter (index: 0 acceptable range: 0 to -1) - CLASS: "
       "Int1Str1Array -- METHOD: Insert"},
  };
  for (const Case& c : cases) {
    // Made anew for each case, so the list compared below holds just the one error this Insert
    // raised.
    CaptureLogicErrors capture;
    Int1Str1Array t = make(c.table);
    t.Insert(c.index, 99, "new");
    EXPECT_EQ(capture.logicErrors, QStringList{QString("Logical Error: ") + c.message});
    EXPECT_EQ(rows(t), c.table);
    EXPECT_TRUE(capture.reports.isEmpty());
  }
  EXPECT_TRUE(TestSupport::log().isEmpty());
}

// A bad row is reported in the error report window and the log, and changes nothing.
TEST(Int1Str1Array, BadRowsAreReportedAndChangeNothing) {
  struct Case {
    // The member the report and log must name, which need not be the one called: Swap(1, 9) fails
    // while reading a row and is reported under Get1.
    const char* member;
    std::function<void(Int1Str1Array&)> op;
  };
  // Members that return something must also give a fixed answer after reporting: 0 or an empty
  // text from the getters, -1 from SameAsMe_ai1 and PutMeInOrderInt1, and 0 from
  // CompareNeighborsInt.
  const Case cases[] = {
      {"Remove", [](Int1Str1Array& t) { t.Remove(5); }},
      {"Set", [](Int1Str1Array& t) { t.Set(-1, 1, "q"); }},
      {"Set1", [](Int1Str1Array& t) { t.Set1(5, 1); }},
      {"Set2", [](Int1Str1Array& t) { t.Set2(5, "q"); }},
      {"Get1", [](Int1Str1Array& t) { EXPECT_EQ(t.Get1(5), 0); }},
      {"Get2", [](Int1Str1Array& t) { EXPECT_EQ(t.Get2(-1), ""); }},
      {"Get1", [](Int1Str1Array& t) { t.Swap(1, 9); }},
      {"ResizeArray", [](Int1Str1Array& t) { t.ResizeArray(-2); }},
      {"SameAsMe_ai1", [](Int1Str1Array& t) { EXPECT_EQ(t.SameAsMe_ai1(5), -1); }},
      {"PutMeInOrderInt1", [](Int1Str1Array& t) { EXPECT_EQ(t.PutMeInOrderInt1(-1), -1); }},
      {"CompareNeighborsInt", [](Int1Str1Array& t) { EXPECT_EQ(t.CompareNeighborsInt(5), 0); }},
  };
  for (const Case& c : cases) {
    // The recorders gather entries from call to call; without clearing them, the exact comparisons
    // of log and report count would fail from the second case on.
    TestSupport::clearRecorders();
    Int1Str1Array t = make(kFive);
    c.op(t);
    EXPECT_EQ(rows(t), kFive) << c.member;
    EXPECT_EQ(TestSupport::log(), QStringList{QString("Exception - Int1Str1Array.") + c.member});
    ASSERT_EQ(TestSupport::ui().reports.size(), 1) << c.member;
    // Only the start of the report is fixed here; what follows the METHOD line is left open.
    EXPECT_TRUE(TestSupport::ui().reports[0].startsWith(
        QString("OutOfBoundsException in Int1Str1Array.%1\n\nCLASS: Int1Str1Array\nMETHOD: %1\n")
            .arg(c.member)))
        << TestSupport::ui().reports[0].toStdString();
  }
}

TEST(Int1Str1Array, CellsAndLookups) {
  Int1Str1Array t = make({{4, "Apple"}, {7, "pear"}, {4, "apple"}, {9, "Pear"}, {7, "fig"}});
  t.Set(1, 8, "plum");
  t.Set1(2, 5);
  t.Set2(3, "kiwi");
  EXPECT_EQ(rows(t), (Rows{{4, "Apple"}, {8, "plum"}, {5, "apple"}, {9, "kiwi"}, {7, "fig"}}));
  EXPECT_EQ(t.Get1(4), 7);
  EXPECT_EQ(t.Get2(4), "fig");
  struct Lookup {
    QString text;
    qint64 row;
  };
  // The search ignores case and returns the first match, so "apple" finds row 0 although row 2 is
  // spelled exactly so. The whole text must match: a trailing space, an empty text or a longer
  // word gives -1.
  const Lookup lookups[] = {{"Apple", 0}, {"APPLE", 0}, {"apple", 0}, {"fig", 4},
                            {"fig ", -1}, {"", -1},     {"kiwis", -1}};
  for (const Lookup& l : lookups) EXPECT_EQ(t.IndexOfStr1(l.text), l.row) << l.text.toStdString();
  // Row 1 held the first 7 until Set changed it to 8, which leaves row 4.
  EXPECT_EQ(t.IndexOfInt1(7), 4);
  EXPECT_EQ(t.IndexOfInt1(6), -1);
  EXPECT_EQ(Int1Str1Array().IndexOfStr1("a"), -1);
}

// Columns count from 1 and rows from 0. Values below those starts are tested first, so column 3
// with row -1 gives the first message; a column above 2 or a row past the end gives the second.
// Either way the cell returned is the number -99999.
TEST(Int1Str1Array, GetColRowChecksColumnAndRowFirst) {
  const QString first = "Logical Error: Problem with Int1Str1Array GetColRow";
  const QString second =
      "Logical Error: Problem with Int1Str1Array GetColRow Passed values out of range.";
  struct Case {
    Rows table;
    qint64 column, row;
    QString window;
  };
  const Case cases[] = {
      {kFive, 0, 0, first},  {kFive, 1, -1, first}, {kFive, 3, -1, first},
      {kFive, 3, 0, second}, {kFive, 1, 5, second}, {{}, 2, 0, second},
  };
  for (const Case& c : cases) {
    CaptureLogicErrors capture;
    const QVariant cell = make(c.table).GetColRow(c.column, c.row);
    EXPECT_EQ(capture.logicErrors, QStringList{c.window}) << c.column << " " << c.row;
    EXPECT_EQ(cell.typeId(), QMetaType::LongLong);
    EXPECT_EQ(cell.toLongLong(), -99999);
  }
  CaptureLogicErrors capture;
  // A text made of digits must still come back as a string, not as a number.
  const Int1Str1Array digits = make({{12, "34"}});
  EXPECT_EQ(digits.GetColRow(1, 0).typeId(), QMetaType::LongLong);
  EXPECT_EQ(digits.GetColRow(1, 0).toLongLong(), 12);
  EXPECT_EQ(digits.GetColRow(2, 0).typeId(), QMetaType::QString);
  EXPECT_EQ(digits.GetColRow(2, 0).toString(), "34");
  EXPECT_TRUE(capture.logicErrors.isEmpty());
}

TEST(Int1Str1Array, SortsKeepPairsTogether) {
  Int1Str1Array byText = make({{3, "b"}, {1, "a"}});
  byText.SortStr1();
  EXPECT_EQ(rows(byText), (Rows{{1, "a"}, {3, "b"}}));
  Int1Str1Array byNumber = make({{3, "a"}, {1, "b"}});
  byNumber.SortInt1();
  EXPECT_EQ(rows(byNumber), (Rows{{1, "b"}, {3, "a"}}));
  // Letter case is ignored; equal names keep the order the row sort gives them.
  Int1Str1Array pictures = make({{1, "s01_010.png"}, {2, "b.png"}, {3, "A.png"}, {4, "a.png"}});
  pictures.SortStr1();
  EXPECT_EQ(rows(pictures), (Rows{{3, "A.png"}, {4, "a.png"}, {2, "b.png"}, {1, "s01_010.png"}}));
}

TEST(Int1Str1Array, CompareNeighbors) {
  struct Case {
    Rows table;
    // 1 means the row belongs after the next one, -1 that it belongs before the previous one, 0
    // that it is in order. Equal numbers are compared by text, ignoring case. The previous row
    // decides first: in 5, 2, 1 the middle row is wrong on both sides and answers -1.
    std::vector<qint64> answers;  // per row
  };
  const Case cases[] = {
      {{{5, ""}, {3, ""}}, {1, -1}},
      {{{3, ""}, {5, ""}}, {0, 0}},
      {{{4, "b"}, {4, "a"}}, {1, -1}},
      {{{4, "a"}, {4, "a"}}, {0, 0}},
      {{{4, "a"}, {4, "A"}}, {0, 0}},
      {{{5, ""}, {2, ""}, {1, ""}}, {1, -1, -1}},
      {{{1, ""}, {9, ""}, {5, ""}}, {0, 1, -1}},
      {{{6, "x"}}, {0}},
  };
  for (const Case& c : cases) {
    const Int1Str1Array t = make(c.table);
    for (std::size_t i = 0; i < c.answers.size(); ++i) {
      EXPECT_EQ(t.CompareNeighborsInt(qint64(i)), c.answers[i]) << "row " << i;
    }
  }
  EXPECT_TRUE(TestSupport::ui().reports.isEmpty());
}

// The return value is the row's new index, or its old one when it need not move. Among equal
// numbers the text decides: {4, "c"} passes "a" and "b" and stops at row 2, before the 6.
TEST(Int1Str1Array, PutMeInOrderMovesOneRow) {
  Int1Str1Array t = make({{1, "a"}, {3, "b"}, {5, "c"}, {0, "d"}});
  EXPECT_EQ(t.PutMeInOrderInt1(3), 0);
  EXPECT_EQ(rows(t), (Rows{{0, "d"}, {1, "a"}, {3, "b"}, {5, "c"}}));
  EXPECT_EQ(t.PutMeInOrderInt1(2), 2);
  EXPECT_EQ(rows(t), (Rows{{0, "d"}, {1, "a"}, {3, "b"}, {5, "c"}}));
  Int1Str1Array ties = make({{4, "c"}, {4, "a"}, {4, "b"}, {6, "z"}});
  EXPECT_EQ(ties.PutMeInOrderInt1(0), 2);
  EXPECT_EQ(rows(ties), (Rows{{4, "a"}, {4, "b"}, {4, "c"}, {6, "z"}}));
  Int1Str1Array one = make({{4, "x"}});
  EXPECT_EQ(one.PutMeInOrderInt1(0), 0);
  EXPECT_TRUE(TestSupport::ui().reports.isEmpty());
}

TEST(Int1Str1Array, FindUnsortedResultsAndOutputs) {
  // No table here has a row 777, so an output still holding it was not written by the call.
  constexpr qint64 kUntouched = 777;
  struct Case {
    const char* name;
    Rows table;
    QVariant value;
    bool skip;
    // The result is 0 for a match, 2 for a value between two rows, -1 below all, 1 above all and
    // -2 with no row to search. The outputs are row indexes of the nearest neighbours: for 7 in 5,
    // 10, 6 they are row 2 (6) and row 1 (10). On a match, below is the matching row itself.
    qint64 result, below, above;
  };
  // Wraps the value as a 64-bit integer; the variant's type separates these cases from the text
  // searches, which pass a QString.
  const auto num = [](qint64 v) { return QVariant::fromValue<qint64>(v); };
  const Case cases[] = {
      {"found after a larger", {{5, ""}, {10, ""}, {7, ""}}, num(7), false, 0, 2, 1},
      {"between", {{5, ""}, {10, ""}, {6, ""}}, num(7), false, 2, 2, 1},
      {"below all", {{5, ""}, {10, ""}}, num(1), false, -1, kUntouched, 0},
      {"above all", {{5, ""}, {10, ""}}, num(20), false, 1, 1, kUntouched},
      {"first of equals", {{6, ""}, {6, ""}}, num(7), false, 1, 0, kUntouched},
      {"upper limit never above", {{3, ""}, {1999999999, ""}}, num(5), false, 1, 0, kUntouched},
      {"skip row 0", {{7, ""}, {8, ""}}, num(7), true, -1, kUntouched, 1},
      {"empty", {}, num(7), false, -2, kUntouched, kUntouched},
      {"one row skipped", {{7, ""}}, num(7), true, -2, kUntouched, kUntouched},
      {"text found", {{1, "pear"}, {2, "Fig"}}, QVariant(QString("fig")), false, 0, 1, 0},
      {"text numbers", {{1, "10"}, {2, "30"}}, QVariant(QString("20")), false, 2, 0, 1},
  };
  for (const Case& c : cases) {
    Int1Str1Array t = make(c.table);
    qint64 below = kUntouched;
    qint64 above = kUntouched;
    EXPECT_EQ(t.FindUnsorted(c.value, below, above, c.skip), c.result) << c.name;
    EXPECT_EQ(below, c.below) << c.name;
    EXPECT_EQ(above, c.above) << c.name;
  }
  EXPECT_TRUE(TestSupport::ui().reports.isEmpty());
}

// The row itself does not count as a match: the two 4s find each other, and the lone 9 gives -1.
TEST(Int1Str1Array, SameAsMe) {
  const Int1Str1Array t = make({{4, ""}, {9, ""}, {4, ""}});
  EXPECT_EQ(t.SameAsMe_ai1(0), 2);
  EXPECT_EQ(t.SameAsMe_ai1(1), -1);
  EXPECT_EQ(t.SameAsMe_ai1(2), 0);
}

TEST(Int1Str1Array, Copies) {
  const Int1Str1Array three = make({{1, "a"}, {2, "b"}, {3, "c"}});
  Int1Str1Array t(9);
  // This copy takes the source's size as well: ten rows become three, and an empty source leaves
  // none.
  t.CopyAnotherIntoMe(three);
  EXPECT_EQ(rows(t), rows(three));
  t.CopyAnotherIntoMe(Int1Str1Array());
  EXPECT_EQ(t.LastRowIndex(), -1);

  Int1Str1Array five = make(kFive);
  // Here the target keeps its own size and only the rows both tables have are overwritten,
  // whichever is longer.
  five.CopyAnotherDifferentSizeIntoMe(three);
  EXPECT_EQ(rows(five), (Rows{{1, "a"}, {2, "b"}, {3, "c"}, {40, "d"}, {50, "e"}}));
  Int1Str1Array small = three;
  small.CopyAnotherDifferentSizeIntoMe(make(kFive));
  EXPECT_EQ(rows(small), (Rows{{10, "a"}, {20, "b"}, {30, "c"}}));

  Int1Str1Array four = make({{1, "a"}, {2, "b"}, {3, "c"}, {4, "d"}});
  four.CopyStrIntoMe({"x", "y"});
  EXPECT_EQ(rows(four), (Rows{{1, "x"}, {2, "y"}, {3, "c"}, {4, "d"}}));
  // Two of the six numbers have no row to go to and are dropped; the table does not grow.
  four.CopyIntIntoMe({9, 8, 7, 6, 5, 4});
  EXPECT_EQ(rows(four), (Rows{{9, "x"}, {8, "y"}, {7, "c"}, {6, "d"}}));

  QStringList outside{"old", "older"};
  three.CopyMyStringArrayToExternal(outside);
  EXPECT_EQ(outside, (QStringList{"a", "b", "c"}));
  Int1Str1Array().CopyMyStringArrayToExternal(outside);
  EXPECT_TRUE(outside.isEmpty());
}

TEST(Int1Str1Array, CsvTextChoosesRows) {
  const Int1Str1Array t = make(kFive);
  // Picks out the row index that starts each CSV line. Empty parts are skipped because the text
  // ends in a line break, which would otherwise add a blank entry.
  const auto firstFields = [](const QString& text) {
    QStringList out;
    for (const QString& line : text.split('\n', Qt::SkipEmptyParts)) out << line.section(',', 0, 0);
    return out;
  };
  struct Case {
    // An end of 2 takes the rows from the table's end; the other values tried take them from the
    // start. A count of -1, or one at or above the table's size, gives all rows, while 0 and -2
    // give none.
    qint64 count, end;
    QStringList rows;
  };
  const Case cases[] = {
      {2, 2, {"3", "4"}},
      {2, 1, {"0", "1"}},
      {2, 0, {"0", "1"}},
      {2, 7, {"0", "1"}},
      {5, 2, {"0", "1", "2", "3", "4"}},
      {6, 1, {"0", "1", "2", "3", "4"}},
      {-1, 2, {"0", "1", "2", "3", "4"}},
      {0, 2, {}},
      {0, 1, {}},
      {-2, 1, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(firstFields(t.CSV_Text(false, ",", c.count, c.end)), c.rows)
        << c.count << " " << c.end;
  }
  EXPECT_EQ(t.CSV_Text(true, ",", 1, 2), "Idx,Col_1,Col_2\n4,50,e\n");
  EXPECT_EQ(Int1Str1Array().CSV_Text(true, ";", -1, 0), "Idx;Col_1;Col_2\n");
  EXPECT_EQ(Int1Str1Array().CSV_Text(false, ";", -1, 0), "");
}

TEST(Int1Str1Array, CsvTextMarksTheSeparatorWithoutChangingTheTable) {
  // A separator inside a text is replaced by its first character's decimal code in angle brackets:
  // "," becomes <44>. With "; " as separator, "x; y;z" becomes "x<59>y;z", since the lone ";" does
  // not match the whole separator.
  const Int1Str1Array t = make({{-1, "a,b"}, {2, "x; y;z"}});
  EXPECT_EQ(t.CSV_Text(false, ",", -1, 0), "0,-1,a<44>b\n1,2,x; y;z\n");
  EXPECT_EQ(t.CSV_Text(false, ",", -1, 0), "0,-1,a<44>b\n1,2,x; y;z\n");
  EXPECT_EQ(t.CSV_Text(false, "; ", 1, 2), "1; 2; x<59>y;z\n");
  EXPECT_EQ(t.CSV_Text(false, "\t", 1, 0), "0\t-1\ta,b\n");
  EXPECT_EQ(rows(t), (Rows{{-1, "a,b"}, {2, "x; y;z"}}));
}

TEST(Int1Str1Array, DumpIsWrittenToTheDesktop) {
  // The file's name is built from the time, so a fixed clock makes it predictable: 2025-01-01
  // 09:30:00 gives 250101_093000.
  Clock::setSource([] { return Clock::at(2025, 1, 1, 9, 30, 0, 0); });
  const QString folder = SpecialFolders::desktop() + "/DeBug_Plimt";
  QDir(folder).removeRecursively();
  struct Case {
    QString message;
    // The last row index to write: 1 writes two rows and adds the line about the cap. At 4, the
    // table's last index, or beyond it, that line is absent. The message is trimmed, and a blank
    // one gets no line.
    qint64 highest;
    QStringList lines;
  };
  const Case cases[] = {
      {"  look here ",
       1,
       {"Int1Str1Array", "look here", "Rows capped at 2. Total Rows: 5", "Index\tInt1\tStr1",
        "Index\tnum\ttext", "0\t10\ta", "1\t20\tb"}},
      {" ",
       4,
       {"Int1Str1Array", "Index\tInt1\tStr1", "Index\tnum\ttext", "0\t10\ta", "1\t20\tb",
        "2\t30\tc", "3\t40\td", "4\t50\te"}},
  };
  for (const Case& c : cases) {
    make(kFive).DiskAllDebugMessage(c.message, "num", "text", c.highest);
    // Each case writes under the same name within the fixed second, so the lines read back must be
    // those of the latest dump alone.
    const auto [name, lines] = onlyFileIn(folder);
    EXPECT_EQ(name, "250101_093000_Int1Str1Array_Contents.txt");
    EXPECT_EQ(lines, c.lines);
  }
  Int1Str1Array negative = make({{-3, "minus"}});
  negative.DiskAllDebugMessage("", "", "", 9);
  EXPECT_EQ(onlyFileIn(folder).second,
            (QStringList{"Int1Str1Array", "Index\tInt1\tStr1", "Index\t\t", "0\t-3\tminus"}));
  // The clock source is shared, so the fixed time must not outlast this test.
  Clock::setSource({});
  EXPECT_TRUE(TestSupport::ui().messages.isEmpty());
  EXPECT_TRUE(TestSupport::ui().reports.isEmpty());
}
