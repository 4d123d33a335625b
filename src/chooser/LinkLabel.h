#pragma once

#include <QLabel>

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
