#include "chooser/LinkLabel.h"

#include <QMouseEvent>

LinkLabel::LinkLabel(QWidget* parent) : QLabel(parent) {}

void LinkLabel::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) Q_EMIT mouseDown();
}

void LinkLabel::enterEvent(QEnterEvent* event) {
  setCursor(Qt::PointingHandCursor);
  QLabel::enterEvent(event);
}
