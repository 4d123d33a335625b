#pragma once

#include <QKeySequence>
#include <QList>
#include <QString>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

// One entry of a menu as a bar's table gives it.
struct MenuEntry {
  enum Kind { Plain, Separator, Quit, ApplicationMenu };
  QString name;  // the key handlers and lookups use; unique within a bar
  Kind kind = Plain;
  QString text;      // caption; "&" marks the access letter
  QString shortcut;  // "Cmd+W" style, empty for none
  bool autoEnabled = true;
};

// One top-level menu and its entries, in order.
struct MenuDefinition {
  QString name;
  QString text;
  bool visible = true;
  QList<MenuEntry> entries;
};

// Builds the menu bars from their tables and finds their items by name. Every item's
// QAction carries the item's name as objectName, and so does each menu's title action, so a
// bar's entries can be found by name at any depth.
namespace MenuBarBuilder {
// "Cmd+W" with Cmd as the platform's primary modifier (Ctrl here); empty gives no shortcut.
QKeySequence shortcutFromText(const QString& text);

// Appends the menus to the bar, each item wired to the menu handlers by its name.
void build(QMenuBar* bar, const QList<MenuDefinition>& menus);

// The entry of that name in the bar at any depth (a menu answers with its title action),
// nullptr when there is none.
QAction* findItem(const QWidget* bar, const QString& name);
// The menu of that name, nullptr when there is none.
QMenu* findMenu(const QWidget* bar, const QString& name);
}  // namespace MenuBarBuilder
