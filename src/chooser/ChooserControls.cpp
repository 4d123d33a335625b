/*
 * Three small widgets: a canvas that paints its image and signals left-button presses and
 * releases, a line made of nothing but filled background, and a label that signals a left press.
 */
#include "chooser/ChooserControls.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

BackdropCanvas::BackdropCanvas(QWidget* parent) : QWidget(parent) { setFocusPolicy(Qt::NoFocus); }

void BackdropCanvas::setBackdrop(const QImage& picture) {
  backdrop_ = picture;
  update();
}

void BackdropCanvas::paintEvent(QPaintEvent*) {
  if (backdrop_.isNull()) return;
  QPainter p(this);
  p.drawImage(QPoint(0, 0), backdrop_);
}

void BackdropCanvas::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) Q_EMIT mouseDown(event->position().toPoint());
}

void BackdropCanvas::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) Q_EMIT mouseUp(event->position().toPoint());
}

LineControl::LineControl(QColor colour, QWidget* parent) : QWidget(parent) {
  // The palette's Window colour fills the whole widget, so the line needs no paint handler.
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, colour);
  setPalette(pal);
  // Clicks go to the widget beneath, as if the line were not there.
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

// Either end may come first: (10, 5) and (4, 5) give x 4 and width 7, since both end pixels count.
void LineControl::setEnds(QPoint from, QPoint to) {
  from_ = from;
  to_ = to;
  // Only level lines are drawn here: one row from the left end to the right end.
  setGeometry(std::min(from.x(), to.x()), from.y(), std::abs(to.x() - from.x()) + 1, 1);
}

LinkLabel::LinkLabel(QWidget* parent) : QLabel(parent) {}

void LinkLabel::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) Q_EMIT mouseDown();
}

void LinkLabel::enterEvent(QEnterEvent* event) {
  setCursor(Qt::PointingHandCursor);
  QLabel::enterEvent(event);
}
