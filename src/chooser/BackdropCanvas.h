#pragma once

#include <QImage>
#include <QWidget>

// A canvas that shows a backdrop picture at its top-left corner and reports presses and
// releases in its own coordinates.
class BackdropCanvas : public QWidget {
  Q_OBJECT
 public:
  explicit BackdropCanvas(QWidget* parent = nullptr);
  void setBackdrop(const QImage& picture);
  // Shows a picture scaled smoothly to the canvas's size, in the pixels of its screen.
  void setBackdropFitted(const QImage& picture);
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
