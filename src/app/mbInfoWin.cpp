/*
 * Builds a second menu bar from mbChooseAna's table, with its own File entries and the other menus
 * unchanged.
 */
#include "app/mbInfoWin.h"

#include "app/MenuBarBuilder.h"
#include "app/mbChooseAna.h"

QList<MenuDefinition> mbInfoWin::layout() {
  using E = MenuEntry;
  // The chooser's bar with the information window's own File items.
  QList<MenuDefinition> menus = mbChooseAna::layout();
  // Index 0 is the File menu only because mbChooseAna::layout() lists it first; only the entries
  // change, while its name and title stay.
  menus[0].entries = {{"mbInfoClose", E::Plain, "Close Window", "Cmd+W", true},
                      {"FileQuit", E::Quit, "&Quit", "Cmd+Q", true}};
  return menus;
}

mbInfoWin::mbInfoWin() : QMenuBar(nullptr) {
  setObjectName("mbInfoWin");
  MenuBarBuilder::build(this, layout());
}

mbInfoWin* mbInfoWin::instance() {
  static QPointer<mbInfoWin> slot;
  if (slot.isNull()) slot = new mbInfoWin;
  return slot;
}
