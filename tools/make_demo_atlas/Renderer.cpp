/*
 * Turns a planned picture into pixels in two ways: render paints the finished picture, and
 * shapeMap paints the same shapes as flat numbers, so that a pixel tells which shape shows there.
 * Both get their shapes from layout and pass them to drawShapes, which picks a style by series
 * type and paints through an Ink; the Ink decides whether a call leaves colour or a number. Both
 * passes use the same seed, so random detail falls in the same places. render lays the ground
 * first, then the shapes, and for types 1, 2 and 7 adds grain and, last, the corner texts.
 */
#include "Renderer.h"

#include <QFont>
#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QRadialGradient>
#include <QtMath>
#include <cmath>

#include "database/SpecificMethods.h"

namespace DemoAtlas {
namespace {

using DemoScenes::Shape;

// Small deterministic random numbers.
struct Rng {
  // Must not be zero: shifts and exclusive-ors would keep it zero for good. The users below
  // therefore start it with seed | 1u.
  quint32 state;
  quint32 next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
  }
  // The low 24 bits divided by 2^24, so the result runs from 0 up to, but not including, 1.
  double unit() { return (next() & 0xFFFFFF) / double(0x1000000); }
};

// The shape's edge as a path in picture pixels. A grow below 1 gives a smaller edge about the same
// centre, used for hollows and inner layers; a tube keeps its end points and only gets thinner,
// its round caps shrinking with it.
QPainterPath outline(const Placed& p, double grow = 1.0) {
  QPainterPath path;
  if (p.shape == Shape::Tube) {
    QPainterPath line;
    line.moveTo(p.p0);
    line.lineTo(p.p1);
    QPainterPathStroker stroker;
    stroker.setWidth(2 * p.width * grow);
    stroker.setCapStyle(Qt::RoundCap);
    return stroker.createStroke(line);
  }
  const double rx = p.rx * grow, ry = p.ry * grow;
  if (p.shape != Shape::Blob) {
    path.addEllipse(QPointF(0, 0), rx, ry);
  } else {
    // Seeded from the shape and not from the picture, so repeated calls for one shape, whatever
    // their grow, give the same wavy edge, and an inner layer follows the outer one.
    Rng rng{p.seed | 1u};
    // The two waves together reach at most 0.07 + 0.05 = 0.12 of the radius. Placed::bounds
    // enlarges a blob by 1.12 for this, so larger waves here need a larger factor there.
    const double a1 = 0.03 + 0.04 * rng.unit(), a2 = 0.02 + 0.03 * rng.unit();
    const double f1 = 6.28 * rng.unit(), f2 = 6.28 * rng.unit();
    // Whole numbers of waves per turn (2 to 4, and 4 to 6), so the edge meets itself at the end of
    // the turn without a jump.
    const int k1 = 2 + int(rng.next() % 3), k2 = 4 + int(rng.next() % 3);
    const int n = 72;
    for (int i = 0; i <= n; ++i) {
      const double a = 2 * M_PI * i / n;
      const double r = 1 + a1 * std::sin(k1 * a + f1) + a2 * std::sin(k2 * a + f2);
      const QPointF pt(rx * r * std::cos(a), ry * r * std::sin(a));
      if (i == 0)
        path.moveTo(pt);
      else
        path.lineTo(pt);
    }
    path.closeSubpath();
  }
  // The path was built around the origin. Points are turned first and moved afterwards, so the
  // shape turns about its own centre and not about the picture's corner.
  QTransform tr;
  tr.translate(p.centre.x(), p.centre.y());
  tr.rotate(p.rotation);
  return tr.map(path);
}

bool named(const Placed& p, const char* name) {
  return p.element && p.element->name && qstrcmp(p.element->name, name) == 0;
}
// Matched by exact spelling: a term that is changed in the scenes but not here quietly takes the
// grey of its category instead.
bool airFilled(const Placed& p) {
  return named(p, "Lung") || named(p, "Trachea") || named(p, "Main bronchus") ||
         named(p, "Frontal sinus") || named(p, "Maxillary sinus") || named(p, "Tympanic cavity");
}

// Grey level of a structure on CT (c) and on MR (m).
int greyCT(const Placed& p) {
  // Context tissue is settled first, then air, then the category. The order matters, because an
  // air-filled organ also has a category, whose grey would otherwise win.
  if (p.element && p.element->tissue == DemoScenes::kSkin) return 78;
  if (p.element && p.element->tissue == DemoScenes::kSoftTissue) return 70;
  if (p.element && p.element->tissue == DemoScenes::kAir) return 8;
  if (airFilled(p)) return 22;
  switch (p.category) {
    case 7:
      return 112;
    case 8:
      return 150;
    case 9:
      return 135;
    case 10:
      return 238;
    case 11:
      return 96;
    case 12:
      return 104;
    case 13:
      return 205;
    case 14:
      return 170;
    case 15:
      return 68;
    case 16:
      return named(p, "Brain") ? 118 : 142;
    case 17:
      return 120;
    case 18:
      return 50;
  }
  return 100;
}
int greyMR(const Placed& p) {
  if (p.element && p.element->tissue == DemoScenes::kSkin) return 196;
  if (p.element && p.element->tissue == DemoScenes::kSoftTissue) return 120;
  if (p.element && p.element->tissue == DemoScenes::kAir) return 6;
  if (airFilled(p)) return 10;
  switch (p.category) {
    case 7:
      return 82;
    case 8:
      return 22;
    case 9:
      return 34;
    case 10:
      return 200;  // fatty marrow; the cortex is drawn dark
    case 11:
      return 150;
    case 12:
      return 110;
    case 13:
      return 12;
    case 14:
      return 30;
    case 15:
      return 190;
    case 16:
      return named(p, "Brain") ? 150 : 128;
    case 17:
      return 96;
    case 18:
      return 205;
  }
  return 100;
}

// Colour of a structure in a sliced specimen or a dissection.
QColor specimenColour(const Placed& p) {
  if (p.element && p.element->tissue == DemoScenes::kSkin) return QColor(226, 196, 120);
  if (p.element && p.element->tissue == DemoScenes::kSoftTissue) return QColor(200, 160, 130);
  if (p.element && p.element->tissue == DemoScenes::kAir) return QColor(30, 24, 26);
  // Organs told apart by name come before the switch, which would give them the common colour of
  // their category.
  if (named(p, "Lung")) return QColor(196, 140, 140);
  if (named(p, "Liver")) return QColor(122, 42, 36);
  if (named(p, "Spleen")) return QColor(104, 32, 52);
  if (named(p, "Brain") || named(p, "Cerebellum")) return QColor(214, 196, 186);
  if (named(p, "Kidney")) return QColor(136, 52, 46);
  switch (p.category) {
    case 7:
      return QColor(152, 46, 40);
    case 8:
      return QColor(236, 230, 214);
    case 9:
      return QColor(222, 214, 196);
    case 10:
      return QColor(238, 230, 206);
    case 11:
      return QColor(206, 206, 196);
    case 12:
      return QColor(244, 234, 188);
    case 13:
      return QColor(176, 30, 34);
    case 14:
      return QColor(74, 44, 86);
    case 15:
      return QColor(212, 198, 120);
    case 16:
      return QColor(164, 84, 72);
    case 17:
      return QColor(196, 126, 112);
    case 18:
      return QColor(70, 44, 44);
  }
  return QColor(160, 100, 90);
}

// Colour of a structure in a drawn plate.
QColor plateColour(const Placed& p, int type) {
  // Context tissue returns here, before the changes by type below, so skin, soft tissue and air
  // look alike in sketches, drawn sections and illustrations.
  if (p.element && p.element->tissue == DemoScenes::kSkin) return QColor(250, 226, 204);
  if (p.element && p.element->tissue == DemoScenes::kSoftTissue) return QColor(240, 214, 196);
  if (p.element && p.element->tissue == DemoScenes::kAir) return QColor(222, 236, 246);
  QColor base;
  switch (p.category) {
    case 7:
      base = QColor(204, 84, 72);
      break;
    case 8:
      base = QColor(236, 236, 222);
      break;
    case 9:
      base = QColor(206, 204, 182);
      break;
    case 10:
      base = QColor(242, 232, 204);
      break;
    case 11:
      base = QColor(150, 204, 230);
      break;
    case 12:
      base = QColor(250, 222, 84);
      break;
    case 13:
      base = QColor(222, 44, 44);
      break;
    case 14:
      base = QColor(64, 92, 204);
      break;
    case 15:
      base = QColor(124, 184, 84);
      break;
    case 16:
      base = QColor(176, 94, 84);
      break;
    case 17:
      base = QColor(232, 164, 144);
      break;
    case 18:
      base = QColor(184, 222, 242);
      break;
    default:
      base = QColor(200, 200, 200);
  }
  if (type == 6 && p.category != 8 && p.category != 9 && p.category != 10) {
    // Illustrations lean a little toward the category colours the viewer uses for its dots;
    // bones, tendons and ligaments keep their natural colours.
    const QColor cat = SpecificMethods::rcTypeNum2Color(p.category);
    // Five parts natural colour to one part category colour, in whole numbers. A red of 204 mixed
    // with a category red of 0 gives 1020 / 6 = 170.
    base = QColor((base.red() * 5 + cat.red()) / 6, (base.green() * 5 + cat.green()) / 6,
                  (base.blue() * 5 + cat.blue()) / 6);
  }
  if (type == 0) {  // sepia sketches
    // The colour is reduced to its grey and then warmed: a grey of 200 becomes 230, 212, 180. The
    // limits keep very light and very dark greys within 0 to 255.
    const int g = qGray(base.rgb());
    base = QColor(std::min(255, g + 30), std::min(255, g + 12), std::max(0, g - 20));
  }
  return base;
}

// Adds noise straight into the pixels, so the image must have a 32-bit format. The seed fixes the
// pattern, which makes a picture come out the same in every run.
void addGrain(QImage& img, quint32 seed, int amount) {
  Rng rng{seed | 1u};
  for (int y = 0; y < img.height(); ++y) {
    QRgb* line = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < img.width(); ++x) {
      // A whole number from -amount to +amount; with 7 it is a remainder of 0 to 14, less 7. The
      // three channels get the same step, so grey stays grey.
      const int d = int(rng.next() % (2 * amount + 1)) - amount;
      const QRgb c = line[x];
      line[x] = qRgb(std::clamp(qRed(c) + d, 0, 255), std::clamp(qGreen(c) + d, 0, 255),
                     std::clamp(qBlue(c) + d, 0, 255));
    }
  }
}

