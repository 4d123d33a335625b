/*
 * Checks that the settings memory reaches disk on both ways out of the application, the menu
 * command and closing the main window, and is read back at the next open event. Each test starts
 * from an atlas already opened by the fixture, with quitting reduced to a counter.
 */
#include "StartupFixture.h"
#include "app/AppMenuCommands.h"
#include "app/MenuHandlers.h"
#include "app/ReadWriteMemory.h"
#include "app/RememberWinInfo.h"
#include "mainwindow/winSeeAna.h"

namespace {
// The quit item's own action, recorded instead of ending the test program.
class QuitPath : public StartupFixture {
 protected:
  void SetUp() override {
    StartupFixture::SetUp();
    MenuHandlers::clear();
    AppMenuCommands::ApplicationAddMenuHandlers();
    MenuHandlers::setQuitAction([this] { ++quits; });
    makeAtlas(support);
    ASSERT_TRUE(App::instance()->Event_Open().completed);
    ASSERT_NE(App::instance()->recentMemory, nullptr);
  }
  void TearDown() override {
    // The action captures this fixture, so it must not outlast it.
    MenuHandlers::setQuitAction(nullptr);
    MenuHandlers::clear();
    // The App instance is shared, so settings left here could reach the next test.
    App::instance()->recentMemory.reset();
    StartupFixture::TearDown();
  }
  // Builds a separate object, because recentMemory would show the value even if nothing had been
  // saved.
  qint64 languageOnDisk() { return ReadWriteMemory().languageChosen; }
  int quits = 0;
};
}  // namespace

TEST_F(QuitPath, OpenEventLeavesTheWindowStateAndAnEmptyMemory) {
  EXPECT_EQ(RememberWinInfo::winChoseAnaLeft, -1);
  EXPECT_FALSE(QFileInfo::exists(support + "/ZorMemory"));
  EXPECT_EQ(App::instance()->recentMemory->languageChosen, 0);
}

TEST_F(QuitPath, FileQuitSavesTheSettingsMemory) {
  // Differs from the initial 0, so a missed save shows.
  App::instance()->recentMemory->languageChosen = 2;
  EXPECT_FALSE(MenuHandlers::dispatch("FileQuit", nullptr));
  EXPECT_EQ(quits, 1);
  EXPECT_EQ(languageOnDisk(), 2) << ui.messages.join("|").toStdString()
                                 << ui.reports.join("|").toStdString();
}

TEST_F(QuitPath, ClosingTheMainWindowSavesTheSettingsMemory) {
  App::instance()->recentMemory->languageChosen = 3;
  winSeeAna* window = winSeeAna::instance();
  EXPECT_TRUE(window->isVisible());
  window->close();
  EXPECT_EQ(quits, 1);
  EXPECT_EQ(languageOnDisk(), 3);
  delete window;
}

TEST_F(QuitPath, TheSettingsMemoryIsReadBackAtTheNextStart) {
  App::instance()->recentMemory->languageChosen = 1;
  App::instance()->recentMemory->saveMemory();
  // Makes the second open event work out the folder again, as a new process would.
  App::instance()->appSupportFolder.clear();
  ASSERT_TRUE(App::instance()->Event_Open().completed);
  EXPECT_EQ(App::instance()->recentMemory->languageChosen, 1);
}
