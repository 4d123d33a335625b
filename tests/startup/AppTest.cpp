/*
 * Checks the application object's starting values, its version data and what closing does with the
 * debug trace. The tests share one App instance and the global trace.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include "app/App.h"
#include "common/Debug.h"
#include "platform/SpecialFolders.h"

// The instance lives as long as the process, so these defaults hold only while no earlier test has
// changed them.
TEST(AppObject, StartsWithItsDefaults) {
  App* app = App::instance();
  ASSERT_NE(app, nullptr);
  EXPECT_EQ(app, App::instance());
  EXPECT_TRUE(app->aiGlobalMultiDim.isEmpty());
  EXPECT_FALSE(app->fGlobalBoolean);
  EXPECT_FALSE(app->altKeyDownWhenOpened);
  EXPECT_EQ(app->iGlobalInteger, 0);
  EXPECT_TRUE(app->sGlobalMessage.isEmpty());
  EXPECT_TRUE(app->sGlobalWindowTitle.isEmpty());
  EXPECT_FALSE(app->sqlDB.isValid());
  EXPECT_EQ(app->recentMemory, nullptr);
}

TEST(AppObject, VersionDataAsTheAboutWindowReadsIt) {
  EXPECT_EQ(App::MajorVersion, 2);
  EXPECT_EQ(App::MinorVersion, 1);
  EXPECT_TRUE(App::Version().isEmpty());
  EXPECT_TRUE(QCoreApplication::applicationVersion().isEmpty());
  EXPECT_EQ(App::Description(), "Pellory");
}

TEST(AppObject, CloseEventWritesTheDebugTraceOnlyWhenThereIsOne) {
  const QString folder = SpecialFolders::desktop() + "/PlimtDebug";
  // A folder left by an earlier run would spoil both the absence check and the count of one file.
  QDir(folder).removeRecursively();
  Debug::DebugInfo.clear();
  App::instance()->Event_Close();
  EXPECT_FALSE(QFileInfo::exists(folder));
  Debug::DebugInfoAddText("closing");
  App::instance()->Event_Close();
  const QStringList files = QDir(folder).entryList(QDir::Files);
  ASSERT_EQ(files.size(), 1);
  EXPECT_TRUE(files[0].endsWith("DebugPlimtInfo.txt"));
  // Closing also empties the trace once it is written; trimmed() tolerates leftover whitespace.
  EXPECT_TRUE(Debug::DebugInfo.trimmed().isEmpty());
}
