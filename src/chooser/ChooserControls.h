#pragma once

#include <QImage>
#include <QLabel>
#include <QWidget>

// A canvas that shows a backdrop picture at its top-left corner and reports presses and
// releases in its own coordinates.
class BackdropCanvas : public QWidget {
  Q_OBJECT
 public:
  explicit BackdropCanvas(QWidget* parent = nullptr);
  void setBackdrop(const QImage& picture);
  const QImage& backdrop() const { return backdrop_; }

 Q_SIGNALS:
  void mouseDown(QPoint at);
  void mouseUp(QPoint at);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QImage backdrop_;
};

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

// A label that reports a press and shows the pointing hand while the mouse is over it.
class LinkLabel : public QLabel {
  Q_OBJECT
 public:
  explicit LinkLabel(QWidget* parent = nullptr);

 Q_SIGNALS:
  void mouseDown();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
};
