#pragma once

#include <QMenuBar>
#include <QPointer>

struct MenuDefinition;

// The information window's menu bar: File (close, quit) and Edit.
class mbInfoWin : public QMenuBar {
  Q_OBJECT
 public:
  // The bar, built on first use; the information window installs it and it goes with it.
  static mbInfoWin* instance();
  static QList<MenuDefinition> layout();

 private:
  mbInfoWin();
};
