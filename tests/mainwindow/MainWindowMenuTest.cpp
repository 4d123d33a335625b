// The main window's own menu bar: items, enabling, shortcuts and the quit path.
#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include "MainWindowFixture.h"
#include "app/AppMenuCommands.h"
#include "app/MenuBarBuilder.h"
#include "app/winRidSupportFiles.h"
#include "atlasmove/SupportPlaces.h"

namespace {
// The window with its menu handlers in place and a quit action that only counts, so that quitting
// does not end the test program.
class MainWindowMenus : public MainWindowTest {
 protected:
  void SetUp() override {
    MenuHandlers::clear();
    // The handlers and the quit action are registered before the base set-up, so they are ready by
    // the time the window is used.
    AppMenuCommands::ApplicationAddMenuHandlers();
    MenuHandlers::setQuitAction([this] { ++quits; });
    MainWindowTest::SetUp();
    w->activateWindow();
    // Qt delivers shortcuts only in an active window, so the key tests would fail without this
    // wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
  }
  void TearDown() override {
    MainWindowTest::TearDown();
    // The quit action captures this, so it is dropped before the fixture goes, but only after the
    // window has been taken down.
    MenuHandlers::setQuitAction(nullptr);
    MenuHandlers::clear();
    // Removes the file so that settings saved by one test do not reach the next.
    QFile::remove(SupportPlaces::supportFolder() + "/ZorMemory");
  }
  // Recomputes the enabling first, because an item otherwise still shows the state of the last
  // update.
  bool enabled(QAction* item) {
    w->Event_EnableMenuItems();
    return item->isEnabled();
  }
  int quits = 0;
};
}  // namespace

TEST_F(MainWindowMenus, TheBarHoldsTheItemsAtAnyDepth) {
  EXPECT_EQ(w->miEnglish()->text(), "English");
  EXPECT_EQ(w->SelectImages()->text(), QStringLiteral("Open Image Series…"));
  EXPECT_EQ(w->FileQuit()->shortcut(), QKeySequence("Ctrl+Q"));
  EXPECT_EQ(w->ViewFullWindow()->shortcut(), QKeySequence("Ctrl+2"));
  // The View menu is not shown, yet its items keep their shortcuts, which a later test presses.
  EXPECT_FALSE(w->ViewMenu()->isVisible());
  EXPECT_EQ(w->miAbout()->text(), "About DivEvazud");
}

TEST_F(MainWindowMenus, ItemsAreEnabledByTheWindowsState) {
  // The splash shows: neither View item; Quit and Open are there.
  EXPECT_FALSE(enabled(w->ViewFullWindow()));
  EXPECT_FALSE(enabled(w->ViewNormalWindow()));
  EXPECT_TRUE(enabled(w->FileQuit()));
  EXPECT_TRUE(enabled(w->SelectImages()));
  // A series shown in the normal view, then in the full-window view.
  fakeSeries(3);
  EXPECT_TRUE(enabled(w->ViewFullWindow()));
  EXPECT_FALSE(enabled(w->ViewNormalWindow()));
  // While a series is shown just one of the two View items is enabled: the one that leads to the
  // other view.
  w->setWinDeityOpen(true);
  EXPECT_FALSE(enabled(w->ViewFullWindow()));
  EXPECT_TRUE(enabled(w->ViewNormalWindow()));
  w->setWinDeityOpen(false);
  // Thumbnails being made.
  w->thumbRunning = true;
  EXPECT_FALSE(enabled(w->FileQuit()));
  EXPECT_FALSE(enabled(w->SelectImages()));
  w->thumbRunning = false;
  // The language in use is the one disabled.
  App::instance()->recentMemory->languageChosen = 2;
  EXPECT_FALSE(enabled(w->miJapanese()));
  // These three are read directly, because the line above has just updated all the items.
  EXPECT_TRUE(w->miEnglish()->isEnabled());
  EXPECT_TRUE(w->miSpanish()->isEnabled());
  EXPECT_TRUE(w->miFrench()->isEnabled());
}

