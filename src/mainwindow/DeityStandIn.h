#pragma once

#include <QWidget>
#include <functional>

class QLabel;

// The floating palette of the full-window view as far as the main window needs it: 700 x 48,
// no title, a close box, and the two labels that take over the chosen object's names.
class DeityStandIn : public QWidget {
  Q_OBJECT
 public:
  DeityStandIn(std::function<void()> opened, std::function<void()> closed);

  QLabel* stDeityChosenDotAnaEng = nullptr;
  QLabel* stDeityChosenDotAnaLat = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  std::function<void()> opened_;
  std::function<void()> closed_;
  bool open_ = false;
};
