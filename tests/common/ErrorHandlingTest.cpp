#include <gtest/gtest.h>

#include "common/ErrorHandling.h"
#include "support/TestSupport.h"

TEST(ErrorHandling, ReportHasSevenLinesForModuleLocation) {
  const Location where = Location::module("Debug", "DebugInfoAddText");
  RuntimeException e("abc", 0);
  const QString report = ErrorHandling::BuildReport(e, where.text());
  EXPECT_EQ(report,
            "RuntimeException in Debug.DebugInfoAddText\n\nMODULE: Debug\nMETHOD: "
            "DebugInfoAddText\nTYPE: RuntimeException\nERROR CODE: 0\nERROR MESSAGE: abc");
}

TEST(ErrorHandling, ReportCatchShowsWindowThenLogs) {
  try {
    throw OutOfBoundsException("", -7);
  } catch (RuntimeException& e) {
    ErrorHandling::ReportCatch(e, Location::cls("Int1Str1Array", "Append"));
  }
  ASSERT_EQ(TestSupport::ui().reports.size(), 1);
  EXPECT_TRUE(TestSupport::ui().reports[0].startsWith("OutOfBoundsException in Int1Str1Array.Append\n\nCLASS: "));
  EXPECT_TRUE(TestSupport::ui().reports[0].endsWith("ERROR CODE: -7\nERROR MESSAGE: "));
  EXPECT_EQ(TestSupport::log(), QStringList{"Exception - Int1Str1Array.Append"});
}

TEST(ErrorHandling, MissingExceptionGivesFallbackBox) {
  EXPECT_TRUE(ErrorHandling::HandleException(nullptr, "x"));
  EXPECT_EQ(TestSupport::ui().messages, QStringList{"HandleException Error"});
  EXPECT_TRUE(TestSupport::ui().reports.isEmpty());
}
