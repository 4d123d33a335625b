#pragma once

#include <QColor>
#include <QWidget>

// A drawn shape of the Inspector: a rectangle or an oval with a fill and a border, or a
// horizontal line. A press on it is offered to the window (mouseDown) when the shape is
// clickable; otherwise it goes on to the control beneath.
class ShapeControl : public QWidget {
  Q_OBJECT

 public:
  enum Kind { Rectangle, Oval, Line };

  ShapeControl(Kind kind, QWidget* parent);

  Kind kind() const { return kind_; }
  // The member's index within its control array (-1 for a single control).
  int index = -1;

  QColor fillColor() const { return fill_; }
  void setFillColor(const QColor& colour);
  QColor borderColor() const { return border_; }
  void setBorder(const QColor& colour, int thickness);
  int borderThickness() const { return thickness_; }

  // A line from (x1, y) to (x2, y) in the coordinates of the shape's parent.
  void setLine(int x1, int y, int x2);
  int x1() const { return x(); }
  int x2() const { return x() + width() - 1; }
  int y1() const { return y(); }

  void setClickable(bool clickable);

 Q_SIGNALS:
  void mouseDown(int x, int y);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  Kind kind_;
  QColor fill_ = Qt::white;
  QColor border_ = Qt::black;
  int thickness_ = 1;
  bool clickable_ = false;
};
