/*
 * Paints a rectangle, oval or line from a stored fill, border and thickness; the setters of these
 * store the value and schedule a repaint. Mouse presses pass the shape by until
 * setClickable(true), after which they leave as mouseDown signals in pixel coordinates.
 */
#include "inspector/ShapeControl.h"

#include <QMouseEvent>
#include <QPainter>

#include "common/ErrorHandling.h"
#include "platform/ScreenPixels.h"

ShapeControl::ShapeControl(Kind kind, QWidget* parent) : QWidget(parent), kind_(kind) {
  setAttribute(Qt::WA_TransparentForMouseEvents, true);
  if (kind_ == Line) fill_ = border_ = QColor(0xFF0000);
}

void ShapeControl::setFillColor(const QColor& colour) {
  fill_ = colour;
  update();
}

void ShapeControl::setBorder(const QColor& colour, int thickness) {
  border_ = colour;
  thickness_ = thickness;
  update();
}

// Both ends belong to the line, hence the + 1: 818 to 1055 gives a width of 238.
void ShapeControl::setLine(int x1, int y, int x2) { setGeometry(x1, y, x2 - x1 + 1, 1); }

void ShapeControl::setClickable(bool clickable) {
  clickable_ = clickable;
  // The attribute and clickable_ must change together, as mousePressEvent tests the flag itself.
  setAttribute(Qt::WA_TransparentForMouseEvents, !clickable);
}

void ShapeControl::paintEvent(QPaintEvent*) {
  try {
    QPainter p(this);
    if (kind_ == Line) {
      p.fillRect(rect(), border_);
      return;
    }
    if (kind_ == Rectangle) {
      p.fillRect(rect(), fill_);
      if (thickness_ > 0) {
        p.setPen(QPen(border_, thickness_, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        // Half the thickness insets the outline so the pen stays inside the widget: thickness 2 on
        // width 20 runs from 1 to 19 and paints 0 to 20.
        const double half = thickness_ / 2.0;
        p.drawRect(QRectF(half, half, width() - thickness_, height() - thickness_));
      }
      return;
    }
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(fill_);
    p.setPen(thickness_ > 0 ? QPen(border_, thickness_) : Qt::NoPen);
    const double half = thickness_ / 2.0;
    p.drawEllipse(QRectF(half, half, width() - thickness_, height() - thickness_));
  } catch (RuntimeException& e) {
    ErrorHandling::ReportCatch(e, Location::cls("ShapeControl", "Paint"));
  }
}

void ShapeControl::mousePressEvent(QMouseEvent* event) {
  try {
    if (!clickable_) {
      event->ignore();
      return;
    }
    const QPoint at = ScreenPixels::pixelUnder(event->position());
    Q_EMIT mouseDown(at.x(), at.y());
  } catch (RuntimeException& e) {
    ErrorHandling::ReportCatch(e, Location::cls("ShapeControl", "MouseDown"));
  }
}