// A 48th of the picture's height, but at least 11 pixels: a height of 640 gives 13, while 512
// would give 10 and is raised to 11.
int cornerTextSize(const SeriesPlan& s) { return std::max(11, s.size.height() / 48); }

QFont cornerFont(const SeriesPlan& s) {
  QFont font(QStringLiteral("DejaVu Sans"));
  // Set in pixels and not in points, so the text's size does not depend on the resolution of the
  // paint device.
  font.setPixelSize(cornerTextSize(s));
  return font;
}

// The frame the corner texts are aligned in.
QRect cornerFrame(const SeriesPlan& s) {
  const int px = cornerTextSize(s);
  // Half a text height is left free on each side: with 13-pixel text on a 640 by 640 picture the
  // frame starts at 6, 6 and is 627 wide and high.
  return QRect(px / 2, px / 2, s.size.width() - px, s.size.height() - px);
}

QString pictureNumber(const SeriesPlan& s, const PicturePlan& pic) {
  return QStringLiteral("Im %1/%2")
      .arg(pic.index + 1)
      .arg(s.pictures.isEmpty() ? 0 : s.pictures.size());
}

// Axial and coronal views, seen in the usual way with the body's right side at the picture's left.
// In the other orientations the picture's left edge gets no such mark.
bool marksSide(const SeriesPlan& s) { return s.orientation == 1 || s.orientation == 2; }

