/*
 * Calls the application's menu commands directly and checks their return values together with
 * their effect on window hooks, the settings file, messages and reports. The commands reach
 * windows through the hook table of AppWindows, so a test puts small lambdas there and records
 * what was called. Hooks, App's recentMemory, the ZorMemory file and the handler table outlive a
 * test, and the fixture puts them back.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "app/App.h"
#include "app/AppMenuCommands.h"
#include "app/AppWindows.h"
#include "app/MenuHandlers.h"
#include "app/ReadWriteMemory.h"
#include "platform/SpecialFolders.h"
#include "support/TestSupport.h"

namespace {
class AppMenuCommandsTest : public testing::Test {
 protected:
  void SetUp() override {
    memoryFile = SpecialFolders::supportFolder() + "/ZorMemory";
    QFile::remove(memoryFile);
    AppWindows::hooks() = AppWindows{};
  }
  void TearDown() override {
    // Hooks set by a test capture its local variables by reference, so they must not stay in the
    // table once the test body has ended.
    AppWindows::hooks() = AppWindows{};
    App::instance()->recentMemory.reset();
    QFile::remove(memoryFile);
    MenuHandlers::clear();
  }
  QString memoryFile;
};
}  // namespace

TEST_F(AppMenuCommandsTest, QuitWithoutThumbnailsSavesAtOnceAndLetsTheQuitGoOn) {
  App::instance()->recentMemory = std::make_shared<ReadWriteMemory>();
  int waits = 0;
  // With nothing running the wait is skipped, so the counter must stay at 0 although the save
  // still happens.
  AppWindows::hooks().thumbRunning = [] { return false; };
  AppWindows::hooks().endThumbnails = [&waits](int) { ++waits; };
  EXPECT_FALSE(AppMenuCommands::FileQuit_Action());
  EXPECT_EQ(waits, 0);
  EXPECT_TRUE(QFile::exists(memoryFile));
  EXPECT_TRUE(TestSupport::ui().messages.isEmpty());
}

TEST_F(AppMenuCommandsTest, QuitWhileThumbnailsRunWaitsOnceForTenSecondsThenSaves) {
  App::instance()->recentMemory = std::make_shared<ReadWriteMemory>();
  QList<int> waits;
  bool savedBeforeWait = false;
  AppWindows::hooks().thumbRunning = [] { return true; };  // still running after the wait
  AppWindows::hooks().endThumbnails = [&](int seconds) {
    waits.append(seconds);
    // Looks for the file at the moment of the wait. Missing here and present after the command
    // means the save came second.
    savedBeforeWait = QFile::exists(memoryFile);
  };
  EXPECT_FALSE(AppMenuCommands::FileQuit_Action());
  EXPECT_EQ(waits, QList<int>{10});
  EXPECT_FALSE(savedBeforeWait);
  EXPECT_TRUE(QFile::exists(memoryFile));
}

// recentMemory is left unset here, and a quit then writes no file and raises no report.
TEST_F(AppMenuCommandsTest, QuitBeforeTheSettingsMemoryExistsSavesNothing) {
  EXPECT_FALSE(AppMenuCommands::FileQuit_Action());
  EXPECT_FALSE(QFile::exists(memoryFile));
  EXPECT_TRUE(TestSupport::ui().reports.isEmpty());
}

TEST_F(AppMenuCommandsTest, DefaultBarLanguageItemsOnlySayWhereTheyCameFrom) {
  App::instance()->recentMemory = std::make_shared<ReadWriteMemory>();
  App::instance()->recentMemory->languageChosen = 1;
  EXPECT_TRUE(AppMenuCommands::LangEnglish_Action());
  EXPECT_TRUE(AppMenuCommands::LangSpanish_Action());
  EXPECT_EQ(TestSupport::ui().messages,
            QStringList({"Accessing LangEnglish from the App rather than the winSeeAna window.",
                         "Accessing LangSpanish from the App rather than the winSeeAna window."}));
  EXPECT_EQ(App::instance()->recentMemory->languageChosen, 1);
}

TEST_F(AppMenuCommandsTest, AboutShowsTheAboutWindowOrReportsItsAbsence) {
  int shown = 0;
  AppWindows::hooks().showAboutBox = [&shown] { ++shown; };
  EXPECT_TRUE(AppMenuCommands::HelpAbout_Action());
  EXPECT_EQ(shown, 1);

  // An empty hook stands for a missing About window: the command then returns false and leaves one
  // report and one log entry. The size is asserted first because reports[0] needs an entry.
  AppWindows::hooks().showAboutBox = nullptr;
  EXPECT_FALSE(AppMenuCommands::HelpAbout_Action());
  ASSERT_EQ(TestSupport::ui().reports.size(), 1);
  EXPECT_TRUE(TestSupport::ui().reports[0].contains(" in App.HelpAbout\n\nAPP:  HelpAbout\n"));
  EXPECT_EQ(TestSupport::log(), QStringList{"Exception - App.HelpAbout"});
}

TEST_F(AppMenuCommandsTest, WindowCommandsReachTheirWindowsAndLetTheFrameworkGoOn) {
  QStringList calls;
  // A reference to the shared table, so the lambdas set through it are the ones the commands see.
  AppWindows& hooks = AppWindows::hooks();
  hooks.closeInform = [&] { calls.append("closeInform"); };
  hooks.closeChooseAna = [&] { calls.append("closeChooseAna"); };
  hooks.openNewImageSeries = [&] { calls.append("openNewImageSeries"); };
  hooks.showDeityPalette = [&] { calls.append("showDeityPalette"); };
  hooks.closeDeity = [&] { calls.append("closeDeity"); };
  EXPECT_FALSE(AppMenuCommands::mbInfoClose_Action());
  EXPECT_FALSE(AppMenuCommands::mbChooseAnaClose_Action());
  EXPECT_FALSE(AppMenuCommands::SelectImages_Action());
  EXPECT_FALSE(AppMenuCommands::ViewFullWindow_Action());
  EXPECT_FALSE(AppMenuCommands::ViewNormalWindow_Action());
  // One list for five hooks checks the pairing and the order together: ViewFullWindow leads to
  // showDeityPalette and ViewNormalWindow to closeDeity.
  EXPECT_EQ(calls, QStringList({"closeInform", "closeChooseAna", "openNewImageSeries",
                                "showDeityPalette", "closeDeity"}));
  // A window that does not exist leaves nothing to do.
  AppWindows::hooks() = AppWindows{};
  EXPECT_FALSE(AppMenuCommands::mbInfoClose_Action());
}

TEST_F(AppMenuCommandsTest, TheNineCommandsAreRegisteredByItemName) {
  AppMenuCommands::ApplicationAddMenuHandlers();
  for (const char* name :
       {"mbInfoClose", "mbChooseAnaClose", "SelectImages", "ViewFullWindow", "ViewNormalWindow",
        "FileQuit", "HelpAbout", "LangEnglish", "LangSpanish"})
    EXPECT_TRUE(MenuHandlers::hasAppHandler(name)) << name;
  // These names belong to menu items too, but ApplicationAddMenuHandlers leaves them without a
  // handler in the application's table.
  for (const char* name : {"LangFrench", "LangJapanese", "miEnglish", "miRidSupport"})
    EXPECT_FALSE(MenuHandlers::hasAppHandler(name)) << name;
}
