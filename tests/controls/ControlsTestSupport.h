#pragma once

#include <QImage>
#include <QWidget>

// A whole repaint of a control over white, as the user sees it on a plain window.
inline QImage shot(QWidget& w) {
  QImage img(w.size(), QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::white);
  w.render(&img);
  return img;
}

// The pixel's red, green and blue as 0xRRGGBB.
inline unsigned rgbAt(const QImage& img, int x, int y) { return img.pixel(x, y) & 0xFFFFFFu; }
