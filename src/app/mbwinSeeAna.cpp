/*
 * Defines the main window's menus, keeps the shortcuts of the hidden View menu working, and
 * switches items on and off by the program's state. The constructor builds the items from
 * layout(), and the later steps find them again by name, so a name changed in the table must
 * change in those steps too.
 */
#include "app/mbwinSeeAna.h"

#include <QAction>
#include <QEvent>
#include <QPointer>

#include "app/MenuBarBuilder.h"
#include "platform/UiServices.h"

QList<MenuDefinition> mbwinSeeAna::layout() {
  using E = MenuEntry;
  return {
      {"FileMenu",
       "&File",
       true,
       {{"SelectImages", E::Plain, QStringLiteral("Open Image Series…"), "Cmd+O", true},
        {"FileQuit", E::Quit, "Quit", "Cmd+Q", true}}},
      {"EditMenu",
       "&Edit",
       true,
       {{"EditUndo", E::Plain, "&Undo", "Cmd+Z", true},
        {"EditCut", E::Plain, "Cu&t", "Cmd+X", true},
        {"EditCopy", E::Plain, "&Copy", "Cmd+C", true},
        {"EditPaste", E::Plain, "&Paste", "Cmd+V", true},
        {"EditClear", E::Plain, "Clear", "", true}}},
      {"ViewMenu",
       "View",
       false,
       {{"ViewNormalWindow", E::Plain, "Normal Window", "Cmd+1", false},
        {"ViewFullWindow", E::Plain, "Full Window", "Cmd+2", false}}},
      {"LangMenu",
       "English",
       true,
       {{"miEnglish", E::Plain, "English", "", true},
        {"miSpanish", E::Plain, QStringLiteral("Español"), "", true},
        {"miFrench", E::Plain, QStringLiteral("Français"), "", true},
        {"miJapanese", E::Plain, QStringLiteral("日本語"), "", true}}},
      {"HelpMenu",
       "Help",
       true,
       {{"miAbout", E::ApplicationMenu, "About DivEvazud", "", true},
        {"miRidSupport", E::Plain, QStringLiteral("Remove Support Files…"), "", true}}},
  };
}

mbwinSeeAna::mbwinSeeAna() : QMenuBar(nullptr) {
  setObjectName("mbwinSeeAna");
  MenuBarBuilder::build(this, layout());
}

mbwinSeeAna* mbwinSeeAna::instance() {
  static QPointer<mbwinSeeAna> slot;
  if (slot.isNull()) slot = new mbwinSeeAna;
  return slot;
}

bool mbwinSeeAna::event(QEvent* e) {
  const bool result = QMenuBar::event(e);
  // The bar is created without a parent, so there is no window to share with until one adopts it;
  // this event reports that. The base class handles it first.
  if (e->type() == QEvent::ParentChange) shareHiddenShortcuts();
  return result;
}

void mbwinSeeAna::shareHiddenShortcuts() {
  QWidget* holder = parentWidget() ? parentWidget()->window() : nullptr;
  // A bar that has just lost its parent has no window to give the actions to. Repeated parent
  // changes do no harm, as QWidget::addAction moves an action it already holds rather than
  // doubling it.
  if (!holder) return;
  // A hidden menu's items do not answer their shortcuts; the window's own copies do, and they
  // follow the items' enabled state as the same actions.
  for (const char* name : {"ViewNormalWindow", "ViewFullWindow"})
    if (QAction* item = MenuBarBuilder::findItem(this, name)) holder->addAction(item);
}

void mbwinSeeAna::enableMenuItems(QMenuBar* bar, const EnableState& state) {
  auto set = [bar](const char* name, bool enabled) {
    // A name the bar does not hold is passed over, so a bar lacking some of these items can be
    // given too.
    if (QAction* item = MenuBarBuilder::findItem(bar, name)) item->setEnabled(enabled);
  };
  set("ViewFullWindow", !state.splashVisible && !state.winDeityOpen);
  set("FileQuit", !state.thumbRunning);
  set("SelectImages", !state.thumbRunning);
  set("ViewNormalWindow", !state.splashVisible && state.winDeityOpen);
  // Language items in index order: the current language's item is the one disabled.
  static const char* const kLanguageItems[] = {"miEnglish", "miSpanish", "miJapanese", "miFrench"};
  // Checked before kLanguageItems is used, but after the four items above are set, so those follow
  // the state even when the index is bad.
  if (state.languageChosen < 0 || state.languageChosen > 3) {
    UiServices::instance().messageBox("Error in winSeeAna - mbwinSeaAna");
    return;
  }
  // The index follows kLanguageItems, not the order in the menu, where French comes before
  // Japanese: 2 disables miJapanese and enables the other three.
  for (qint64 i = 0; i < 4; ++i) set(kLanguageItems[i], i != state.languageChosen);
}
