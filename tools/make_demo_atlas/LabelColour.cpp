#include "LabelColour.h"

#include <QList>
#include <QRect>
#include <algorithm>
#include <cmath>

#include "canvas/PaneGeometry.h"

namespace DemoAtlas {
namespace {

double linear(int channel) {
  const double c = channel / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// Relative luminance as the WCAG measure it: 0 for black, 1 for white.
double luminance(const QColor& colour) {
  return 0.2126 * linear(colour.red()) + 0.7152 * linear(colour.green()) +
         0.0722 * linear(colour.blue());
}

// WCAG contrast ratio: 1 for the same luminance, 21 for black and white.
double contrast(const QColor& a, const QColor& b) {
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// WCAG ask 4.5 of body text.
constexpr double kClearContrast = 4.5;

// The places tried, in order: the usual one first, then corners of the picture that are most
// often plain ground.
constexpr struct {
  double x, y;
} kPlaces[] = {{0.30, 0.06}, {0.60, 0.06}, {0.60, 0.88}, {0.30, 0.88}};

// Picture pixels for each pane pixel: at the picture's own size, and as the main window at its
// design size scales the picture to fit, with the margin names and without.
QList<double> stretches(const QSize& picture) {
  QList<double> out{1};
  for (int labelStatus : {3, 1}) {
    PaneGeometry::Room room;
    room.windowWidth = 800;
    room.windowHeight = 650;
    room.labelStatus = labelStatus;
    const double factor = PaneGeometry::fit(picture, room).factor;
    out << (factor > 0 ? 1 / factor : 1);
  }
  return out;
}

// The mean colour of the pixels of a picture of 32-bit pixels within box, clipped to the picture;
// black when none.
QColor meanColour(const QImage& picture, const QRect& box) {
  const QRect within = box & picture.rect();
  if (within.isEmpty()) return Qt::black;
  qint64 red = 0, green = 0, blue = 0;
  for (int y = within.top(); y <= within.bottom(); ++y) {
    const QRgb* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
    for (int x = within.left(); x <= within.right(); ++x) {
      const QRgb p = line[x];
      red += qRed(p);
      green += qGreen(p);
      blue += qBlue(p);
    }
  }
  const qint64 n = qint64(within.width()) * within.height();
  return QColor(int((red + n / 2) / n), int((green + n / 2) / n), int((blue + n / 2) / n));
}

double leastContrast(const QColor& colour, const QList<QColor>& grounds) {
  double least = 21;
  for (const QColor& ground : grounds) least = std::min(least, contrast(colour, ground));
  return least;
}

// Of two colours, the one that stands out more on the ground it stands out least; the first on
// a tie.
QColor better(const QColor& a, const QColor& b, const QList<QColor>& grounds) {
  return leastContrast(b, grounds) > leastContrast(a, grounds) ? b : a;
}

QColor colourOn(const QList<QColor>& grounds, bool accent) {
  if (accent) {
    const QColor shade = better(QColor(0xFF, 0xB3, 0x47), QColor(0x80, 0x33, 0x00), grounds);
    if (leastContrast(shade, grounds) >= kClearContrast) return shade;
  }
  return better(QColor(Qt::white), QColor(Qt::black), grounds);
}

}  // namespace

LabelPlace placeLabel(const QImage& read, int width, int height, bool accent) {
  const QImage picture = read.convertToFormat(QImage::Format_RGB32);
  const QList<double> scales = stretches(picture.size());
  LabelPlace best;
  double bestContrast = 0;
  for (const auto& place : kPlaces) {
    // The box's corner stays at its place on the picture whatever the scale.
    const QPoint corner(int(place.x * picture.width()), int(place.y * picture.height()));
    QList<QColor> grounds;
    for (double s : scales)
      grounds << meanColour(
          picture, QRect(corner, QSize(int(std::ceil(width * s)), int(std::ceil(height * s)))));
    const QColor colour = colourOn(grounds, accent);
    const double least = leastContrast(colour, grounds);
    if (least > bestContrast) {
      best = {place.x, place.y, colour};
      bestContrast = least;
    }
    if (least >= kClearContrast) break;
  }
  return best;
}

}  // namespace DemoAtlas