TEST_F(MainWindowMenus, CtrlQFromTheMainWindowSavesTheSettingsMemoryAndQuits) {
  App::instance()->recentMemory->languageChosen = 3;
  QTest::keyClick(w, Qt::Key_Q, Qt::ControlModifier);
  EXPECT_EQ(quits, 1);
  // A newly made object is read instead of the shared one, so the 3 must have been stored and not
  // merely kept in memory.
  EXPECT_EQ(ReadWriteMemory().languageChosen, 3);
}

TEST_F(MainWindowMenus, ClosingTheWindowRunsTheQuitPathOnce) {
  App::instance()->recentMemory->languageChosen = 1;
  w->close();
  // Exactly one quit is expected: a close that led to quitting and a quit that closed the window
  // again would count twice.
  EXPECT_EQ(quits, 1);
  EXPECT_EQ(ReadWriteMemory().languageChosen, 1);
}

TEST_F(MainWindowMenus, TheHiddenViewMenusShortcutsWorkOnceASeriesIsShown) {
  int full = 0;
  AppWindows::hooks().showDeityPalette = [&] { ++full; };
  QTest::keyClick(w, Qt::Key_2, Qt::ControlModifier);
  EXPECT_EQ(full, 0);  // the splash still shows
  fakeSeries(2);
  // A disabled item ignores its shortcut, so the item has to be updated to the shown series before
  // the key is pressed again.
  w->Event_EnableMenuItems();
  QTest::keyClick(w, Qt::Key_2, Qt::ControlModifier);
  EXPECT_EQ(full, 1);
}

TEST_F(MainWindowMenus, LanguageItemsAnswerInTheMainWindow) {
  w->miFrench()->trigger();
  EXPECT_EQ(App::instance()->recentMemory->languageChosen, 3);
  // The menu's title is the chosen language's name in that language.
  EXPECT_EQ(w->LangMenu()->text(), QStringLiteral("Français"));
  // No update is asked for here, so the switch itself must have disabled the item.
  EXPECT_FALSE(w->miFrench()->isEnabled());
  w->miJapanese()->trigger();
  EXPECT_EQ(w->LangMenu()->text(), QStringLiteral("日本語"));
  w->miEnglish()->trigger();
  EXPECT_EQ(App::instance()->recentMemory->languageChosen, 0);
  EXPECT_EQ(w->LangMenu()->text(), "English");
}

TEST_F(MainWindowMenus, AboutShowsTheAboutWindow) {
  int shown = 0;
  AppWindows::hooks().showAboutBox = [&] { ++shown; };
  EXPECT_TRUE(w->_miAbout_Action());
  EXPECT_EQ(shown, 1);
  // Without a hook the action must return false and report once. As the reports are counted over
  // the whole test, the first call must have reported nothing.
  AppWindows::hooks().showAboutBox = nullptr;
  EXPECT_FALSE(w->_miAbout_Action());
  EXPECT_EQ(TestSupport::ui().reports.size(), 1);
}

TEST_F(MainWindowMenus, HelpOffersTheRemovalWindow) {
  QMenu* help = MenuBarBuilder::findMenu(w->menuBar(), "HelpMenu");
  ASSERT_NE(help, nullptr);
  QAction* item = MenuBarBuilder::findItem(w->menuBar(), "miRidSupport");
  ASSERT_NE(item, nullptr);
  // The item must sit directly in the Help menu, since actions() does not list the contents of
  // submenus.
  EXPECT_TRUE(help->actions().contains(item));
  EXPECT_EQ(item->text(), QStringLiteral("Remove Support Files…"));
  item->trigger();
  ASSERT_TRUE(winRidSupportFiles::exists());
  winRidSupportFiles* removal = winRidSupportFiles::instance();
  ASSERT_EQ(TestSupport::ui().shownWindows.size(), 1);
  EXPECT_EQ(TestSupport::ui().shownWindows[0], removal);
  EXPECT_FALSE(TestSupport::ui().shownModal[0]);
  EXPECT_EQ(removal->windowTitle(), "Rid Support Files");
  // Nothing in the test closes this window, so it is deleted here and does not live on into later
  // tests.
  delete removal;
}
