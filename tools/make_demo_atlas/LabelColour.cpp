#include "LabelColour.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>
#include <vector>

#include "canvas/AnaCanvas.h"
#include "canvas/Dtxt.h"
#include "canvas/PictInfo.h"
#include "canvas/PictureCache.h"
#include "canvas/PictureFile.h"
#include "labels/LabelBuild.h"

namespace DemoAtlas {
namespace {

double linear(int channel) {
  const double c = channel / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// Relative luminance as the WCAG measure it: 0 for black, 1 for white.
double luminance(QRgb colour) {
  return 0.2126 * linear(qRed(colour)) + 0.7152 * linear(qGreen(colour)) +
         0.0722 * linear(qBlue(colour));
}

// WCAG contrast ratio: 1 for the same luminance, 21 for black and white.
double contrast(QRgb a, QRgb b) {
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The ink as the pane draws it: a little of the ground shows through the strokes.
QRgb inkOver(const QColor& ink, QRgb ground) {
  const double a = Dtxt::kInkAlpha / 255.0;
  return qRgb(qRound(ink.red() * a + qRed(ground) * (1 - a)),
              qRound(ink.green() * a + qGreen(ground) * (1 - a)),
              qRound(ink.blue() * a + qBlue(ground) * (1 - a)));
}

// WCAG ask 4.5 of body text; a little more is asked here so that rounding never decides.
constexpr double kClearContrast = 4.6;
// Pane pixels kept between a label and a text drawn into the picture.
constexpr int kTextClearance = 2;
// Pane pixels kept between a label and a dot or a leader line.
constexpr int kDotClearance = 2;
// The width in pane pixels of the strips a label's box is judged by: about a stroke and its gap
// at the label's size, so no letter or two of it may lie on a ground it does not stand out on.
constexpr int kStripWidth = 3;

// The label build keeps one build at a time for the whole program; the series' files are written
// side by side.
std::mutex& labelBuildLock() {
  static std::mutex lock;
  return lock;
}

// True when a line meets a rectangle, its ends or any point between them inside it.
bool meets(const QLineF& line, const QRectF& box) {
  double from = 0, to = 1;
  const double dx = line.dx(), dy = line.dy();
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {line.x1() - box.left(), box.right() - line.x1(), line.y1() - box.top(),
                       box.bottom() - line.y1()};
  for (int k = 0; k < 4; ++k) {
    if (p[k] == 0) {
      if (q[k] < 0) return false;
      continue;
    }
    const double r = q[k] / p[k];
    if (p[k] < 0)
      from = std::max(from, r);
    else
      to = std::min(to, r);
    if (from > to) return false;
  }
  return true;
}

// The picture as the pane shows it in one room.
class PaneView {
 public:
  bool make(const QString& path, const PaneGeometry::Room& room, const QList<QRect>& texts,
            const QList<DotDataFile::DotRecord>& dots, QString* error) {
    const PictureLoader::Shown shown = PictureLoader::make(path, 1, room);
    if (!shown.ok) {
      *error = path + ": " + shown.error;
      return false;
    }
    pane_ = QSize(shown.fit.width, shown.fit.height);
    keepClearOf(dots, room, shown.fit);
    const QSize canvas = PaneGeometry::scaledPictSize(shown.stored, pane_.width(), pane_.height());
    picture_ = QRect(QPoint(0, 0), canvas) & QRect(QPoint(0, 0), pane_);
    for (const QRect& t : texts) {
      const auto at = [&](int x, int y) {
        return PaneGeometry::toPane(1, double(x) / shown.stored.width(),
                                    double(y) / shown.stored.height(), canvas.width(),
                                    canvas.height());
      };
      texts_ << QRect(at(t.left(), t.top()), at(t.right() + 1, t.bottom() + 1) - QPoint(1, 1))
                    .adjusted(-kTextClearance, -kTextClearance, kTextClearance, kTextClearance);
    }
    const QImage image = shown.scaled.convertToFormat(QImage::Format_RGB32);
    width_ = image.width();
    height_ = image.height();
    sums_.assign(size_t(width_ + 1) * (height_ + 1) * 3, 0);
    for (int y = 0; y < height_; ++y) {
      const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
      qint64 row[3] = {0, 0, 0};
      for (int x = 0; x < width_; ++x) {
        row[0] += qRed(line[x]);
        row[1] += qGreen(line[x]);
        row[2] += qBlue(line[x]);
        for (int c = 0; c < 3; ++c) sum(x + 1, y + 1, c) = sum(x + 1, y, c) + row[c];
      }
    }
    return true;
  }

  QSize pane() const { return pane_; }
  // The box lies whole on the picture, clear of its texts, its dots and the leader lines.
  bool fits(const QRect& box) const {
    if (!picture_.contains(box)) return false;
    const auto on = [&box](const QRect& r) { return r.intersects(box); };
    if (std::any_of(texts_.begin(), texts_.end(), on) ||
        std::any_of(dots_.begin(), dots_.end(), on))
      return false;
    const QRectF around =
        QRectF(box).adjusted(-kDotClearance, -kDotClearance, kDotClearance, kDotClearance);
    return std::none_of(lines_.begin(), lines_.end(),
                        [&around](const QLineF& l) { return meets(l, around); });
  }
  // The mean colours of the shown pixels under the box's strips: the box cut from its left side
  // into strips kStripWidth wide (the last one what remains) and as tall as the box. A label
  // across two grounds must read on each, so it is judged strip by strip, not by its mean.
  void addStrips(const QRect& box, QList<QRgb>* grounds) const {
    for (int x = box.left(); x <= box.right(); x += kStripWidth)
      *grounds << mean(
          QRect(x, box.top(), std::min(kStripWidth, box.right() + 1 - x), box.height()));
  }

 private:
  // The dots as the pane shows the file's, and, where the room has the margin names on, the
  // leader lines the names' build routes to them, in pane pixels.
  void keepClearOf(const QList<DotDataFile::DotRecord>& dots, const PaneGeometry::Room& room,
                   const PaneGeometry::Fit& fit) {
    QList<LabelDot> shown;
    for (const DotDataFile::DotRecord& d : dots) {
      const QPoint at =
          PaneGeometry::toPane(1, d.relativeX, d.relativeY, pane_.width(), pane_.height());
      dots_ << Dot::boxAround(at.x(), at.y(), d.diaDot)
                   .adjusted(-kDotClearance, -kDotClearance, kDotClearance, kDotClearance);
      shown << LabelDot{at.x(), at.y(), Dot::scaledDiameter(d.diaDot, fit.percent), d.recordID,
                        d.idDot};
    }
    if (room.labelStatus != 3 || shown.isEmpty()) return;
    const QRect pane(fit.left, fit.top, fit.width, fit.height);
    LabelBuildResult built;
    {
      const std::lock_guard<std::mutex> lock(labelBuildLock());
      built = LabelBuild::run(shown, pane, QSize(room.windowWidth, room.windowHeight));
    }
    for (const SlotWorld* column : {&built.left, &built.right})
      for (qint64 row = 0; row <= column->as1i7TxtNowHomeNxNyDxDyID.uBound(); ++row)
        for (const QLineF& line : LabelBuild::leaderLine(*column, row))
          lines_ << line.translated(-pane.topLeft());
  }

  // The mean colour of the shown pixels under a box.
  QRgb mean(const QRect& box) const {
    const QRect r = box & QRect(0, 0, width_, height_);
    if (r.isEmpty()) return qRgb(0, 0, 0);
    const double n = double(r.width()) * r.height();
    int channel[3];
    for (int c = 0; c < 3; ++c) {
      const qint64 s = sum(r.right() + 1, r.bottom() + 1, c) - sum(r.left(), r.bottom() + 1, c) -
                       sum(r.right() + 1, r.top(), c) + sum(r.left(), r.top(), c);
      channel[c] = qRound(double(s) / n);
    }
    return qRgb(channel[0], channel[1], channel[2]);
  }
  qint64& sum(int x, int y, int c) { return sums_[(size_t(y) * (width_ + 1) + x) * 3 + c]; }
  qint64 sum(int x, int y, int c) const { return sums_[(size_t(y) * (width_ + 1) + x) * 3 + c]; }

  QSize pane_;
  QRect picture_;
  QList<QRect> texts_;
  QList<QRect> dots_;
  QList<QLineF> lines_;
  int width_ = 0;
  int height_ = 0;
  std::vector<qint64> sums_;  // sums of each channel above and left of a pixel's corner
};

double leastContrast(const QColor& colour, const QList<QRgb>& grounds) {
  double least = 21;
  for (QRgb ground : grounds) least = std::min(least, contrast(inkOver(colour, ground), ground));
  return least;
}

// Of two colours, the one that stands out more on the ground it stands out least; the first on
// a tie.
QColor better(const QColor& a, const QColor& b, const QList<QRgb>& grounds) {
  return leastContrast(b, grounds) > leastContrast(a, grounds) ? b : a;
}

QColor colourOn(const QList<QRgb>& grounds, bool accent) {
  if (accent) {
    const QColor shade = better(QColor(0xFF, 0xB3, 0x47), QColor(0x80, 0x33, 0x00), grounds);
    if (leastContrast(shade, grounds) >= kClearContrast) return shade;
  }
  return better(QColor(Qt::white), QColor(Qt::black), grounds);
}

// The places tried, as the box's centre: bands near the top and the bottom before the middle,
// and within a band the middle before the sides; then, for a label no such place suits, the
// places between them, twice as close in both directions.
QList<QPointF> placesTried() {
  static const QList<QPointF> places = [] {
    QList<QPointF> out;
    for (int fine = 0; fine <= 1; ++fine) {
      const int bands = fine ? 22 : 11;
      const double step = fine ? 0.02 : 0.04;
      for (int band = 0; band < bands; ++band)
        for (double down : {0.06 + step * band, 0.94 - step * band})
          for (int side = 0; side <= (fine ? 12 : 6); ++side) {
            // The middle, then alternately left and right of it.
            const double across =
                0.5 + (side % 2 ? -1 : 1) * ((side + 1) / 2) * (fine ? 0.05 : 0.1);
            const QPointF at(std::round(across * 100) / 100, std::round(down * 100) / 100);
            if (!out.contains(at)) out << at;
          }
    }
    return out;
  }();
  return places;
}

}  // namespace

QList<PaneGeometry::Room> labelRooms(QSize picture) {
  QList<PaneGeometry::Room> rooms;
  for (int labelStatus : {1, 3}) {
    PaneGeometry::Room room;
    room.windowWidth = kDesignWindow.width();
    room.windowHeight = kDesignWindow.height();
    room.labelStatus = labelStatus;
    rooms << room;
  }
  // The lowest window as wide as the picture that shows it unscaled.
  PaneGeometry::Room own;
  own.windowWidth = picture.width();
  for (own.windowHeight = picture.height(); own.windowHeight < 4 * picture.height() + 1000;
       ++own.windowHeight)
    if (!PaneGeometry::fit(picture, own).scaled) break;
  rooms << own;
  return rooms;
}

bool placeLabel(const QString& picturePath, const DotDataFile::DtxtRecord& label,
                const QList<QRect>& texts, const QList<DotDataFile::DotRecord>& dots, bool accent,
                LabelPlace* place, QString* error) {
  PictureFile file(picturePath);
  if (!file.isOpen()) {
    *error = picturePath + ": " + file.error();
    return false;
  }
  const QSize stored = file.size();
  std::vector<PaneView> views;
  for (const PaneGeometry::Room& room : labelRooms(stored)) {
    views.emplace_back();
    if (!views.back().make(picturePath, room, texts, dots, error)) return false;
  }
  // The label as the viewer reads it from the file; only its place changes below.
  std::vector<DtxtPtr> shown;
  for (const PaneView& v : views) {
    PictInfo read;
    read.appendDtxtWithThesePropertiesTo_aDtxtPI(label.widthTxt, label.heightTxt, label.fontTxt,
                                                 label.colorTxt, label.content, 0, 0,
                                                 v.pane().width(), v.pane().height());
    if (read.aDtxtPI.isEmpty()) {
      *error = picturePath + ": the label \"" + label.content + "\" could not be made.";
      return false;
    }
    shown.push_back(read.aDtxtPI.first());
  }

  bool bestFits = false;
  double bestContrast = -1;
  for (const QPointF& at : placesTried()) {
    bool fits = true;
    QList<QRgb> grounds;
    for (size_t i = 0; i < views.size(); ++i) {
      Dtxt& t = *shown[i];
      t.relativeX = at.x();
      t.relativeY = at.y();
      const QPoint p = PaneGeometry::toPane(1, t.relativeX, t.relativeY, views[i].pane().width(),
                                            views[i].pane().height());
      t.x = p.x();
      t.y = p.y();
      const QRect box = AnaCanvas::boxOf(t);
      fits = fits && views[i].fits(box);
      views[i].addStrips(box, &grounds);
    }
    const QColor colour = colourOn(grounds, accent);
    const double least = leastContrast(colour, grounds);
    if ((fits && !bestFits) || (fits == bestFits && least > bestContrast)) {
      *place = {at.x(), at.y(), colour, fits && least >= kClearContrast};
      bestFits = fits;
      bestContrast = least;
    }
    if (fits && least >= kClearContrast) break;
  }
  return true;
}

}  // namespace DemoAtlas
