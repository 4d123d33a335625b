/*
 * Hands painting and mouse presses to callbacks that the owner may set or leave empty.
 */
#include "mainwindow/EventCanvas.h"

#include <QMouseEvent>
#include <QPainter>

#include "platform/ScreenPixels.h"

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
  if (onMouseDown) {
    const QPoint at = ScreenPixels::pixelUnder(event->position());
    onMouseDown(at.x(), at.y());
  }
  // Accepted whatever the handler returned, so the press does not travel on to the parent widget.
  event->accept();
}
