#pragma once

#include <QString>
#include <functional>

class QObject;
class QWidget;

// Menu commands are answered by item name: a window's own handlers first, then the
// application's. A handler returns true when it handled the command; false lets the item's
// own action go on, which only the quit item has (it ends the application).
namespace MenuHandlers {
using Handler = std::function<bool()>;

// The application's handlers, answering their item in every bar.
void registerAppHandler(const QString& itemName, Handler handler);
// A window's own handlers, answering items of the bar in that window; dropped with the window.
void registerWindowHandler(QObject* window, const QString& itemName, Handler handler);
// Forgets every handler (tests).
void clear();

bool hasAppHandler(const QString& itemName);

// Runs the command of the item chosen in the given window. Returns true when a handler handled
// it. The quit item's own action runs when its handler did not handle it; the standard Edit
// items without a handler act on the focused text control.
bool dispatch(const QString& itemName, QWidget* window);

// The quit item's own action: ends the application (tests replace it; empty restores it).
void setQuitAction(std::function<void()> action);
}  // namespace MenuHandlers
