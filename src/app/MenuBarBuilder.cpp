/*
 * Turns a table of menu definitions into QMenu and QAction objects on a bar, and finds them again
 * by object name. Each action only carries its name to MenuHandlers::dispatch when triggered, so
 * the bar knows nothing of what a command does.
 */
#include "app/MenuBarBuilder.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "app/MenuHandlers.h"

QKeySequence MenuBarBuilder::shortcutFromText(const QString& text) {
  if (text.isEmpty()) return {};
  QString portable = text;
  // "Cmd+Z" loses its first four characters and becomes "Ctrl+Z"; text without that prefix is
  // parsed as it stands.
  if (portable.startsWith("Cmd+")) portable = "Ctrl+" + portable.mid(4);
  return QKeySequence::fromString(portable, QKeySequence::PortableText);
}

namespace {
QAction* makeItem(QMenuBar* bar, QMenu* menu, const MenuEntry& entry) {
  auto* action = new QAction(menu);
  action->setObjectName(entry.name);
  // The "-" caption and the shortcut of a separator's table row are ignored.
  if (entry.kind == MenuEntry::Separator) {
    action->setSeparator(true);
  } else {
    action->setText(entry.text);
    action->setShortcut(MenuBarBuilder::shortcutFromText(entry.shortcut));
  }
  switch (entry.kind) {
    case MenuEntry::Quit:
      action->setMenuRole(QAction::QuitRole);
      break;
    case MenuEntry::ApplicationMenu:
      action->setMenuRole(QAction::AboutRole);
      break;
    default:
      // Without NoRole, Qt may guess a role from the caption on macOS and move the item to the
      // application menu.
      action->setMenuRole(QAction::NoRole);
      break;
  }
  // An item that is not auto-enabled waits for its window's enabling step.
  action->setEnabled(entry.autoEnabled);
  action->setVisible(true);
  const QString name = entry.name;
  // With the bar as context, the connection ends when the bar is destroyed. The window is asked
  // for at the moment of choosing, so a bar moved to another window after building still reports
  // the right one.
  QObject::connect(action, &QAction::triggered, bar,
                   [bar, name] { MenuHandlers::dispatch(name, bar->window()); });
  menu->addAction(action);
  return action;
}
}  // namespace

void MenuBarBuilder::build(QMenuBar* bar, const QList<MenuDefinition>& menus) {
  for (const MenuDefinition& definition : menus) {
    auto* menu = new QMenu(definition.text, bar);
    menu->setObjectName(definition.name);
    // The title action needs the name as well, because findItem searches QAction objects only;
    // this is how "LangMenu" is found.
    menu->menuAction()->setObjectName(definition.name);
    menu->menuAction()->setVisible(definition.visible);
    bar->addMenu(menu);
    for (const MenuEntry& entry : definition.entries) {
      // Items reach their menu by its name, as the menus are unique within a bar.
      QMenu* target = findMenu(bar, definition.name);
      makeItem(bar, target, entry);
    }
  }
}

QAction* MenuBarBuilder::findItem(const QWidget* bar, const QString& name) {
  if (!bar) return nullptr;
  return bar->findChild<QAction*>(name);
}

QMenu* MenuBarBuilder::findMenu(const QWidget* bar, const QString& name) {
  if (!bar) return nullptr;
  return bar->findChild<QMenu*>(name);
}