// The font, frame, alignments and wording here are repeated in titleLine and cornerTexts, which
// measure what is drawn. A change to one has to be made in the others too.
void drawCorners(QPainter& g, const SeriesPlan& s, const PicturePlan& pic, QColor colour) {
  g.setFont(cornerFont(s));
  g.setPen(colour);
  const QRect r = cornerFrame(s);
  g.drawText(r, Qt::AlignLeft | Qt::AlignTop, s.title);
  g.drawText(r, Qt::AlignLeft | Qt::AlignBottom, pictureNumber(s, pic));
  if (marksSide(s)) g.drawText(r, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("R"));
}

bool isSkin(const Placed& p) { return p.element && p.element->tissue == DemoScenes::kSkin; }

// Paints the shapes of a picture: in their colours for the picture itself, or, for its shape map,
// flat and without smoothing, each pixel a shape's own paint covers naming that shape and every
// other pixel naming none. The picture and its map are drawn by the same calls below, so they
// always agree on what shows where. Where a picture adds its shapes up (a radiograph), tissue
// drawn for context hides nothing, and each structure shows through those drawn after it, which
// one name per pixel cannot tell: there the map names the structure drawn last, or, given a shape
// to show through, that shape wherever its own paint is drawn.
class Ink {
 public:
  // Keeps references to the painter and the list, so both must outlive the Ink. The shapes later
  // passed to its methods must be elements of this very list. A through of -1 means that no shape
  // is singled out.
  Ink(QPainter& g, const QList<Placed>& shapes, bool map, qsizetype through = -1)
      : g_(g), shapes_(shapes), map_(map), through_(through) {}

