/*
 * Turns a table of menu definitions into a menu bar: the constructor passes what layout() returns
 * to MenuBarBuilder, and instance() hands out the one bar. mbInfoWin::layout() starts from the
 * same table and replaces the entries of its first menu, so the File menu has to stay first here.
 */
#include "app/mbChooseAna.h"

#include "app/MenuBarBuilder.h"

namespace {
// The Edit menu shared by the chooser's and the information window's bars.
MenuDefinition editMenu() {
  using E = MenuEntry;
  return {"EditMenu",
          "&Edit",
          true,
          {{"EditUndo", E::Plain, "&Undo", "Cmd+Z", true},
           {"UntitledMenu1", E::Separator, "-", "", true},
           {"EditCut", E::Plain, "Cu&t", "Cmd+X", true},
           {"EditCopy", E::Plain, "&Copy", "Cmd+C", true},
           {"EditPaste", E::Plain, "&Paste", "Cmd+V", true},
           {"EditClear", E::Plain, "&Delete", "", true},
           {"UntitledMenu0", E::Separator, "-", "", true},
           {"EditSelectAll", E::Plain, "Select &All", "Cmd+A", true}}};
}
}  // namespace

QList<MenuDefinition> mbChooseAna::layout() {
  using E = MenuEntry;
  return {{"FileMenu",
           "&File",
           true,
           {{"mbChooseAnaClose", E::Plain, "Close WIndow", "Cmd+W", true},
            {"FileQuit", E::Quit, "&Quit", "", true}}},
          editMenu()};
}

mbChooseAna::mbChooseAna() : QMenuBar(nullptr) {
  setObjectName("mbChooseAna");
  MenuBarBuilder::build(this, layout());
}

mbChooseAna* mbChooseAna::instance() {
  static QPointer<mbChooseAna> slot;
  // The QPointer goes null when the bar is destroyed, so the next call builds a new bar instead of
  // returning a dangling pointer.
  if (slot.isNull()) slot = new mbChooseAna;
  return slot;
}
