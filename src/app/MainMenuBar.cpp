/*
 * Describes the application's menus as a table, has MenuBarBuilder turn that table into a single
 * bar on first use, and gives access to the language menu. The bar is held through a guarded
 * pointer that instance(), exists() and LangMenu() all go through.
 */
#include "app/MainMenuBar.h"

#include <QAction>

#include "app/App.h"
#include "app/MenuBarBuilder.h"
#include "common/RuntimeException.h"

QList<MenuDefinition> MainMenuBar::layout() {
  using E = MenuEntry;
  // The names are the keys that lookups and handlers use, so renaming one breaks its users:
  // "FileQuit" is compared literally in MenuHandlers, as are the Edit names. Captions can change
  // freely.
  return {
      {"FileMenu", "&File", true, {{"FileQuit", E::Quit, "&Quit", "", true}}},
      {"EditMenu",
       "&Edit",
       true,
       {{"EditUndo", E::Plain, "&Undo", "Cmd+Z", true},
        {"EditSeparator1", E::Separator, "-", "", true},
        {"EditCut", E::Plain, "Cu&t", "Cmd+X", true},
        {"EditCopy", E::Plain, "&Copy", "Cmd+C", true},
        {"EditPaste", E::Plain, "&Paste", "Cmd+V", true},
        {"EditClear", E::Plain, "&Delete", "", true},
        {"EditSeparator2", E::Separator, "-", "", true},
        {"EditSelectAll", E::Plain, "Select &All", "Cmd+A", true}}},
      {"ViewMenu", "View", true, {}},
      {"LangMenu",
       "English",
       true,
       {{"LangEnglish", E::Plain, "English", "", true},
        {"LangSpanish", E::Plain, QStringLiteral("Español"), "", true},
        {"LangFrench", E::Plain, QStringLiteral("Français"), "", true},
        {"LangJapanese", E::Plain, QStringLiteral("日本語"), "", true}}},
      {"HelpMenu", "&Help", true, {{"HelpAbout", E::ApplicationMenu, "&About", "", true}}},
  };
}

MainMenuBar::MainMenuBar() : QMenuBar(nullptr) {
  setObjectName("MainMenuBar");
  MenuBarBuilder::build(this, layout());
}

// A QPointer turns null when its bar is deleted, so exists() then answers false and the next
// instance() builds a fresh bar.
QPointer<MainMenuBar>& MainMenuBar::slot() {
  static QPointer<MainMenuBar> instance;
  return instance;
}

MainMenuBar* MainMenuBar::instance() {
  if (slot().isNull()) slot() = new MainMenuBar;  // lives for the run, never shown
  return slot();
}

bool MainMenuBar::exists() { return !slot().isNull(); }

// Looking the menu up builds the bar when it does not exist yet.
QAction* LangMenu() {
  if (!App::instance()) throw NilObjectException("There is no application object.");
  return MenuBarBuilder::findItem(MainMenuBar::instance(), "LangMenu");
}
