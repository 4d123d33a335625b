#pragma once

#include <QColor>
#include <QWidget>

// A straight line control: one pixel thick, placed by its two end points in the window.
class LineControl : public QWidget {
  Q_OBJECT
 public:
  LineControl(QColor colour, QWidget* parent = nullptr);
  void setEnds(QPoint from, QPoint to);
  QPoint from() const { return from_; }
  QPoint to() const { return to_; }

 private:
  QPoint from_, to_;
};
