/*
 * Checks a table that keeps a text column, asOne, in step with a number column, aiTwo: row edits,
 * refused indexes, sorts, searches, message boxes and a dump to disk. Most tests build a table
 * with make or texts, run an operation and compare the pairs read back by rows, so a column that
 * moves without its partner shows up. Message boxes are read from the recorder shared through
 * TestSupport. The dump test also replaces the clock and the current folder, and puts both back at
 * its end.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <functional>
#include <utility>
#include <vector>

#include "TableTestSupport.h"
#include "common/RuntimeException.h"
#include "platform/Clock.h"
#include "support/TestSupport.h"
#include "tables/Str1Int1Array.h"

namespace {

using Rows = std::vector<std::pair<QString, qint64>>;

Str1Int1Array make(const Rows& rows) {
  Str1Int1Array t;
  for (const auto& [s, n] : rows) t.append(s, n);
  return t;
}

Rows rows(const Str1Int1Array& t) {
  EXPECT_EQ(t.asOne.size(), t.aiTwo.size());
  Rows out;
  for (qint64 i = 0; i < t.asOne.size(); ++i) out.emplace_back(t.asOne[i], t.aiTwo[i]);
  return out;
}

// Each number is the text's starting position, so after a move it still tells which list entry the
// row came from.
Str1Int1Array texts(const QStringList& list) {
  Str1Int1Array t;
  for (qsizetype i = 0; i < list.size(); ++i) t.append(list[i], i);
  return t;
}

}  // namespace

// The chooser's preview: the middle name, the later one of an even count.
TEST(Str1Int1Array, PreviewPicksTheMiddleName) {
  struct Case {
    QStringList names;
    qint64 item;
  };
  const Case cases[] = {
      {{"c.png"}, 1},
      {{"b.png", "a.png"}, 1},
      {{"c.png", "a.png", "B.png"}, 3},
      {{"d.png", "b.png", "a.png", "c.png"}, 4},
  };
  for (const Case& c : cases) {
    Str1Int1Array t;
    for (qsizetype i = 0; i < c.names.size(); ++i) t.append(c.names[i], i + 1);
    if (t.size() > 1) t.sort1();
    // Four names sort to a, b, c, d, and 4 / 2 = 2 picks c.png, item 4. The three names must sort
    // ignoring case: capitals first would put a.png, item 2, in the middle.
    EXPECT_EQ(t.get2(t.size() / 2), c.item) << c.names.join(",").toStdString();
  }
}

// The Inspector's recent list keeps twelve rows, the newest last.
TEST(Str1Int1Array, RecentListCycle) {
  Str1Int1Array recent;
  for (qint64 id = 100; id < 112; ++id) {
    ASSERT_EQ(recent.indexOfInt1(id), -1);
    recent.append(QString::number(id), id);
  }
  EXPECT_EQ(recent.uBound(), 11);
  EXPECT_EQ(recent.indexOfInt1(105), 5);
  if (recent.indexOfInt1(200) == -1) {
    // uBound is the last index, so 11 means twelve rows. Removing row 0 (id 100) first keeps it at
    // twelve: 101 becomes row 0 and 200 row 11.
    if (recent.uBound() == 11) recent.remove(0);
    recent.append("200", 200);
  }
  EXPECT_EQ(recent.uBound(), 11);
  EXPECT_EQ(recent.get2(11), 200);
  EXPECT_EQ(recent.get2(0), 101);
}

TEST(Str1Int1Array, RowOperations) {
  Str1Int1Array t;
  EXPECT_EQ(t.uBound(), -1);
  EXPECT_EQ(t.size(), 0);
  EXPECT_FALSE(t._Untitled_Action());
  t.append("a", 1);
  t.insert(0, "first", 0);
  t.insert(2, "last", 2);
  EXPECT_EQ(rows(t), (Rows{{"first", 0}, {"a", 1}, {"last", 2}}));
  t.set(1, "b", 5);
  t.set1(2, "c");
  t.set2(0, -3);
  EXPECT_EQ(rows(t), (Rows{{"first", -3}, {"b", 5}, {"c", 2}}));
  t.swap(0, 2);
  EXPECT_EQ(rows(t), (Rows{{"c", 2}, {"b", 5}, {"first", -3}}));
  t.remove(0);
  EXPECT_EQ(rows(t), (Rows{{"b", 5}, {"first", -3}}));
  // myRedim takes the new last index, not a count: 3 gives four rows, the added ones holding empty
  // text and 0.
  t.myRedim(3);
  EXPECT_EQ(rows(t), (Rows{{"b", 5}, {"first", -3}, {"", 0}, {"", 0}}));
  EXPECT_EQ(rows(Str1Int1Array(1)), (Rows{{"", 0}, {"", 0}}));
  EXPECT_TRUE(TestSupport::ui().messages.isEmpty());

  // What the class lets fail reaches the caller, with the table unchanged.
  EXPECT_THROW(t.remove(4), OutOfBoundsException);
  EXPECT_THROW(t.insert(5, "x", 0), OutOfBoundsException);
  EXPECT_THROW(t.myRedim(-2), OutOfBoundsException);
  EXPECT_EQ(t.size(), 4);
}

TEST(Str1Int1Array, GuardedCellsShowTheirMessage) {
  struct Case {
    const char* message;
    std::function<QString(Str1Int1Array&)> op;
    QString result;
  };
  // The table has rows 0 and 1, so 2 and 5 are too high and -1 too low. swap, sameOneAsMe and
  // putMeInOrder are refused with get1's message; the last two then answer -1 and the row they
  // were given.
  const Case cases[] = {
      {"Exception:Str1Int1Array:get1", [](auto& t) { return t.get1(2); }, "~~GVBHYTRF"},
      {"Exception:Str1Int1Array:get2", [](auto& t) { return QString::number(t.get2(-1)); },
       "-99999"},
      {"Exception:Str1Int1Array:set", [](auto& t) { return t.set(2, "z", 9), ""; }, ""},
      {"Exception:Str1Int1Array:set1", [](auto& t) { return t.set1(-1, "z"), ""; }, ""},
      {"Exception:Str1Int1Array:set2", [](auto& t) { return t.set2(2, 9), ""; }, ""},
      {"Exception:Str1Int1Array:get1", [](auto& t) { return t.swap(1, 2), ""; }, ""},
      {"Exception:Str1Int1Array:get1", [](auto& t) { return QString::number(t.sameOneAsMe(2)); },
       "-1"},
      {"Exception:Str1Int1Array:get1", [](auto& t) { return QString::number(t.putMeInOrder(5)); },
       "5"},
  };
  const Rows two = {{"b", 1}, {"a", 2}};
  for (const Case& c : cases) {
    TestSupport::clearRecorders();
    Str1Int1Array t = make(two);
    EXPECT_EQ(c.op(t), c.result) << c.message;
    EXPECT_EQ(TestSupport::ui().messages, QStringList{c.message});
    EXPECT_EQ(rows(t), two);
  }
  EXPECT_TRUE(TestSupport::log().isEmpty());
}

TEST(Str1Int1Array, Sorts) {
  Str1Int1Array byText = make({{"c", 1}, {"a", 2}, {"b", 3}});
  byText.sort1();
  EXPECT_EQ(rows(byText), (Rows{{"a", 2}, {"b", 3}, {"c", 1}}));
  Str1Int1Array ties = make({{"d", 1}, {"b", 2}, {"b", 3}, {"a", 4}});
  ties.sort1();
  // Equal texts come out reversed here, b 3 before b 2, so replacing the sort with a stable one
  // would fail.
  EXPECT_EQ(rows(ties), (Rows{{"a", 4}, {"b", 3}, {"b", 2}, {"d", 1}}));
  Str1Int1Array byNumber = make({{"x", 3}, {"y", -1}, {"z", 0}});
  byNumber.sort2();
  EXPECT_EQ(rows(byNumber), (Rows{{"y", -1}, {"z", 0}, {"x", 3}}));
  Str1Int1Array one = make({{"only", 1}});
  one.sort1();
  EXPECT_EQ(rows(one), (Rows{{"only", 1}}));
}

TEST(Str1Int1Array, FindUnsortedText) {
  // No table here has a row 777, so this value left in an output shows it was never written.
  constexpr qint64 kUntouched = 777;
  struct Case {
    const char* name;
    QStringList table;
    bool skip;
    QString s;
    qint64 result, below, above;
  };
  // The result is a status, not a row: 2 between two texts, 1 above all, 0 found, -1 nothing
  // smaller, -2 no row to search. Searching c, a, b for b gives 0 with the match's row, 2, in
  // below. When there is a larger text but no smaller one, below and above both get the larger
  // one's row.
  const Case cases[] = {
      {"between", {"a", "z", "k"}, false, "m", 2, 2, 1},
      {"found after a larger", {"c", "a", "b"}, false, "b", 0, 2, 0},
      {"found ignoring case", {"Apple", "pear"}, false, "PEAR", 0, 1, kUntouched},
      {"above all", {"a", "b"}, false, "x", 1, 1, kUntouched},
      {"below all copies above", {"c", "d"}, false, "b", -1, 0, 0},
      {"empty text is never smaller", {"", "c"}, false, "b", -1, 1, 1},
      {"skip row 0", {"b", "c"}, true, "b", -1, 1, 1},
      {"nothing either side", {" "}, false, "b", -1, kUntouched, kUntouched},
      {"empty table", {}, false, "b", -2, kUntouched, kUntouched},
      {"one row skipped", {"b"}, true, "b", -2, kUntouched, kUntouched},
  };
  for (const Case& c : cases) {
    qint64 below = kUntouched;
    qint64 above = kUntouched;
    EXPECT_EQ(texts(c.table).findUnsorted_asOne(c.skip, c.s, below, above), c.result) << c.name;
    EXPECT_EQ(below, c.below) << c.name;
    EXPECT_EQ(above, c.above) << c.name;
  }
}

TEST(Str1Int1Array, SameOneAsMe) {
  const Str1Int1Array t = texts({"x", "y", "X"});
  EXPECT_EQ(t.sameOneAsMe(0), 2);
  EXPECT_EQ(t.sameOneAsMe(1), -1);
  EXPECT_EQ(t.sameOneAsMe(2), 0);
}

TEST(Str1Int1Array, PutMeInOrder) {
  struct Case {
    QStringList table;
    qint64 row;
    qint64 result;
    QString order;
  };
  // One row moves and the result is its new index; the others keep their order. In c, a, b, d row
  // 1 goes to 0, which leaves c before b: acbd.
  const Case cases[] = {
      {{"b", "c", "a"}, 2, 0, "abc"},       {{"d", "a", "b", "c"}, 0, 3, "abcd"},
      {{"a", "d", "b", "c"}, 1, 3, "abcd"}, {{"c", "a", "b", "d"}, 1, 0, "acbd"},
      {{"a", "b", "b", "c"}, 1, 1, "abbc"}, {{"z"}, 0, 0, "z"},
  };
  for (const Case& c : cases) {
    Str1Int1Array t = texts(c.table);
    EXPECT_EQ(t.putMeInOrder(c.row), c.result) << c.table.join("").toStdString();
    EXPECT_EQ(t.asOne.join(""), c.order);
    // The number must have moved with its text: b, c, a ends with the numbers 2, 0, 1.
    for (qint64 r = 0; r <= t.uBound(); ++r) EXPECT_EQ(c.table[t.aiTwo[r]], t.asOne[r]);
  }
  EXPECT_TRUE(TestSupport::ui().messages.isEmpty());
}

TEST(Str1Int1Array, Displays) {
  const Str1Int1Array t = make({{"a", 5}, {"b", -2}});
  t.displayAll();
  t.display();
  Str1Int1Array().display();
  Str1Int1Array().displayAll();
  // displayAll shows one box, even for an empty table; display shows a box for each row, so none
  // for an empty table.
  EXPECT_EQ(TestSupport::ui().messages, (QStringList{"a  5\rb  -2\r", "a  5", "b  -2", ""}));
}

TEST(Str1Int1Array, DumpIsWrittenIntoDeBug) {
  QTemporaryDir dir;
  const QString previous = QDir::currentPath();
  QDir::setCurrent(dir.path());
  Clock::setSource([] { return Clock::at(2025, 1, 1, 9, 30, 0, 0); });

  Str1Int1Array t = make({{"a", -2}});
  t.sNameForDebug = "recent list";
  t.diskAllDebug();
  Str1Int1Array().diskAllDebug();
  const QStringList names = QDir(dir.filePath("DeBug")).entryList(QDir::Files, QDir::Time);
  ASSERT_EQ(names.size(), 2);
  const QString named = names.filter("recent").value(0);
  EXPECT_TRUE(
      QRegularExpression("^250101_093000[A-Z][a-z]_StrIntAry_recent_li$").match(named).hasMatch())
      << named.toStdString();
  // The second dump's tag follows the first's: its capital letter is the next one.
  const QString other = names.filter(QRegularExpression("_StrIntAry_$")).value(0);
  ASSERT_FALSE(other.isEmpty());
  // The date and time fill characters 0 to 12, so 13 is the tag's capital. The remainder covers
  // the wrap from Z to A: 25 + 1 gives 0.
  EXPECT_EQ((named[13].unicode() - 'A' + 1) % 26, other[13].unicode() - 'A');

  QFile file(dir.filePath("DeBug/" + named));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(QString::fromUtf8(file.readAll()),
            "Str1Int1Array\nrecent list\nindex\tString1\tInteger1\n0\ta\t-2\n");
  Clock::setSource({});
  // The temporary folder is deleted when dir goes out of scope, so the process leaves it first.
  QDir::setCurrent(previous);
}
