#pragma once

#include <QMenuBar>
#include <QPointer>

struct MenuDefinition;

// The series chooser's menu bar: File (close, quit) and Edit.
class mbChooseAna : public QMenuBar {
  Q_OBJECT
 public:
  // The bar, built on first use; the chooser installs it and it goes with the chooser.
  static mbChooseAna* instance();
  static QList<MenuDefinition> layout();

 private:
  mbChooseAna();
};