  // What follows is added up: no shape's paint hides another's.
  void addUp() { addsUp_ = true; }

  // The shape's own paint.
  void fill(const Placed& p, const QPainterPath& path, const QBrush& brush) {
    // The map takes no notice of the brush: a hatch, a gradient or half-transparent paint claims
    // every pixel of the path.
    if (!map_) return g_.fillPath(path, brush);
    mark(p, path);
  }
  void stroke(const Placed& p, const QPainterPath& path, const QPen& pen) {
    if (!map_) {
      g_.setPen(pen);
      g_.drawPath(path);
      // Puts the painter back to having no pen, the state render sets up before any shape is
      // drawn.
      g_.setPen(Qt::NoPen);
      return;
    }
    if (!inMap(p)) return;
    // Keeps the pen's width, so the map's edge is as broad as the picture's, and changes only its
    // colour to the shape's number.
    QPen flat(pen);
    flat.setColor(QColor::fromRgba(nameOf(p)));
    g_.setCompositionMode(modeOf(p));
    g_.strokePath(path, flat);
  }
  void line(const Placed& p, const QLineF& line, const QPen& pen) {
    if (!map_) {
      // Unlike stroke, this leaves the pen set; drawSpecimen calls it between save and restore,
      // which takes the pen off again.
      g_.setPen(pen);
      g_.drawLine(line);
      return;
    }
    QPainterPath path(line.p1());
    path.lineTo(line.p2());
    stroke(p, path, pen);
  }
  // A ring's hollow, its marrow or lumen: drawn by the ring, but not where a dot names the ring.
  void hollow(const QPainterPath& path, const QBrush& brush) {
    if (!map_) return g_.fillPath(path, brush);
    // Source mode writes the transparency itself and so wipes the ring's number. With the default
    // mode, transparent paint would change nothing. Structures drawn later inside the hollow put
    // their own numbers there.
    g_.setCompositionMode(QPainter::CompositionMode_Source);
    g_.fillPath(path, Qt::transparent);
  }
  // A shade cast on what lies beneath: what shows there stays what it was.
  void shade(const QPainterPath& path, const QBrush& brush) {
    if (!map_) g_.fillPath(path, brush);
  }
  // Paint that only tints what lies in front of the shape: the shape shows where nothing does.
  void behind(const Placed& p, const QPainterPath& path, const QBrush& brush) {
    if (!map_) return g_.fillPath(path, brush);
    // Fills only pixels that are still bare, so it has to be called after the shapes whose numbers
    // are to stay.
    g_.setCompositionMode(QPainter::CompositionMode_DestinationOver);
    g_.fillPath(path, QColor::fromRgba(nameOf(p)));
  }

