#pragma once

#include <QWidget>

// A plain main window that shows the splash picture until the real main window exists.
// Closing it runs the application's quit path.
class StandInMainWindow : public QWidget {
  Q_OBJECT
 public:
  // Makes and shows the window.
  static StandInMainWindow* open();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  StandInMainWindow();
};
