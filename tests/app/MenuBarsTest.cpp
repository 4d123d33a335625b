/*
 * Checks the four menu bars from two sides: what they show and what their items do. For the first,
 * rowsOf flattens a bar into Row entries that are compared with the tables of barCases. For the
 * second, tests trigger items, dispatch names or send key presses, and a HandlerRecorder and the
 * fixture's quits counter tell which handler ran and whether the command went on to quit. The bars
 * are shared instances that outlive a test, so states set by enableMenuItems stay until the bar is
 * changed again or deleted.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include "app/MainMenuBar.h"
#include "app/MenuBarBuilder.h"
#include "app/MenuHandlers.h"
#include "app/mbChooseAna.h"
#include "app/mbInfoWin.h"
#include "app/mbwinSeeAna.h"
#include "support/TestSupport.h"

// Delivers a key press through the shortcut machinery, as a real key press would.
bool qt_sendShortcutOverrideEvent(QObject* o, ulong timestamp, int k, Qt::KeyboardModifiers mods,
                                  const QString& text, bool autorep, ushort count);

namespace {
// One row per entry as the user sees it: menu, entry name, caption, shortcut, role.
struct Row {
  QString menu;
  QString name;
  QString text;
  QString shortcut = {};  // portable text, "" for none
  QAction::MenuRole role = QAction::NoRole;
  bool separator = false;
};

// Each top-level action gives a row for the menu itself, followed by its items in order: a File
// menu holding Quit becomes FileMenu/FileMenu, then FileMenu/FileQuit. Every top-level action must
// have a menu, and submenus are not descended into.
QList<Row> rowsOf(QMenuBar* bar) {
  QList<Row> rows;
  for (QAction* top : bar->actions()) {
    QMenu* menu = top->menu();
    rows.append({menu->objectName(), top->objectName(), top->text(), "", QAction::NoRole, false});
    for (QAction* item : menu->actions())
      rows.append({menu->objectName(), item->objectName(), item->isSeparator() ? "-" : item->text(),
                   item->shortcut().toString(QKeySequence::PortableText), item->menuRole(),
                   item->isSeparator()});
  }
  return rows;
}

// The Edit menu that three of the bars have in common, nine rows in all; the names of its two
// separators differ between bars and are passed in. The mbwinSeeAna bar lists its own, shorter
// Edit menu.
QList<Row> editRows(const QString& sep1, const QString& sep2) {
  return {{"EditMenu", "EditMenu", "&Edit"},
          {"EditMenu", "EditUndo", "&Undo", "Ctrl+Z"},
          {"EditMenu", sep1, "-", "", QAction::NoRole, true},
          {"EditMenu", "EditCut", "Cu&t", "Ctrl+X"},
          {"EditMenu", "EditCopy", "&Copy", "Ctrl+C"},
          {"EditMenu", "EditPaste", "&Paste", "Ctrl+V"},
          {"EditMenu", "EditClear", "&Delete", ""},
          {"EditMenu", sep2, "-", "", QAction::NoRole, true},
          {"EditMenu", "EditSelectAll", "Select &All", "Ctrl+A"}};
}

struct BarCase {
  const char* label;
  std::function<QMenuBar*()> make;
  QList<Row> expected;
};

// The rows are compared exactly, the & of the mnemonics included. They come to 12 for mbChooseAna
// (3 for File, 9 for Edit), 12 for mbInfoWin, 20 for mbwinSeeAna and 19 for MainMenuBar; a changed
// layout needs the same change here.
QList<BarCase> barCases() {
  QList<Row> choose = {{"FileMenu", "FileMenu", "&File"},
                       {"FileMenu", "mbChooseAnaClose", "Close WIndow", "Ctrl+W"},
                       {"FileMenu", "FileQuit", "&Quit", "", QAction::QuitRole}};
  choose += editRows("UntitledMenu1", "UntitledMenu0");
  QList<Row> info = {{"FileMenu", "FileMenu", "&File"},
                     {"FileMenu", "mbInfoClose", "Close Window", "Ctrl+W"},
                     {"FileMenu", "FileQuit", "&Quit", "Ctrl+Q", QAction::QuitRole}};
  info += editRows("UntitledMenu1", "UntitledMenu0");
  QList<Row> main = {{"FileMenu", "FileMenu", "&File"},
                     {"FileMenu", "SelectImages", QStringLiteral("Open Image Series…"), "Ctrl+O"},
                     {"FileMenu", "FileQuit", "Quit", "Ctrl+Q", QAction::QuitRole},
                     {"EditMenu", "EditMenu", "&Edit"},
                     {"EditMenu", "EditUndo", "&Undo", "Ctrl+Z"},
                     {"EditMenu", "EditCut", "Cu&t", "Ctrl+X"},
                     {"EditMenu", "EditCopy", "&Copy", "Ctrl+C"},
                     {"EditMenu", "EditPaste", "&Paste", "Ctrl+V"},
                     {"EditMenu", "EditClear", "Clear", ""},
                     {"ViewMenu", "ViewMenu", "View"},
                     {"ViewMenu", "ViewNormalWindow", "Normal Window", "Ctrl+1"},
                     {"ViewMenu", "ViewFullWindow", "Full Window", "Ctrl+2"},
                     {"LangMenu", "LangMenu", "English"},
                     {"LangMenu", "miEnglish", "English", ""},
                     {"LangMenu", "miSpanish", QStringLiteral("Español"), ""},
                     {"LangMenu", "miFrench", QStringLiteral("Français"), ""},
                     {"LangMenu", "miJapanese", QStringLiteral("日本語"), ""},
                     {"HelpMenu", "HelpMenu", "Help"},
                     {"HelpMenu", "miAbout", "About DivEvazud", "", QAction::AboutRole},
                     {"HelpMenu", "miRidSupport", QStringLiteral("Remove Support Files…"), ""}};
  QList<Row> app = {{"FileMenu", "FileMenu", "&File"},
                    {"FileMenu", "FileQuit", "&Quit", "", QAction::QuitRole}};
  app += editRows("EditSeparator1", "EditSeparator2");
  app += QList<Row>{{"ViewMenu", "ViewMenu", "View"},
                    {"LangMenu", "LangMenu", "English"},
                    {"LangMenu", "LangEnglish", "English", ""},
                    {"LangMenu", "LangSpanish", QStringLiteral("Español"), ""},
                    {"LangMenu", "LangFrench", QStringLiteral("Français"), ""},
                    {"LangMenu", "LangJapanese", QStringLiteral("日本語"), ""},
                    {"HelpMenu", "HelpMenu", "&Help"},
                    {"HelpMenu", "HelpAbout", "&About", "", QAction::AboutRole}};
  // Builds a separate bar from the layout instead of using the shared MainMenuBar instance. It has
  // no parent, so whoever calls this must delete the bar.
  auto fresh = [](QList<MenuDefinition> layout) {
    auto* bar = new QMenuBar;
    MenuBarBuilder::build(bar, layout);
    return bar;
  };
  // The lambdas run after this function has returned, so the last one holds a copy of fresh, not a
  // reference.
  return {
      {"mbChooseAna", [] { return static_cast<QMenuBar*>(mbChooseAna::instance()); }, choose},
      {"mbInfoWin", [] { return static_cast<QMenuBar*>(mbInfoWin::instance()); }, info},
      {"mbwinSeeAna", [] { return static_cast<QMenuBar*>(mbwinSeeAna::instance()); }, main},
      {"MainMenuBar", [fresh] { return fresh(MainMenuBar::layout()); }, app},
  };
}

// Records which handler ran for which item.
struct HandlerRecorder {
  QStringList calls;
  // The result is what the handler reports to the dispatcher: true ends the command, false lets it
  // go on, for FileQuit to the quit action. The handler keeps the recorder's address, so it must
  // not be called once the recorder is gone.
  void registerApp(const QString& name, bool result) {
    MenuHandlers::registerAppHandler(name, [this, name, result] {
      calls.append("app:" + name);
      return result;
    });
  }
};

class MenuBars : public testing::Test {
 protected:
  void SetUp() override {
    MenuHandlers::clear();
    // Counts quits in place of ending the test program, so FileQuit can be triggered several times
    // in one test.
    MenuHandlers::setQuitAction([this] { ++quits; });
  }
  void TearDown() override {
    MenuHandlers::clear();
    // The quit action holds this fixture's address and has to be removed with it.
    MenuHandlers::setQuitAction({});
  }
  int quits = 0;
};
}  // namespace

TEST_F(MenuBars, EachBarHasItsMenusItemsCaptionsAndShortcutsInOrder) {
  for (const BarCase& c : barCases()) {
    SCOPED_TRACE(c.label);
    QMenuBar* bar = c.make();
    const QList<Row> actual = rowsOf(bar);
    // Ends the test on a difference in length, because the loop indexes both lists with the same
    // i.
    ASSERT_EQ(actual.size(), c.expected.size());
    for (qsizetype i = 0; i < actual.size(); ++i) {
      SCOPED_TRACE(c.expected[i].name.toStdString());
      EXPECT_EQ(actual[i].menu, c.expected[i].menu);
      EXPECT_EQ(actual[i].name, c.expected[i].name);
      EXPECT_EQ(actual[i].text, c.expected[i].text);
      EXPECT_EQ(actual[i].shortcut, c.expected[i].shortcut);
      EXPECT_EQ(actual[i].role, c.expected[i].role);
      EXPECT_EQ(actual[i].separator, c.expected[i].separator);
    }
    // This bar came from fresh and belongs to the test; the other three are shared instances.
    if (QString(c.label) == "MainMenuBar") delete bar;
  }
}

TEST_F(MenuBars, OnlyTheMainWindowsViewMenuIsHiddenAndItsItemsStartDisabled) {
  QMenuBar* main = mbwinSeeAna::instance();
  for (QAction* top : main->actions())
    EXPECT_EQ(top->isVisible(), top->objectName() != "ViewMenu") << top->objectName().toStdString();
  // The state the bar is built with. enableMenuItems changes it on the same shared bar, so this
  // check needs a bar on which these items have not yet been enabled.
  EXPECT_FALSE(MenuBarBuilder::findItem(main, "ViewNormalWindow")->isEnabled());
  EXPECT_FALSE(MenuBarBuilder::findItem(main, "ViewFullWindow")->isEnabled());
  EXPECT_TRUE(MenuBarBuilder::findItem(main, "SelectImages")->isEnabled());
  // The casts give the list a single element type. Actions without a name are passed over; the
  // named ones must be visible and enabled.
  for (QMenuBar* bar : {static_cast<QMenuBar*>(mbChooseAna::instance()),
                        static_cast<QMenuBar*>(mbInfoWin::instance()),
                        static_cast<QMenuBar*>(MainMenuBar::instance())})
    for (QAction* item : bar->findChildren<QAction*>())
      if (!item->objectName().isEmpty()) {
        EXPECT_TRUE(item->isVisible()) << item->objectName().toStdString();
        EXPECT_TRUE(item->isEnabled()) << item->objectName().toStdString();
      }
}

TEST_F(MenuBars, AccessorsReturnOneInstance) {
  EXPECT_EQ(mbwinSeeAna::instance(), mbwinSeeAna::instance());
  EXPECT_EQ(mbChooseAna::instance(), mbChooseAna::instance());
  EXPECT_EQ(mbInfoWin::instance(), mbInfoWin::instance());
  EXPECT_EQ(MainMenuBar::instance(), MainMenuBar::instance());
}

TEST_F(MenuBars, ABarGoneWithItsWindowIsBuiltAfreshOnTheNextUse) {
  auto* window = new QMainWindow;
  // setMenuBar makes the window the owner of the bar, so deleting the window destroys the shared
  // instance as well.
  window->setMenuBar(mbInfoWin::instance());
  delete window;
  QMenuBar* again = mbInfoWin::instance();
  ASSERT_NE(again, nullptr);
  // A lookup shows that the new bar is filled. Comparing its address with the old one would prove
  // nothing, since freed memory can be used again.
  EXPECT_NE(MenuBarBuilder::findItem(again, "mbInfoClose"), nullptr);
}

TEST_F(MenuBars, LangMenuFindsTheApplicationBarsLanguageMenu) {
  QAction* menu = LangMenu();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu, MenuBarBuilder::findItem(MainMenuBar::instance(), "LangMenu"));
  EXPECT_EQ(MenuBarBuilder::findItem(MainMenuBar::instance(), "NoSuchMenu"), nullptr);
}

TEST_F(MenuBars, QuitInEveryBarReachesTheOneApplicationHandlerThenQuits) {
  HandlerRecorder recorder;
  // False lets each quit go on, so the four bars give four handler calls and four quits.
  recorder.registerApp("FileQuit", false);
  for (QMenuBar* bar : {static_cast<QMenuBar*>(mbChooseAna::instance()),
                        static_cast<QMenuBar*>(mbInfoWin::instance()),
                        static_cast<QMenuBar*>(mbwinSeeAna::instance()),
                        static_cast<QMenuBar*>(MainMenuBar::instance())})
    MenuBarBuilder::findItem(bar, "FileQuit")->trigger();
  EXPECT_EQ(recorder.calls.size(), 4);
  EXPECT_EQ(quits, 4);
}

TEST_F(MenuBars, AHandledCommandDoesNotGoOnAndAWindowHandlerComesFirst) {
  HandlerRecorder recorder;
  recorder.registerApp("FileQuit", true);
  recorder.registerApp("mbInfoClose", false);
  QMainWindow window;
  window.setMenuBar(mbwinSeeAna::instance());
  MenuHandlers::registerWindowHandler(&window, "miAbout", [&recorder] {
    recorder.calls.append("window:miAbout");
    return true;
  });
  MenuBarBuilder::findItem(window.menuBar(), "FileQuit")->trigger();
  MenuBarBuilder::findItem(window.menuBar(), "miAbout")->trigger();
  // An item of another bar still reaches the application's table by its name.
  EXPECT_FALSE(MenuHandlers::dispatch("mbInfoClose", &window));
  // False comes back both from a handler that returns false and from a name without a handler; the
  // calls list tells the two apart, as of these two names it holds just mbInfoClose.
  EXPECT_FALSE(MenuHandlers::dispatch("NoHandlerAnywhere", &window));
  EXPECT_EQ(recorder.calls, QStringList({"app:FileQuit", "window:miAbout", "app:mbInfoClose"}));
  EXPECT_EQ(quits, 0);
  delete window.menuBar();  // the next use builds the bar afresh
}

TEST_F(MenuBars, EditItemsWithoutHandlersEditTheFocusedField) {
  QMainWindow window;
  auto* field = new QLineEdit("anatomy");
  window.setCentralWidget(field);
  window.show();
  QApplication::setActiveWindow(&window);
  field->setFocus();
  // The edit commands act on the widget with the focus, so the test stops here if the field did
  // not get it.
  ASSERT_EQ(QApplication::focusWidget(), field);
  // No handler is registered, yet the dispatches return true because the field took the edit. The
  // steps build on each other: the text is selected, cleared, then brought back whole by one undo.
  EXPECT_TRUE(MenuHandlers::dispatch("EditSelectAll", &window));
  EXPECT_EQ(field->selectedText(), "anatomy");
  EXPECT_TRUE(MenuHandlers::dispatch("EditClear", &window));
  EXPECT_EQ(field->text(), "");
  EXPECT_TRUE(MenuHandlers::dispatch("EditUndo", &window));
  EXPECT_EQ(field->text(), "anatomy");
}

TEST_F(MenuBars, MainWindowEnablingFollowsSplashFullWindowThumbnailsAndLanguage) {
  // full is on with neither splash nor deity, normal with deity but no splash, and quit, which
  // also stands for SelectImages, whenever thumbs is off. The current language's own item is the
  // disabled one: 0 English, 1 Spanish, 2 Japanese, 3 French, which is not the order of the menu.
  struct Case {
    bool splash, deity, thumbs;
    qint64 language;
    bool full, normal, quit;
    const char* disabledLanguage;
  };
  const Case cases[] = {
      {true, false, false, 0, false, false, true, "miEnglish"},
      {true, true, false, 1, false, false, true, "miSpanish"},
      {false, false, false, 2, true, false, true, "miJapanese"},
      {false, true, false, 3, false, true, true, "miFrench"},
      {false, false, true, 0, true, false, false, "miEnglish"},
      {false, true, true, 3, false, true, false, "miFrench"},
  };
  QMenuBar* bar = mbwinSeeAna::instance();
  // The cases run on one bar without a reset, so a call must also enable again what the one before
  // disabled: miSpanish, off in the second case, has to be on in the third.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.splash << c.deity << c.thumbs << c.language);
    mbwinSeeAna::enableMenuItems(bar, {c.splash, c.deity, c.thumbs, c.language});
    EXPECT_EQ(MenuBarBuilder::findItem(bar, "ViewFullWindow")->isEnabled(), c.full);
    EXPECT_EQ(MenuBarBuilder::findItem(bar, "ViewNormalWindow")->isEnabled(), c.normal);
    EXPECT_EQ(MenuBarBuilder::findItem(bar, "FileQuit")->isEnabled(), c.quit);
    EXPECT_EQ(MenuBarBuilder::findItem(bar, "SelectImages")->isEnabled(), c.quit);
    for (const char* item : {"miEnglish", "miSpanish", "miJapanese", "miFrench"})
      EXPECT_EQ(MenuBarBuilder::findItem(bar, item)->isEnabled(),
                QString(item) != c.disabledLanguage)
          << item;
  }
  EXPECT_TRUE(TestSupport::ui().messages.isEmpty());
}

TEST_F(MenuBars, AnUnknownLanguageIsReportedAndLeavesTheLanguageItems) {
  QMenuBar* bar = mbwinSeeAna::instance();
  // Language 1 turns miSpanish off first. After the unknown 7 it must still be off, which shows
  // that the report comes without a reset of the language items.
  mbwinSeeAna::enableMenuItems(bar, {false, false, false, 1});
  mbwinSeeAna::enableMenuItems(bar, {false, false, false, 7});
  EXPECT_EQ(TestSupport::ui().messages, QStringList{"Error in winSeeAna - mbwinSeaAna"});
  EXPECT_FALSE(MenuBarBuilder::findItem(bar, "miSpanish")->isEnabled());
  EXPECT_TRUE(MenuBarBuilder::findItem(bar, "miEnglish")->isEnabled());
}

TEST_F(MenuBars, TheHiddenViewMenusShortcutsActWhileTheirItemsAreEnabled) {
  HandlerRecorder recorder;
  recorder.registerApp("ViewNormalWindow", false);
  recorder.registerApp("ViewFullWindow", false);
  recorder.registerApp("SelectImages", false);
  QMainWindow window;
  window.setMenuBar(mbwinSeeAna::instance());
  window.setCentralWidget(new QLineEdit);
  window.show();
  // Shortcuts are matched against the active window, so the window must be shown and active before
  // a key is sent.
  QApplication::setActiveWindow(&window);
  QMenuBar* bar = window.menuBar();
  auto press = [&window](int key) {
    qt_sendShortcutOverrideEvent(window.centralWidget(), 0, key, Qt::ControlModifier, {}, false, 1);
  };

  mbwinSeeAna::enableMenuItems(bar, {true, false, false, 0});  // splash shown: both off
  press(Qt::Key_1);
  press(Qt::Key_2);
  EXPECT_TRUE(recorder.calls.isEmpty());

  // Without deity Ctrl+2 is live; with it Ctrl+1 is. The bar has to be switched between the two
  // presses, as the two items are not enabled together.
  mbwinSeeAna::enableMenuItems(bar, {false, false, false, 0});
  press(Qt::Key_2);
  mbwinSeeAna::enableMenuItems(bar, {false, true, false, 0});
  press(Qt::Key_1);
  press(Qt::Key_O);  // a shown menu's shortcut, for comparison
  EXPECT_EQ(recorder.calls,
            QStringList({"app:ViewFullWindow", "app:ViewNormalWindow", "app:SelectImages"}));
  delete window.menuBar();
}
