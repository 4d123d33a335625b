#include "mainwindow/EventCanvas.h"

#include <QMouseEvent>
#include <QPainter>

EventCanvas::EventCanvas(QWidget* parent) : QWidget(parent) {
  setFocusPolicy(Qt::NoFocus);
  setAttribute(Qt::WA_TranslucentBackground);
}

void EventCanvas::paintEvent(QPaintEvent*) {
  if (!onPaint) return;
  QPainter p(this);
  onPaint(p);
}

void EventCanvas::mousePressEvent(QMouseEvent* event) {
  if (onMouseDown)
    onMouseDown(static_cast<int>(event->position().x()), static_cast<int>(event->position().y()));
  event->accept();
}