 private:
  // Opaque with the shape's index + 1 for a named structure; transparent for context tissue.
  QRgb nameOf(const Placed& p) const {
    // One is added because 0 stands for no shape: the first shape of the list becomes 0xFF000001.
    // DotPlaces compares the low 24 bits with the same index + 1. The number must be opaque, since
    // the map's premultiplied format would scale it by a lower alpha. Context tissue yields 0,
    // which in Source mode erases what it covers, just as its paint hides it in the picture.
    return p.objectId ? 0xFF000000u | quint32(indexOf(p) + 1) : 0u;
  }
  // Found from the address, so p must refer to the list's own element. A copy of a Placed would
  // give a meaningless index; the drawing loops take their shapes by reference for this reason.
  qsizetype indexOf(const Placed& p) const { return &p - shapes_.constData(); }
  // Where shapes add up, tissue drawn for context leaves the map as it is.
  bool inMap(const Placed& p) const { return !addsUp_ || p.objectId; }
  // Where shapes add up and one is to show through, the others' paint only covers what is bare.
  QPainter::CompositionMode modeOf(const Placed& p) const {
    // Source replaces a number outright, where blending would mix two into a third. With through
    // at 4, shapes 0 to 3 fill bare pixels, shape 4 overwrites them, and later shapes again fill
    // only what is bare, so shape 4 keeps all its paint wherever it stands in the drawing order.
    return addsUp_ && through_ >= 0 && indexOf(p) != through_
               ? QPainter::CompositionMode_DestinationOver
               : QPainter::CompositionMode_Source;
  }
  void mark(const Placed& p, const QPainterPath& path) {
    if (!inMap(p)) return;
    g_.setCompositionMode(modeOf(p));
    g_.fillPath(path, QColor::fromRgba(nameOf(p)));
  }

  QPainter& g_;
  const QList<Placed>& shapes_;
  bool map_;
  qsizetype through_;
  // Changes how later calls mark the map, so addUp has to be called before the first shape is
  // drawn.
  bool addsUp_ = false;
};

// Shapes are painted in list order and later ones cover earlier ones, which decides both what the
// picture shows and which structures can still carry a dot.
void drawScan(Ink& ink, const QList<Placed>& shapes, bool mr) {
  for (const Placed& p : shapes) {
    const int v = mr ? greyMR(p) : greyCT(p);
    const QPainterPath path = outline(p);
    if (isSkin(p)) {  // subcutaneous fat around the deeper tissue
      ink.fill(p, path, QColor(v, v, v));
      const int inner = mr ? 150 : 82;
      ink.fill(p, outline(p, 0.9), QColor(inner, inner, inner));
      continue;
    }
    if (p.shape == Shape::Ring) {
      // The hollow of a category 17 or air-filled ring is a dark lumen; that of other rings, such
      // as a bone's shaft, is marrow, bright on MR.
      const bool lumen = p.category == 17 || airFilled(p);
      ink.fill(p, path, QColor(v, v, v));
      const int inner = lumen ? (mr ? 8 : 18) : (mr ? 205 : 150);
      ink.hollow(outline(p, 0.72), QColor(inner, inner, inner));
      if (mr && p.category == 10)
        ink.stroke(p, path, QPen(QColor(14, 14, 14), std::max(1.5, p.rx * 0.18)));
    } else {
      ink.fill(p, path, QColor(v, v, v));
      if (p.category == 10) {  // cortical bone: bright on CT, dark on MR
        const int c = mr ? 14 : 250;
        // A tube has only a width and other shapes only radii, so the sum serves both: a tube of
        // half-width 10 gets a pen of 3.5, an ellipse of 20 by 30 one of 2.4. Half the pen lies
        // outside the outline, and DotPlaces::deepest searches only a limited margin there, so a
        // much broader pen needs a wider margin.
        ink.stroke(
            p, path,
            QPen(QColor(c, c, c), std::max(1.5, std::min(p.rx, p.ry) * 0.12 + p.width * 0.35)));
      }
      if (named(p, "Brain") || named(p, "Cerebellum")) {  // white matter inside the cortex
        const int wm = mr ? 188 : 126;
        // Painted with fill and not hollow, so the map goes on naming the organ in its middle,
        // where a dot may sit.
        ink.fill(p, outline(p, 0.78), QColor(wm, wm, wm));
      }
      if (p.category == 17 && p.shape == Shape::Blob && p.rx > 8)
        ink.fill(p, outline(p, 0.45), QColor(mr ? 40 : 30, mr ? 40 : 30, mr ? 40 : 30));
    }
  }
}

