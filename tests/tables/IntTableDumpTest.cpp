/*
 * Lets Int2Array and Int3Array write their debug dumps as real files and reads them back. The
 * fixture switches the process to a fresh temporary folder and freezes the clock, so the time part
 * of each file name is known. The dumps land in a DeBug subfolder of the current folder, where
 * onlyDump() picks up the single file for comparison. The last test blocks that subfolder and
 * looks at beeps, boxes and log instead.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <functional>

#include "TableTestSupport.h"
#include "platform/Clock.h"
#include "support/TestSupport.h"
#include "tables/Int2Array.h"
#include "tables/Int3Array.h"

namespace {

// Runs each test in an empty current folder at a fixed time.
class IntTableDump : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    previous = QDir::currentPath();
    QDir::setCurrent(dir.path());
    Clock::setSource([] { return Clock::at(2026, 1, 5, 14, 22, 33, 15378000); });
  }
  void TearDown() override {
    Clock::setSource({});
    // Leaves the folder before the destructor of dir deletes it, since some platforms refuse to
    // delete a current folder.
    QDir::setCurrent(previous);
  }

  // The one file in DeBug: its name and its lines.
  std::pair<QString, QStringList> onlyDump() {
    const QStringList names = QDir(dir.filePath("DeBug")).entryList(QDir::Files);
    EXPECT_EQ(names.size(), 1);
    // EXPECT_EQ lets the function run on after a failure, so this return keeps names[0] from being
    // read out of an empty list.
    if (names.size() != 1) return {};
    QFile file(dir.filePath("DeBug/" + names[0]));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(text.endsWith('\n'));
    QStringList lines = text.split('\n');
    // Splitting "a\nb\n" gives "a", "b" and "", so the piece after the final newline is dropped.
    lines.removeLast();
    return {names[0], lines};
  }

  QTemporaryDir dir;
  QString previous;
};

Int2Array two() {
  Int2Array t;
  t.sNameForDebug = "seriesWhen";
  t.append(5, 9);
  t.append(4, 0);
  t.append(3, -7);
  return t;
}

Int3Array three() {
  Int3Array t;
  t.sNameForDebug = "score";
  t.append(1, 2, 3);
  t.append(0, 0, 0);
  t.append(3, -7, 123456);
  return t;
}

}  // namespace

TEST_F(IntTableDump, EachDumpWritesItsLinesAndName) {
  struct Case {
    const char* name;
    std::function<void()> write;
    const char* fileName;  // a regular expression
    QStringList lines;
  };
  // The limit is the last row index to write, not a count: 1 writes rows 0 and 1, 7 stops at the
  // table's end and -1 leaves only the headings. Int3 values are padded to five digits after the
  // sign, so -7 becomes -00007, while 123456 keeps its six.
  const Case cases[] = {
      {"Int2 plain",
       [] { two().diskAllDebug(); },
       "260105_142233[A-Z][a-z]_I2A_seriesWhen",
       {"Int2Array", "seriesWhen", "index\tInteger1\tInteger2", "0\t5\t9", "1\t4\t0", "2\t3\t-7"}},
      {"Int2 limited",
       [] { two().diskAllDebugLimited(1); },
       "260105_142233_Int2Array_seriesWhen",
       {"Int2Array", "seriesWhen", "index\tInteger1\tInteger2", "0\t5\t9", "1\t4\t0"}},
      {"Int2 message",
       [] { two().diskAllDebugMessage("trim", "ID", "when"); },
       "260105_142233[A-Z][a-z]_I2A_seriesWhen",
       {"Int2Array", "seriesWhen", "trim", "index\tInt1\tInt2", "index\tID\twhen", "0\t5\t9",
        "1\t4\t0", "2\t3\t-7"}},
      {"Int3 plain",
       [] { three().diskAllDebug(); },
       "260105_142233[A-Z][a-z]_I3A_score",
       {"Int3Array", "score", "index\tInteger1\tInteger2\tInteger3", "0\t00001\t00002\t00003",
        "1\t00000\t00000\t00000", "2\t00003\t-00007\t123456"}},
      {"Int3 limited past the end",
       [] { three().diskAllDebugLimited(7); },
       "260105_142233_Int3Array_score",
       {"_Int3Array_", "score", "index\tInteger1\tInteger2\tInteger3", "0\t00001\t00002\t00003",
        "1\t00000\t00000\t00000", "2\t00003\t-00007\t123456"}},
      {"Int3 limited negative",
       [] { three().diskAllDebugLimited(-1); },
       "260105_142233_Int3Array_score",
       {"_Int3Array_", "score", "index\tInteger1\tInteger2\tInteger3"}},
      {"Int3 message of an empty table",
       [] { Int3Array().diskAllDebugMessage("m", "a", "b", "c"); },
       "260105_142233[A-Z][a-z]_I3A_",
       {"Int3Array", "", "m", "index\tInteger1\tInteger2\tInteger3", "index\ta\tb\tc"}},
  };
  for (const Case& c : cases) {
    // onlyDump() accepts exactly one file, so the previous case's dump has to go. Each dump must
    // therefore create the folder again.
    QDir(dir.filePath("DeBug")).removeRecursively();
    c.write();
    const auto [fileName, lines] = onlyDump();
    const QRegularExpression pattern(QRegularExpression::anchoredPattern(c.fileName));
    EXPECT_TRUE(pattern.match(fileName).hasMatch()) << c.name << ": " << fileName.toStdString();
    EXPECT_EQ(lines, c.lines) << c.name;
  }
  EXPECT_TRUE(TestSupport::ui().messages.isEmpty());
  EXPECT_EQ(TestSupport::ui().beeps, 0);
}

TEST_F(IntTableDump, DebugNameIsCleanedAndCut) {
  Int2Array t;
  t.sNameForDebug = "a b:c/d and a rather long tail";
  t.diskAllDebugLimited(0);
  const auto [fileName, lines] = onlyDump();
  EXPECT_EQ(fileName, "260105_142233_Int2Array_a_b_c_d_and");
  // The parts are 14 characters of time, 10 of "Int2Array_" and the 11 of "a_b_c_d_and". The
  // second line inside the file keeps the name uncut and unchanged.
  EXPECT_EQ(fileName.size(), 35);
  EXPECT_EQ(lines.value(1), t.sNameForDebug);
}

TEST_F(IntTableDump, NoDumpFolderBeepsOrReports) {
  // A plain file called DeBug stops a folder of that name from being created. The plain and
  // message dumps then only beep, while the limited ones show a box and log the same text.
  QFile blocker(dir.filePath("DeBug"));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  two().diskAllDebug();
  three().diskAllDebugMessage("m", "a", "b", "c");
  EXPECT_EQ(TestSupport::ui().beeps, 2);
  EXPECT_TRUE(TestSupport::ui().messages.isEmpty());

  two().diskAllDebugLimited(3);
  three().diskAllDebugLimited(3);
  EXPECT_EQ(TestSupport::ui().messages,
            (QStringList{"Exception: Int2Array diskAllDebugLimited",
                         "Exception - CLASS: Int3Array * METHOD: diskAllDebugLimited"}));
  EXPECT_EQ(TestSupport::log(), TestSupport::ui().messages);
}
