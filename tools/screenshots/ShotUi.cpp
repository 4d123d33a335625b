/*
 * Stands in for the person at the screen: questions get a fixed answer and a line in unexpected,
 * while a modal window is handed to the waiting callbacks and closed before showWindow returns.
 */
#include "ShotUi.h"

#include <QWidget>

#include "Settle.h"

void ShotUi::messageBox(const QString& text) { unexpected << "message box: " + text; }

void ShotUi::showReport(const QString& reportText) { unexpected << "error report: " + reportText; }

bool ShotUi::okCancel(const QString& text, QWidget*) {
  unexpected << "question: " + text;
  return false;
}

QColor ShotUi::pickColor(const QString& prompt, const QColor& start) {
  unexpected << "colour picker: " + prompt;
  return start;
}

void ShotUi::showWindow(QWidget* window, bool modal) {
  if (!window) return;
  if (!modal) return QtUiServices::showWindow(window, false);
  // Shown as the user would see it, pictured, then closed as its Done button would.
  window->show();
  window->raise();
  Settle::events();
  // Both callbacks are taken out and cleared before either runs, so each serves one window and a
  // modal window opened meanwhile cannot trigger them again.
  const std::function<void(QWidget*)> prepare = std::move(prepareModal);
  const std::function<void(QWidget*)> take = std::move(onModal);
  prepareModal = nullptr;
  onModal = nullptr;
  if (prepare) {
    prepare(window);
    Settle::events();
  }
  if (take)
    take(window);
  else
    unexpected << "modal window nobody asked for: " + window->objectName();
  window->close();
  Settle::events();
}
