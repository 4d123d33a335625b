// The leader lines as the screen shows them: every line equally thick in the screen's pixels,
// wherever it falls between them.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QWidget>
#include <algorithm>
#include <cmath>

#include "labels/LeaderLineOverlay.h"
#include "support/TestSupport.h"

namespace {

constexpr QRgb kLine = qRgb(0xFF, 0x80, 0x00);

// The window's lines drawn into pixels of the given density: the overlay alone, with the one
// line given as its only visible member.
QImage drawn(const QLineF& line, qreal ratio) {
  QWidget window;
  window.resize(120, 120);
  LeaderLineOverlay lines(&window);
  lines.lnLabel(0)->visible = false;
  LeaderSegment& s = *lines.lnLabel(lines.createMember());
  s.line = line;
  s.colour = kLine;
  const int side = static_cast<int>(std::ceil(120 * ratio));
  QImage pixels(side, side, QImage::Format_ARGB32_Premultiplied);
  pixels.setDevicePixelRatio(ratio);
  pixels.fill(Qt::transparent);
  lines.render(&pixels);
  return pixels;
}

// The line's thinnest cross-section in pixels: the fewest pixels it covers in one column (for a
// line nearer the horizontal) or one row, over the middle half of its length.
int thinnest(const QImage& pixels, const QLineF& line, qreal ratio) {
  const bool acrossColumns = std::abs(line.dx()) >= std::abs(line.dy());
  const qreal from =
      acrossColumns ? std::min(line.x1(), line.x2()) : std::min(line.y1(), line.y2());
  const qreal length = acrossColumns ? std::abs(line.dx()) : std::abs(line.dy());
  const int first = static_cast<int>((from + length / 4) * ratio);
  const int last = static_cast<int>((from + 3 * length / 4) * ratio);
  int fewest = INT_MAX;
  for (int at = first; at <= last; ++at) {
    int covered = 0;
    const int across = acrossColumns ? pixels.height() : pixels.width();
    for (int k = 0; k < across; ++k)
      if (qAlpha(acrossColumns ? pixels.pixel(at, k) : pixels.pixel(k, at)) != 0) ++covered;
    fewest = std::min(fewest, covered);
  }
  return fewest;
}

// Horizontal, vertical and slanting lines, on whole layout pixels and between them.
QList<QLineF> lines() {
  QList<QLineF> out;
  for (qreal at : {20.0, 20.25, 20.5, 21.0, 21.3, 22.0, 23.0, 23.7}) {
    out << QLineF(10, at, 100, at) << QLineF(at, 10, at, 100);
    out << QLineF(10, at, 100, at + 40) << QLineF(at, 10, at + 30, 100);
  }
  return out;
}

}  // namespace

TEST(LeaderLineOverlay, EveryLineIsEquallyThickInTheScreensPixels) {
  // One pixel at one pixel per layout pixel, two at 1.5 (the nearest whole number) and at 2.
  const struct {
    qreal ratio;
    int thickness;
  } cases[] = {{1.0, 1}, {1.5, 2}, {2.0, 2}};
  for (const auto& c : cases) {
    for (const QLineF& line : lines()) {
      SCOPED_TRACE(QStringLiteral("ratio %1, line (%2, %3) to (%4, %5)")
                       .arg(c.ratio)
                       .arg(line.x1())
                       .arg(line.y1())
                       .arg(line.x2())
                       .arg(line.y2())
                       .toStdString());
      EXPECT_EQ(thinnest(drawn(line, c.ratio), line, c.ratio), c.thickness);
    }
  }
}

TEST(LeaderLineOverlay, AtWholeDensitiesALineIsOneLayoutPixelWide) {
  // As a pen one layout pixel wide draws it, pixel for pixel.
  for (qreal ratio : {1.0, 2.0}) {
    for (const QLineF& line : lines()) {
      SCOPED_TRACE(QStringLiteral("ratio %1, line (%2, %3) to (%4, %5)")
                       .arg(ratio)
                       .arg(line.x1())
                       .arg(line.y1())
                       .arg(line.x2())
                       .arg(line.y2())
                       .toStdString());
      const QImage shown = drawn(line, ratio);
      QImage expected(shown.size(), shown.format());
      expected.setDevicePixelRatio(ratio);
      expected.fill(Qt::transparent);
      QPainter p(&expected);
      p.setPen(QPen(QColor::fromRgb(kLine), 1));
      p.drawLine(line);
      p.end();
      EXPECT_EQ(shown, expected);
    }
  }
}
