#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>
#include <QRect>
#include <QWidget>

// Every test of this program runs on a screen of two pixels per layout pixel (see
// DenseScreen.cpp). These tell what such a screen shows of a widget.
namespace DenseScreen {

// The screen's pixels per layout pixel.
inline constexpr int kRatio = 2;

// The widget as the screen shows it, in the screen's pixels.
inline QImage shown(QWidget& w) {
  const QPixmap shot = w.grab();
  EXPECT_EQ(shot.devicePixelRatio(), kRatio);
  return shot.toImage().convertToFormat(QImage::Format_RGB32);
}

// How many layout pixels of the area show more than one colour across their 2 x 2 screen
// pixels. Drawn at layout size and enlarged, every one of them shows one colour only.
inline int pixelsWithDetail(const QImage& screen, QRect area) {
  int detailed = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) {
      const int sx = x * kRatio;
      const int sy = y * kRatio;
      if (sx + 1 >= screen.width() || sy + 1 >= screen.height()) continue;
      const QRgb c = screen.pixel(sx, sy);
      if (screen.pixel(sx + 1, sy) != c || screen.pixel(sx, sy + 1) != c ||
          screen.pixel(sx + 1, sy + 1) != c)
        ++detailed;
    }
  return detailed;
}

// The left button pressed and let go at a position of the widget, which on this screen may lie
// between layout pixels.
inline void click(QWidget* w, QPointF at) {
  for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    QMouseEvent e(type, at, w->mapToGlobal(at), Qt::LeftButton,
                  type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
  }
}

}  // namespace DenseScreen
