/*
 * Draws one shared picture unscaled on a widget and turns each press into a mouseDown signal
 * carrying whole pixel coordinates.
 */
#include "inspector/PictureCanvas.h"

#include <QMouseEvent>
#include <QPainter>

#include "common/ErrorHandling.h"
#include "platform/ScreenPixels.h"

PictureCanvas::PictureCanvas(QWidget* parent) : QWidget(parent) { setFocusPolicy(Qt::NoFocus); }

// The canvas shares ownership, so the image stays alive between paints. update() only schedules
// the repaint; a null picture leaves the canvas without a backdrop.
void PictureCanvas::setBackdrop(std::shared_ptr<QImage> picture) {
  backdrop_ = std::move(picture);
  update();
}

void PictureCanvas::paintEvent(QPaintEvent*) {
  try {
    if (!backdrop_ || backdrop_->isNull()) return;
    QPainter p(this);
    p.drawImage(0, 0, *backdrop_);
  } catch (RuntimeException& e) {
    ErrorHandling::ReportCatch(e, Location::cls("PictureCanvas", "Paint"));
  }
}

void PictureCanvas::mousePressEvent(QMouseEvent* event) {
  try {
    const QPoint at = ScreenPixels::pixelUnder(event->position());
    Q_EMIT mouseDown(at.x(), at.y());
  } catch (RuntimeException& e) {
    ErrorHandling::ReportCatch(e, Location::cls("PictureCanvas", "MouseDown"));
  }
}