void drawRadiograph(QPainter& g, Ink& ink, const QList<Placed>& shapes) {
  // Greys are added up to a limit of 255. Over the ground of 6, skin, soft tissue and a limb bone
  // give 6 + 50 + 58 + 92 = 206, and the bone's rim of 60 takes that to the limit. On the map this
  // mode has no effect, because Ink sets its own before each mark.
  g.setCompositionMode(QPainter::CompositionMode_Plus);
  ink.addUp();
  for (const Placed& p : shapes) {
    int v = 0;
    if (p.element && p.element->tissue == DemoScenes::kSoftTissue) v = 58;
    if (p.element && p.element->tissue == DemoScenes::kSkin) v = 50;
    if (p.category == 10)
      v = named(p, "Thoracic vertebra") || named(p, "Lumbar vertebra") ? 56 : 92;
    if (p.category == 7 || p.category == 16 || p.category == 17) v = 14;
    if (p.category == 11) v = 4;
    if (named(p, "Lung") || (p.element && p.element->tissue == DemoScenes::kAir)) continue;
    // Categories given no value above leave no paint in the picture or the map, so placeStructures
    // finds no place for their dots and leaves them out.
    if (v == 0) continue;
    const QPainterPath path = outline(p);
    ink.fill(p, path, QColor(v, v, v));
    if (p.category == 10) {  // the cortex shows as a brighter rim
      ink.stroke(
          p, path,
          QPen(QColor(60, 60, 60), std::max(2.0, std::min(p.rx, p.ry) * 0.12 + p.width * 0.3)));
    }
  }
  // Air in the lungs darkens what lies in front of it.
  g.setCompositionMode(QPainter::CompositionMode_Multiply);
  // A separate pass after all the adding, since multiplying earlier would leave later shapes
  // undarkened. A grey of 150 keeps 150 / 255 of what is there, so 206 falls to about 121.
  for (const Placed& p : shapes)
    if (named(p, "Lung")) ink.behind(p, outline(p), QColor(150, 150, 150));
  g.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void drawSpecimen(QPainter& g, Ink& ink, const QList<Placed>& shapes, bool shaded, quint32 seed) {
  // Drives only the start of the muscle fibres. It is drawn from once per fibred muscle in list
  // order, so the picture and its map, given the same seed, place their fibres alike.
  Rng rng{seed | 1u};
  for (const Placed& p : shapes) {
    const QColor c = specimenColour(p);
    const QPainterPath path = outline(p);
    if (isSkin(p)) {
      ink.fill(p, path, c);
      ink.fill(p, outline(p, 0.9), QColor(186, 122, 104));
      ink.stroke(p, path, QPen(c.darker(150), 1.2));
      continue;
    }
    if (shaded) {
      // The light centre sits up and to the left of the middle: for a box of 100 by 80 it is 20 to
      // the left and 20 above, and the shading reaches its darkest at 75 from there.
      const QRectF b = path.boundingRect();
      QRadialGradient grad(b.center() - QPointF(b.width() * 0.2, b.height() * 0.25),
                           std::max(b.width(), b.height()) * 0.75);
      grad.setColorAt(0, c.lighter(135));
      grad.setColorAt(0.6, c);
      grad.setColorAt(1, c.darker(160));
      ink.fill(p, path, grad);
    } else {
      ink.fill(p, path, c);
    }
    if (p.shape == Shape::Ring) ink.hollow(outline(p, 0.7), QColor(196, 122, 92));
    // The darker inside of a vessel is still marked as the vessel, unlike a ring's hollow, so its
    // dot can sit on the middle line.
    if (p.category == 13 || p.category == 14) ink.fill(p, outline(p, 0.55), c.darker(170));
    // Tubes have no rx, so they get no fibres however thick they are.
    if (p.category == 7 && p.rx > 20) {  // muscle fibres
      g.save();
      // The fibres run across the whole bounding box. Without the clip they would spill over the
      // neighbours, and on the map would give those pixels to this muscle.
      g.setClipPath(path);
      const QRectF b = path.boundingRect();
      // About 24 fibres at most, never closer than 4 pixels: a box 240 wide has a step of 10, one
      // 60 wide a step of 4. The random start is less than one step in.
      const double step = std::max(4.0, b.width() / 24);
      for (double x = b.left() + rng.unit() * step; x < b.right(); x += step)
        ink.line(p, QLineF(QPointF(x, b.top()), QPointF(x + b.height() * 0.2, b.bottom())),
                 QPen(c.darker(125), 1));
      g.restore();
    }
    // Drawn after the clip is lifted, so the outer half of the pen shows as well, and after the
    // fibres, so it covers their ends.
    ink.stroke(p, path, QPen(c.darker(200), 1.2));
  }
}

void drawPlate(Ink& ink, const QList<Placed>& shapes, int type, double scale) {
  const QColor lines = type == 0 ? QColor(92, 62, 36) : QColor(58, 48, 44);
  // One pixel for each 500 of the picture's shorter side and never thinner than 1: a shorter side
  // of 800 gives 1.6.
  const double pen = std::max(1.0, scale / 500);
  for (const Placed& p : shapes) {
    const QColor c = plateColour(p, type);
    const QPainterPath path = outline(p);
    if (type == 6 && p.category) {  // soft shadow under each structure
      QTransform shift;
      shift.translate(pen * 2, pen * 2);
      // The shadow falls on neighbouring shapes and must not claim their pixels, hence shade,
      // which leaves the map alone.
      ink.shade(shift.map(path), QColor(0, 0, 0, 34));
    }
    if (type == 6 && p.category) {  // lit from the upper left
      const QRectF b = path.boundingRect();
      QLinearGradient shade(b.topLeft(), b.bottomRight());
      shade.setColorAt(0, c.lighter(118));
      shade.setColorAt(1, c.darker(112));
      ink.fill(p, path, shade);
    } else {
      ink.fill(p, path, c);
    }
    if (isSkin(p)) ink.fill(p, outline(p, 0.92), c.darker(106));
    if (p.shape == Shape::Ring) ink.hollow(outline(p, 0.7), plateColour(p, type).darker(112));
    if (type == 0 && p.category) {
      ink.fill(p, path, QBrush(QColor(92, 62, 36, 90), Qt::BDiagPattern));
    }
    if (type == 4 && p.category == 7) ink.fill(p, path, QBrush(c.darker(118), Qt::Dense6Pattern));
    ink.stroke(p, path, QPen(lines, p.category ? pen : pen * 1.6));
  }
}

// The shapes in the style of the series' type, over a ground already laid.
void drawShapes(QPainter& g, Ink& ink, const SeriesPlan& series, const QList<Placed>& shapes,
                quint32 seed) {
  // The types are grouped as in render's choice of ground, so a new type needs a case in both;
  // otherwise it is drawn as a plate.
  switch (series.type) {
    case 1:
    case 2:
      drawScan(ink, shapes, series.type == 2);
      break;
    case 7:
      drawRadiograph(g, ink, shapes);
      break;
    case 3:
    case 5:
      drawSpecimen(g, ink, shapes, series.type == 5, seed);
      break;
    default:  // 0, 4, 6: drawn plates
      drawPlate(ink, shapes, series.type, std::min(series.size.width(), series.size.height()));
  }
}

quint32 seedOf(const SeriesPlan& series, int pictureIndex) {
  // Differs from picture to picture but is the same in every run: series 2 with picture index 3
  // gives 2000006 + 23757 = 2023763. Unsigned arithmetic simply wraps if it overflows.
  return quint32(series.id) * 1000003u + quint32(pictureIndex) * 7919u;
}

}  // namespace

