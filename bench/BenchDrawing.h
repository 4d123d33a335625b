#pragma once

#include <QColor>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPen>
#include <QRandomGenerator>

// A picture with the detail of an anatomical drawing: gradients, shapes and, unless left out,
// some pixel noise, so that it decodes about as slowly as a real atlas picture.
inline QImage benchDrawing(int side, int seed, bool noise = true) {
  QImage img(side, side, QImage::Format_RGB32);
  QPainter p(&img);
  QLinearGradient g(0, 0, side, side);
  g.setColorAt(0, QColor(30 + seed % 10 * 20, 40, 60));
  g.setColorAt(1, QColor(220, 190, 160));
  p.fillRect(img.rect(), g);
  QRandomGenerator rng(seed);
  p.setRenderHint(QPainter::Antialiasing);
  for (int i = 0; i < 400; ++i) {
    p.setPen(QPen(QColor::fromRgb(rng.generate()), 1 + rng.bounded(6)));
    p.setBrush(QColor::fromRgba((rng.generate() & 0x00FFFFFF) | 0x60000000));
    const int x = rng.bounded(side), y = rng.bounded(side), r = 5 + rng.bounded(side / 8);
    p.drawEllipse(QPoint(x, y), r, r * 2 / 3);
  }
  p.end();
  if (noise)
    for (int i = 0; i < side * side / 20; ++i)
      img.setPixel(rng.bounded(side), rng.bounded(side), rng.generate() | 0xFF000000);
  return img;
}
