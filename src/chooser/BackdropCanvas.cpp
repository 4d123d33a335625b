/*
 * Keeps one image, as given or resampled to the widget's device pixels, and paints it from the
 * top-left corner; left-button presses and releases become signals carrying the position.
 */
#include "chooser/BackdropCanvas.h"

#include <QMouseEvent>
#include <QPainter>

#include "platform/ScreenPixels.h"

BackdropCanvas::BackdropCanvas(QWidget* parent) : QWidget(parent) { setFocusPolicy(Qt::NoFocus); }

void BackdropCanvas::setBackdrop(const QImage& picture) {
  backdrop_ = picture;
  update();
}

void BackdropCanvas::setBackdropFitted(const QImage& picture) {
  const double ratio = devicePixelRatioF();
  const QSize pixels = ScreenPixels::deviceSize(size(), ratio);
  // A null picture has nothing to scale, and one that already matches in pixels and ratio skips
  // the resampling.
  if (picture.isNull() || (picture.size() == pixels && picture.devicePixelRatio() == ratio)) {
    setBackdrop(picture);
    return;
  }
  QImage fitted = picture.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  // With the ratio set, 200 pixels at ratio 2 cover 100 units of the widget.
  fitted.setDevicePixelRatio(ratio);
  setBackdrop(fitted);
}

void BackdropCanvas::paintEvent(QPaintEvent*) {
  if (backdrop_.isNull()) return;
  QPainter p(this);
  p.drawImage(QPoint(0, 0), backdrop_);
}

void BackdropCanvas::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton)
    Q_EMIT mouseDown(ScreenPixels::pixelUnder(event->position()));
}

void BackdropCanvas::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton)
    Q_EMIT mouseUp(ScreenPixels::pixelUnder(event->position()));
}
