/*
 * Checks the two wider tables, one text column with six or seven number columns, and the tag maker
 * used in dump names. The tests flatten a table into strings with rows, so one comparison covers
 * the whole row and shows a column left behind by a swap, insert or sort. The six helper builds
 * tables whose sort keys are chosen and whose letters make the resulting order readable. Message
 * boxes come from the shared TestSupport recorder, which tests with case lists clear before each
 * case.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <functional>

#include "TableTestSupport.h"
#include "common/RuntimeException.h"
#include "platform/Clock.h"
#include "support/TestSupport.h"
#include "tables/Str1Int6Array.h"
#include "tables/Str1Int7Array.h"
#include "tables/TableDump.h"

namespace {

// Row r of a table as "text n2 n3 ... " for comparisons.
template <class Table>
QStringList rows(const Table& t) {
  QStringList out;
  for (qint64 r = 0; r <= t.uBound(); ++r) {
    QString line = t.as1[r];
    for (const QList<qint64>* c : {&t.ai2, &t.ai3, &t.ai4, &t.ai5, &t.ai6, &t.ai7}) {
      line += ' ' + QString::number((*c)[r]);
    }
    // This must be decided at compile time: the template is also used for Str1Int6Array, whose
    // number columns end at ai7.
    if constexpr (std::is_same_v<Table, Str1Int7Array>) line += ' ' + QString::number(t.ai8[r]);
    out << line;
  }
  return out;
}

// Rows whose keys in ai2, ai3 and ai5 are given; the other columns carry the row's letter code.
Str1Int6Array six(const QString& letters, std::initializer_list<qint64> keys) {
  Str1Int6Array t;
  qint64 i = 0;
  for (qint64 key : keys) {
    const qint64 tag = letters[i++].unicode();
    // The key goes into ai2, ai3 and ai5, so sort2, sort3 and sort5 can be tested with the same
    // helper. For letter A and key 3 the row is A 3 3 65 3 65 -65.
    t.append(QString(QChar(char16_t(tag))), key, key, tag, key, tag, -tag);
  }
  return t;
}

}  // namespace

TEST(WideTables, RefusedCellsShowTheirMessageAndGiveTheOutOfRangeValue) {
  struct Case {
    const char* message;
    std::function<QString(Str1Int6Array&, Str1Int7Array&)> op;
    QString result;
  };
  // Both tables hold one row, so 1 is the first index too high and -1 the first too low. Messages
  // are matched exactly: get3 of the six-number table says Str1Int6Array where its neighbours say
  // Str1Int6.
  const Case cases[] = {
      {"Exception:Str1Int6:get1", [](auto& t, auto&) { return t.get1(1); }, "~~GVBHYTRF"},
      {"Exception:Str1Int6:get2", [](auto& t, auto&) { return QString::number(t.get2(-1)); },
       "-99999"},
      {"Exception:Str1Int6Array:get3", [](auto& t, auto&) { return QString::number(t.get3(1)); },
       "-99999"},
      {"Exception:Str1Int6:get7", [](auto& t, auto&) { return QString::number(t.get7(9)); },
       "-99999"},
      {"Exception:Str1Int6:set", [](auto& t, auto&) { return t.set(1, "z", 1, 1, 1, 1, 1, 1), ""; },
       ""},
      {"Exception:Str1Int6:set5", [](auto& t, auto&) { return t.set5(1, 5), ""; }, ""},
      {"Exception:Str1Int6:set1", [](auto& t, auto&) { return t.set1(-1, "z"), ""; }, ""},
      {"Exception:Str1Int7:get1", [](auto&, auto& t) { return t.get1(-1); }, "~~GVBHYTRF"},
      {"Exception:Str1Int7:get3", [](auto&, auto& t) { return QString::number(t.get3(1)); },
       "-99999"},
      {"Exception:Str1Int7:get8", [](auto&, auto& t) { return QString::number(t.get8(1)); },
       "-99999"},
      {"Exception:Str1Int7:set8", [](auto&, auto& t) { return t.set8(1, 8), ""; }, ""},
      {"Exception:Str1Int7:set",
       [](auto&, auto& t) { return t.set(1, "z", 1, 1, 1, 1, 1, 1, 1), ""; }, ""},
      // A swap with a bad row is refused like its first read and leaves the good row alone.
      {"Exception:Str1Int6:get1", [](auto& t, auto&) { return t.swap(0, 1), ""; }, ""},
      {"Exception:Str1Int7:get1", [](auto&, auto& t) { return t.swap(5, 0), ""; }, ""},
  };
  for (const Case& c : cases) {
    TestSupport::clearRecorders();
    Str1Int6Array t6;
    t6.append("a", 2, 3, 4, 5, 6, 7);
    Str1Int7Array t7;
    t7.append("a", 2, 3, 4, 5, 6, 7, 8);
    // Both tables are recorded before the call, so a refused write that still changed a cell is
    // noticed.
    const QStringList before6 = rows(t6);
    const QStringList before7 = rows(t7);
    EXPECT_EQ(c.op(t6, t7), c.result) << c.message;
    EXPECT_EQ(TestSupport::ui().messages, QStringList{c.message});
    EXPECT_EQ(rows(t6), before6) << c.message;
    EXPECT_EQ(rows(t7), before7) << c.message;
  }
  EXPECT_TRUE(TestSupport::log().isEmpty());
}

TEST(WideTables, RowsComeBackAsStored) {
  Str1Int7Array t;
  EXPECT_EQ(t.uBound(), -1);
  t.append("Txt", -1, 200, 3, 4, 5, 6, 77);
  t.append("Two", 2, 100, 1, 1, 1, 1, 78);
  EXPECT_EQ(t.uBound(), 1);
  EXPECT_EQ(t.get1(1), "Two");
  EXPECT_EQ(t.get2(0), -1);
  EXPECT_EQ(t.get3(0), 200);
  EXPECT_EQ(t.get8(1), 78);
  t.set2(0, 150);
  t.set8(1, 99);
  t.set1(1, "Zwei");
  EXPECT_EQ(rows(t), (QStringList{"Txt 150 200 3 4 5 6 77", "Zwei 2 100 1 1 1 1 99"}));
  t.insert(0, "first", 1, 2, 3, 4, 5, 6, 7);
  // The table has three rows by now, and an index equal to the row count adds at the end.
  t.insert(3, "last", 0, 0, 0, 0, 0, 0, 0);
  EXPECT_EQ(t.get1(0), "first");
  EXPECT_EQ(t.get1(3), "last");
  t.swap(0, 3);
  EXPECT_EQ(t.get1(0), "last");
  EXPECT_EQ(t.get8(3), 7);
  t.set(1, "whole", 9, 9, 9, 9, 9, 9, 9);
  EXPECT_EQ(rows(t)[1], "whole 9 9 9 9 9 9 9");
  t.eraseAll();
  EXPECT_EQ(t.uBound(), -1);
  t.append("again", 1, 1, 1, 1, 1, 1, 1);
  EXPECT_EQ(t.get1(0), "again");

  // The argument is the last index, so 1 makes two rows. Each line starts with a blank because the
  // text before it is empty.
  EXPECT_EQ(rows(Str1Int6Array(1)), (QStringList{" 0 0 0 0 0 0", " 0 0 0 0 0 0"}));
  Str1Int6Array shrink = six("abc", {1, 2, 3});
  shrink.myRedim(0);
  EXPECT_EQ(rows(shrink).size(), 1);
  // As a last index, -1 stands for the empty table; the next test shows -2 being refused.
  shrink.myRedim(-1);
  EXPECT_EQ(shrink.uBound(), -1);
  EXPECT_TRUE(TestSupport::ui().messages.isEmpty());
}

TEST(WideTables, RowOperationsThrowForIndexesTheTableCannotTake) {
  Str1Int6Array t = six("ab", {1, 2});
  EXPECT_THROW(t.insert(3, "x", 0, 0, 0, 0, 0, 0), OutOfBoundsException);
  EXPECT_THROW(t.insert(-1, "x", 0, 0, 0, 0, 0, 0), OutOfBoundsException);
  EXPECT_THROW(t.myRedim(-2), OutOfBoundsException);
  EXPECT_EQ(rows(t), rows(six("ab", {1, 2})));
}

TEST(WideTables, ReverseRuns) {
  const QString letters = "ABCD";
  // Lengths 0 to 4 cover the empty table, a single row, and odd and even counts. Three rows must
  // give C2B1A0, which checks the first and last columns together.
  for (int n = 0; n <= 4; ++n) {
    Str1Int7Array t;
    for (int i = 0; i < n; ++i) t.append(QString(letters[i]), i, i, i, i, i, i, i);
    t.reverse();
    QString order;
    for (qint64 r = 0; r <= t.uBound(); ++r) order += t.as1[r] + QString::number(t.ai8[r]);
    QString expected;
    for (int i = n - 1; i >= 0; --i) expected += QString(letters[i]) + QString::number(i);
    EXPECT_EQ(order, expected);
  }
  EXPECT_TRUE(TestSupport::ui().messages.isEmpty());
}

TEST(WideTables, SortsGiveTheShellSortOrder) {
  struct Case {
    const char* name;
    std::function<QString()> sorted;
    QString order;
  };
  const auto letters = [](const Str1Int6Array& t) { return t.as1.join(""); };
  const Case cases[] = {
      {"sort2 ties from four rows",
       [&] {
         // A shell sort starting with rows two apart swaps A with C and B with D, giving C, D, A,
         // B; the pass over neighbours then gives D, C, B, A. The equal keys of B and C thus end
         // up reversed, where a stable sort would give DBCA.
         auto t = six("ABCD", {3, 1, 1, 0});
         t.sort2();
         return letters(t);
       },
       "DCBA"},
      {"sort3 negative first",
       [&] {
         auto t = six("ABC", {2, -1, 0});
         t.sort3();
         return letters(t);
       },
       "BCA"},
      {"sort5 three rows keep ties",
       [&] {
         auto t = six("ABC", {1, 0, 1});
         t.sort5();
         return letters(t);
       },
       "BAC"},
      {"sort1 ignores case",
       [&] {
         Str1Int6Array t;
         // Ignoring case puts both forms of b between a and C; comparing character codes would
         // give B, C, a, b.
         for (const char* s : {"b", "C", "a", "B"}) t.append(s, 0, 0, 0, 0, 0, 0);
         t.sort1();
         return t.as1.join(",");
       },
       "a,B,b,C"},
      {"empty",
       [&] {
         Str1Int6Array t;
         t.sort2();
         return letters(t);
       },
       ""},
  };
  for (const Case& c : cases) EXPECT_EQ(c.sorted(), c.order) << c.name;

  // Every column travels with its row, ai8 included.
  Str1Int7Array t7;
  // ai5 holds 50 and 10, so sort5 must exchange the rows, while ai4 holds 1 and 4 and would leave
  // them alone. Sorting by the wrong neighbour is therefore noticed.
  t7.append("late", 0, 9, 1, 50, 2, 3, 100);
  t7.append("early", 0, 1, 4, 10, 5, 6, 200);
  t7.sort5();
  EXPECT_EQ(rows(t7), (QStringList{"early 0 1 4 10 5 6 200", "late 0 9 1 50 2 3 100"}));
  t7.sort3();
  EXPECT_EQ(t7.as1, (QStringList{"early", "late"}));
  t7.sort1();
  EXPECT_EQ(t7.as1, (QStringList{"early", "late"}));
}

TEST(WideTables, Displays) {
  Str1Int6Array ten;
  for (int i = 0; i < 10; ++i) ten.append(QString::number(i), i, 0, 0, 0, 0, -i);
  struct Case {
    const char* name;
    std::function<void()> show;
    QStringList boxes;
  };
  // The two arguments count differently. displayLast goes back that many rows from the last one,
  // so 2 shows rows 7, 8 and 9 and 0 still shows row 9; displayFirst takes a plain count, so 1
  // shows row 0 and 0 shows an empty box.
  const Case cases[] = {
      {"last 2",
       [&] { ten.displayLast(2); },
       {"7  7  0  0  0  0  -7\r8  8  0  0  0  0  -8\r9  9  0  0  0  0  -9\r"}},
      {"last 0", [&] { ten.displayLast(0); }, {"9  9  0  0  0  0  -9\r"}},
      {"last -1", [&] { ten.displayLast(-1); }, {""}},
      {"first 1", [&] { ten.displayFirst(1); }, {"0  0  0  0  0  0  0\r"}},
      {"first 0", [&] { ten.displayFirst(0); }, {""}},
      {"all of empty", [] { Str1Int7Array().displayAll(); }, {""}},
      {"each of empty", [] { Str1Int7Array().display(); }, {}},
      {"each row",
       [] {
         Str1Int7Array t;
         t.append("", 1, 2, 3, 4, 5, 6, -7);
         t.append("x", 0, 0, 0, 0, 0, 0, 0);
         t.display();
       },
       {"  1  2  3  4  5  6  -7", "x  0  0  0  0  0  0  0"}},
  };
  for (const Case& c : cases) {
    TestSupport::clearRecorders();
    c.show();
    EXPECT_EQ(TestSupport::ui().messages, c.boxes) << c.name;
  }
  TestSupport::clearRecorders();
  // Going back 9 from row 9 reaches row 0, so all ten rows appear, each ended by one return
  // character.
  ten.displayLast(9);
  EXPECT_EQ(TestSupport::ui().messages.value(0).count('\r'), 10);
}

TEST(WideTables, DumpTagsMoveTheFirstLetterFastest) {
  int upper = 0;
  int lower = 0;
  QStringList tags;
  // There are 26 * 26 = 676 tags, so one more call shows the wrap. Call number i gives capital i %
  // 26 and small letter i / 26: 26 gives Ab, 675 gives Zz and 676 is Aa again.
  for (int i = 0; i < 677; ++i) tags << TableDump::nextTag(upper, lower);
  EXPECT_EQ(tags.mid(0, 3), (QStringList{"Aa", "Ba", "Ca"}));
  EXPECT_EQ(tags[25], "Za");
  EXPECT_EQ(tags[26], "Ab");
  EXPECT_EQ(tags[675], "Zz");
  EXPECT_EQ(tags[676], "Aa");
}

TEST(WideTables, DumpsAreWrittenIntoDeBug) {
  QTemporaryDir dir;
  const QString previous = QDir::currentPath();
  QDir::setCurrent(dir.path());
  Clock::setSource([] { return Clock::at(2025, 1, 1, 9, 30, 0, 0); });

  Str1Int6Array t6;
  t6.sNameForDebug = "left margin";
  // The tab inside the text is written as it stands, so this row has nine fields under eight
  // headings.
  t6.append("a\tb", 1, -2, 3, 4, 5, 6);
  t6.diskAllDebug();
  auto [name, lines] = onlyFileIn(dir.filePath("DeBug"));
  EXPECT_TRUE(
      QRegularExpression("^250101_093000[A-Z][a-z]_Str1Int6Ary_left_ma$").match(name).hasMatch())
      << name.toStdString();
  EXPECT_EQ(lines, (QStringList{"Str1Int6Array", "left margin",
                                "index\tString1\tInteger1\tInteger2\tInteger3\tInteger4\tInteger5\t"
                                "Integer6",
                                "0\ta\tb\t1\t-2\t3\t4\t5\t6"}));

  // Two dumps of one class within one second get different names.
  QDir(dir.filePath("DeBug")).removeRecursively();
  Str1Int7Array t7;
  t7.append("", 0, 0, 0, 0, 0, 0, 0);
  t7.diskAllDebug();
  // The clock stands still, so the time part of both names is equal and the tag alone keeps the
  // second dump from taking the first one's name.
  t7.diskAllDebug();
  const QStringList names = QDir(dir.filePath("DeBug")).entryList(QDir::Files);
  ASSERT_EQ(names.size(), 2);
  QFile file(dir.filePath("DeBug/" + names[0]));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(QString::fromUtf8(file.readAll()),
            "Str1Int7Array\n\nindex\tString1\tInteger1\tInteger2\tInteger3\tInteger4\tInteger5\t"
            "Integer6\tInteger7\n0\t\t0\t0\t0\t0\t0\t0\t0\n");

  // Without a folder it says so.
  QDir(dir.filePath("DeBug")).removeRecursively();
  // A plain file named DeBug takes the folder's place, so the dumps have nowhere to write. The
  // real folder has to be removed first to free the name.
  QFile blocker(dir.filePath("DeBug"));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  t6.diskAllDebug();
  t7.diskAllDebug();
  // The list is compared whole, so it also shows that the earlier, successful dumps raised no
  // message.
  EXPECT_EQ(TestSupport::ui().messages,
            (QStringList{"Failure to write to disk - diskAllDebug Str1Int6Array",
                         "Failure to write to disk - diskAllDebug Str1Int7Array"}));

  // The clock source and the current folder belong to the whole process, so later tests would
  // otherwise inherit them.
  Clock::setSource({});
  QDir::setCurrent(previous);
}
