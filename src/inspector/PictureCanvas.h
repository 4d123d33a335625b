#pragma once

#include <QImage>
#include <QWidget>
#include <memory>

// A canvas that shows a backdrop picture at its own size and offers each press to its window.
class PictureCanvas : public QWidget {
  Q_OBJECT

 public:
  explicit PictureCanvas(QWidget* parent);

  // The picture drawn from the canvas's top-left corner; nothing is drawn while it is null.
  void setBackdrop(std::shared_ptr<QImage> picture);
  const std::shared_ptr<QImage>& backdrop() const { return backdrop_; }

 Q_SIGNALS:
  void mouseDown(int x, int y);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  std::shared_ptr<QImage> backdrop_;
};
