/*
 * Tests the in-memory trace Debug::DebugInfo: text is added with a time stamp, then
 * DebugInfoToFile writes it to a stamped file in a desktop folder. The trace is static and
 * survives between tests, so SetUp empties it, removes the folder and fixes the clock that both
 * the line prefixes and the file name depend on. A successful write empties the trace, while a
 * failed one keeps it.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "common/Debug.h"
#include "platform/Clock.h"
#include "platform/SpecialFolders.h"
#include "support/TestSupport.h"

namespace {
class DebugTrace : public testing::Test {
 protected:
  void SetUp() override {
    Debug::DebugInfo.clear();
    QDir(folder()).removeRecursively();
    Clock::setSource([] { return Clock::at(2026, 1, 5, 14, 22, 33, 15378000); });
  }
  void TearDown() override {
    Clock::setSource({});
    QDir(SpecialFolders::desktop()).mkpath(".");
  }
  static QString folder() { return SpecialFolders::desktop() + "/PlimtDebug"; }
  static QString file() { return folder() + "/260105_142233_015DebugPlimtInfo.txt"; }
  static QString read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString("<missing>");
  }
};
}  // namespace

TEST_F(DebugTrace, TwoLinesGiveAFileOfExactlyTwoLinesWithoutFinalLineEnd) {
  Debug::DebugInfoAddText("first");
  Debug::DebugInfoAddText("second\nstill second");
  // Each added text gets one prefix and one line end, so a line break inside the text starts a
  // line without a stamp.
  EXPECT_EQ(Debug::DebugInfo, "142233_015378 first\n142233_015378 second\nstill second\n");
  Debug::DebugInfoToFile();
  EXPECT_EQ(read(file()), "142233_015378 first\n142233_015378 second\nstill second");
  EXPECT_TRUE(Debug::DebugInfo.isEmpty());
  EXPECT_TRUE(TestSupport::ui().messages.isEmpty());
  EXPECT_TRUE(TestSupport::ui().reports.isEmpty());
}

TEST_F(DebugTrace, EmptyTextAddsNothingAndBlankTraceWritesNothing) {
  Debug::DebugInfoAddText("");
  EXPECT_TRUE(Debug::DebugInfo.isEmpty());
  // A trace of blanks alone is dropped before the folder is created, as the last check shows.
  Debug::DebugInfo = " \n\t \n";
  Debug::DebugInfoToFile();
  EXPECT_TRUE(Debug::DebugInfo.isEmpty());
  EXPECT_FALSE(QDir(folder()).exists());
}

TEST_F(DebugTrace, ABlankTextKeepsItsBlanksUnlessItIsTheLastLine) {
  Debug::DebugInfoAddText(" ");
  // Two blanks follow the stamp: the separator and the text itself.
  EXPECT_EQ(Debug::DebugInfo, "142233_015378  \n");
  Debug::DebugInfoAddText("x");
  Debug::DebugInfoToFile();
  EXPECT_EQ(read(file()), "142233_015378  \n142233_015378 x");
}

TEST_F(DebugTrace, FailedWriteKeepsTheTrace) {
  // A file where the folder should be: the writer cannot create its file.
  QDir(SpecialFolders::desktop()).mkpath(".");
  QFile blocker(folder());
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  Debug::DebugInfoAddText("keep me");
  Debug::DebugInfoToFile();
  // The final line end is already gone although nothing was written, so the trace is trimmed
  // before the write is tried.
  EXPECT_EQ(Debug::DebugInfo, "142233_015378 keep me");
  EXPECT_EQ(TestSupport::ui().reports.size(), 1);
  EXPECT_EQ(TestSupport::log(), QStringList{"Exception - FileTools.StringToFileItem"});
  // SetUp removes only a directory at this path, so a plain file left here would block the tests
  // that follow.
  QFile::remove(folder());
}
