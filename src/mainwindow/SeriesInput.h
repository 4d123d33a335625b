#pragma once

#include <QObject>
#include <QWidget>
#include <functional>

// The main window's own keys, wheel and clicks as its series handlers take them: a key with
// whether Command (Ctrl) is held in it, a wheel movement in whole steps (1 forward, -1 back),
// and a press in the content area's pixels. Keys and clicks that a control takes never get here.
class SeriesInput : public QObject {
  Q_OBJECT

 public:
  SeriesInput(QWidget* window, QWidget* content);

  std::function<void(int key, bool command)> onKey;
  std::function<bool(int x, int y, int deltaY)> onWheelStep;
  std::function<void(int x, int y)> onPress;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* window_;
  QWidget* content_;
  // Wheel movement not yet worth a step (eighths of a degree).
  int wheelRest_ = 0;
};
