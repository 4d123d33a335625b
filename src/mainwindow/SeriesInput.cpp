#include "mainwindow/SeriesInput.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include "platform/ScreenPixels.h"

SeriesInput::SeriesInput(QWidget* window, QWidget* content)
    : QObject(window), window_(window), content_(content) {
  window->installEventFilter(this);
}

bool SeriesInput::eventFilter(QObject* watched, QEvent* event) {
  // Events a child leaves unhandled reach the window itself; only those count.
  if (watched != window_) return false;
  switch (event->type()) {
    case QEvent::KeyPress: {
      auto* key = static_cast<QKeyEvent*>(event);
      if (onKey) onKey(key->key(), key->modifiers().testFlag(Qt::ControlModifier));
      return false;
    }
    case QEvent::Wheel: {
      auto* wheel = static_cast<QWheelEvent*>(event);
      // Turning the wheel towards the user (a negative angle) moves forward through the series;
      // a high-resolution wheel steps once per notch's worth of movement.
      wheelRest_ -= wheel->angleDelta().y();
      const QPoint at = content_->mapFrom(window_, ScreenPixels::pixelUnder(wheel->position()));
      bool handled = false;
      while (wheelRest_ >= 120 || wheelRest_ <= -120) {
        const int step = wheelRest_ > 0 ? 1 : -1;
        wheelRest_ -= step * 120;
        if (onWheelStep) handled = onWheelStep(at.x(), at.y(), step) || handled;
      }
      return handled;
    }
    case QEvent::MouseButtonPress: {
      auto* press = static_cast<QMouseEvent*>(event);
      const QPoint at = content_->mapFrom(window_, ScreenPixels::pixelUnder(press->position()));
      if (onPress) onPress(at.x(), at.y());
      return false;
    }
    default:
      return false;
  }
}
