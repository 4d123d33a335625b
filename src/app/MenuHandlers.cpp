/*
 * Keeps the tables of menu handlers and runs the right one for a chosen item. dispatch() looks in
 * the window's own table, then in the application's, and falls back on the quit action or on
 * standard editing of the focused text control. The tables and the quit action are function-local
 * statics, created on first use, so handlers can be registered at any point of the start-up.
 */
#include "app/MenuHandlers.h"

#include <QApplication>
#include <QCoreApplication>
#include <QHash>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <QWidget>

#include "common/ErrorHandling.h"

namespace {
QHash<QString, MenuHandlers::Handler>& appHandlers() {
  static QHash<QString, MenuHandlers::Handler> h;
  return h;
}

QHash<const QObject*, QHash<QString, MenuHandlers::Handler>>& windowHandlers() {
  static QHash<const QObject*, QHash<QString, MenuHandlers::Handler>> h;
  return h;
}

std::function<void()>& quitAction() {
  static std::function<void()> a;
  return a;
}

bool isQuitItem(const QString& name) { return name == QLatin1String("FileQuit"); }

// The commands that change a control's text.
bool changesText(const QString& name) {
  return name == "EditUndo" || name == "EditCut" || name == "EditPaste" || name == "EditClear";
}

// The platform's standard editing on the focused text control. A read-only control refuses from
// the menu what it refuses from the keys: whatever changes its text.
bool standardEdit(const QString& name) {
  // With no focused widget the casts below give null and the answer is false.
  QWidget* focus = QApplication::focusWidget();
  if (auto* line = qobject_cast<QLineEdit*>(focus)) {
    if (line->isReadOnly() && changesText(name)) return false;
    if (name == "EditUndo")
      line->undo();
    else if (name == "EditCut")
      line->cut();
    else if (name == "EditCopy")
      line->copy();
    else if (name == "EditPaste")
      line->paste();
    else if (name == "EditClear")
      line->del();
    else if (name == "EditSelectAll")
      line->selectAll();
    else
      return false;
    return true;
  }
  // QTextEdit and QPlainTextEdit share no text-editing base class but have the same method names,
  // so one generic lambda serves both.
  auto edit = [&name](auto* text) {
    if (text->isReadOnly() && changesText(name))
      return false;
    else if (name == "EditUndo")
      text->undo();
    else if (name == "EditCut")
      text->cut();
    else if (name == "EditCopy")
      text->copy();
    else if (name == "EditPaste")
      text->paste();
    else if (name == "EditClear") {
      // textCursor() returns a copy, so the cursor is set back after the removal. Without a
      // selection nothing is deleted here, whereas QLineEdit::del() then deletes the character to
      // the right of the cursor.
      QTextCursor cursor = text->textCursor();
      cursor.removeSelectedText();
      text->setTextCursor(cursor);
    } else if (name == "EditSelectAll")
      text->selectAll();
    else
      return false;
    return true;
  };
  if (auto* text = qobject_cast<QTextEdit*>(focus)) return edit(text);
  if (auto* plain = qobject_cast<QPlainTextEdit*>(focus)) return edit(plain);
  return false;
}
}  // namespace

void MenuHandlers::registerAppHandler(const QString& itemName, Handler handler) {
  appHandlers().insert(itemName, std::move(handler));
}

void MenuHandlers::registerWindowHandler(QObject* window, const QString& itemName,
                                         Handler handler) {
  if (!window) return;
  auto& table = windowHandlers();
  // The first handler of a window also hooks its destruction. Without that, a later window at the
  // same address would inherit the old handlers.
  if (!table.contains(window))
    QObject::connect(window, &QObject::destroyed,
                     [](QObject* gone) { windowHandlers().remove(gone); });
  table[window].insert(itemName, std::move(handler));
}

void MenuHandlers::clear() {
  appHandlers().clear();
  windowHandlers().clear();
}

bool MenuHandlers::hasAppHandler(const QString& itemName) {
  return appHandlers().contains(itemName);
}

bool MenuHandlers::dispatch(const QString& itemName, QWidget* window) {
  bool handled = false;
  bool found = false;
  try {
    // The handler is copied out of its table, so it stays alive while it runs even if it closes
    // the window and its table is dropped.
    Handler handler;
    const auto& windows = windowHandlers();
    if (window && windows.contains(window) && windows[window].contains(itemName))
      handler = windows[window].value(itemName);
    else if (appHandlers().contains(itemName))
      handler = appHandlers().value(itemName);
    if (handler) {
      // Set before the call, so a handler that returns false or throws still counts as found and
      // standard editing does not run after it.
      found = true;
      handled = handler();
    }
  } catch (RuntimeException& e) {
    // The window commands have no catch block of their own; their failures end here.
    ErrorHandling::ReportCatch(e, Location::menu("App", itemName));
    handled = false;
  }
  if (handled) return true;
  // Reached when the quit handler is absent, returns false or throws a RuntimeException; to keep
  // the application running, the handler must return true.
  if (isQuitItem(itemName)) {
    if (quitAction())
      quitAction()();
    else
      QCoreApplication::quit();
    return false;
  }
  if (!found) return standardEdit(itemName);
  return false;
}

void MenuHandlers::setQuitAction(std::function<void()> action) { quitAction() = std::move(action); }
