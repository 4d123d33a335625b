#pragma once

#include <QWidget>
#include <functional>

// A plain canvas whose paint and mouse-down go to its window's handlers. Without a paint
// handler it draws nothing, so it is an invisible click area.
class EventCanvas : public QWidget {
  Q_OBJECT
 public:
  explicit EventCanvas(QWidget* parent = nullptr);

  std::function<void(QPainter&)> onPaint;
  // x, y in the canvas; the result says whether the press is kept (ignored here).
  std::function<bool(int x, int y)> onMouseDown;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
};
