#pragma once

#include <QMenuBar>
#include <QPointer>

class QAction;

// The application's own menu bar, in force for every window without a bar of its own. This
// platform has no application-wide bar, so it is built once and held, never shown; its
// language menu still records the remembered language.
class MainMenuBar : public QMenuBar {
  Q_OBJECT
 public:
  // The single instance, built on first use.
  static MainMenuBar* instance();
  static bool exists();

  static QList<struct MenuDefinition> layout();

 private:
  MainMenuBar();
  static QPointer<MainMenuBar>& slot();
};

// The language menu of the application's bar (its title item), nullptr when the bar has no
// entry of that name. Raises NilObjectException when there is no application object.
QAction* LangMenu();