QImage render(const SeriesPlan& series, const PicturePlan& picture) {
  // A new image holds undefined pixels, so each case of the switch below has to cover the whole
  // area.
  QImage img(series.size, QImage::Format_RGB32);
  const QList<Placed> shapes = layout(series, picture.view);
  const quint32 seed = seedOf(series, picture.index);
  const double scale = std::min(series.size.width(), series.size.height());
  QPainter g(&img);
  g.setRenderHint(QPainter::Antialiasing);
  g.setPen(Qt::NoPen);
  switch (series.type) {
    case 1:
    case 2:
      img.fill(Qt::black);
      break;
    case 7:
      img.fill(QColor(6, 6, 8));
      break;
    case 3:
      img.fill(QColor(28, 40, 46));
      break;
    case 5: {
      QRadialGradient bg(QPointF(series.size.width() / 2.0, series.size.height() / 2.0),
                         scale * 0.8);
      bg.setColorAt(0, QColor(44, 46, 52));
      bg.setColorAt(1, QColor(10, 10, 12));
      g.fillRect(img.rect(), bg);
      break;
    }
    default: {  // 0, 4, 6: drawn plates
      QLinearGradient bg(0, 0, 0, series.size.height());
      if (series.type == 0) {
        bg.setColorAt(0, QColor(240, 230, 206));
        bg.setColorAt(1, QColor(226, 212, 182));
      } else {
        bg.setColorAt(0, QColor(252, 250, 244));
        bg.setColorAt(1, QColor(236, 232, 222));
      }
      g.fillRect(img.rect(), bg);
    }
  }
  Ink ink(g, shapes, false);
  drawShapes(g, ink, series, shapes, seed);
  // The painter lets go of the image before addGrain writes to its pixels directly.
  g.end();
  if (series.type == 1 || series.type == 2) addGrain(img, seed, 7);
  if (series.type == 7) addGrain(img, seed, 4);
  // Written after the grain, so the letters stay even and sharp. They are not part of the shape
  // map; cornerTexts tells where they lie.
  if (drawsCornerTexts(series)) {
    QPainter t(&img);
    t.setRenderHint(QPainter::TextAntialiasing);
    drawCorners(t, series, picture, QColor(210, 210, 210));
  }
  return img;
}

QImage shapeMap(const SeriesPlan& series, const PicturePlan& picture, qsizetype through) {
  QImage map(series.size, QImage::Format_ARGB32_Premultiplied);
  map.fill(Qt::transparent);
  // layout gives the same list for the same view, so the numbers on the map match the indices of
  // the list that placeStructures laid out for itself.
  const QList<Placed> shapes = layout(series, picture.view);
  // A smoothed edge between shapes numbered 2 and 4 could read 3, the number of a shape that is
  // somewhere else.
  QPainter g(&map);  // unsmoothed: every pixel names one shape or none
  g.setPen(Qt::NoPen);
  Ink ink(g, shapes, true, through);
  drawShapes(g, ink, series, shapes, seedOf(series, picture.index));
  return map;
}

// Has to agree with the case in drawShapes that leads to addUp: placeStructures relies on it to
// decide whether a shape needs a map of its own.
bool addsShapesUp(const SeriesPlan& series) { return series.type == 7; }

bool drawsCornerTexts(const SeriesPlan& series) {
  return series.type == 1 || series.type == 2 || series.type == 7;
}

QRect titleLine(const SeriesPlan& series) {
  // An empty rectangle stands for a picture without corner texts.
  if (!drawsCornerTexts(series)) return {};
  return QFontMetrics(cornerFont(series))
      .boundingRect(cornerFrame(series), Qt::AlignLeft | Qt::AlignTop, series.title);
}

QList<QRect> cornerTexts(const SeriesPlan& series, const PicturePlan& picture) {
  if (!drawsCornerTexts(series)) return {};
  const QFontMetrics metrics(cornerFont(series));
  const QRect r = cornerFrame(series);
  // The title comes first, then the picture number, and the side mark last where there is one.
  QList<QRect> out{titleLine(series), metrics.boundingRect(r, Qt::AlignLeft | Qt::AlignBottom,
                                                           pictureNumber(series, picture))};
  if (marksSide(series))
    out << metrics.boundingRect(r, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("R"));
  return out;
}

}  // namespace DemoAtlas
