#include "Plan.h"

#include <QHash>
#include <QImage>
#include <QTransform>
#include <QtMath>
#include <cmath>
#include <vector>

#include "DemoDotData.h"
#include "Renderer.h"
#include "SideBySide.h"
#include "Terms.h"

namespace DemoAtlas {
namespace {

struct SeriesRow {
  const char* folder;
  const char* title;
  const char* scene;
  const char* region;
  int type;
  int orientation;
  int up;
  int dn;
  int count;
  int width;
  int height;
  const char* format;
  const char* date;
};

// Folders, in fdID order (ids are kept from one atlas to the next).
const SeriesRow kSeries[] = {
    {"Head_CT_Axial", "Head, CT, axial", "headAxial", "head", 1, 1, 0, 10, 24, 640, 640, "jpg",
     "2019-03-14"},
    {"Head_MR_Axial", "Head, MR, axial", "headAxial", "head", 2, 1, 0, 10, 20, 640, 640, "png",
     "2019-03-15"},
    {"Head_MR_Sagittal", "Head, MR, sagittal", "headSagittal", "head and face", 2, 3, 0, 16, 12,
     640, 640, "png", "2019-03-15"},
    {"Head_Gross_Sagittal", "Head, hemisected specimen", "headSagittal", "head and face", 5, 3, 0,
     16, 6, 1024, 1024, "jpg", "2017-10-02"},
    {"Neck_CT_Axial", "Neck, CT, axial", "neckAxial", "neck", 1, 1, 8, 18, 20, 800, 640, "jpg",
     "2020-01-21"},
    {"Neck_MR_Axial", "Neck, MR, axial", "neckAxial", "neck", 2, 1, 8, 18, 16, 800, 640, "png",
     "2020-01-22"},
    {"Thorax_CT_Axial", "Thorax, CT, axial", "thoraxAxial", "thorax", 1, 1, 16, 38, 40, 832, 640,
     "jpg", "2018-06-05"},
    {"Thorax_MR_Axial", "Thorax, MR, axial", "thoraxAxial", "thorax", 2, 1, 16, 38, 24, 832, 640,
     "jpg", "2018-06-07"},
    {"Thorax_Sliced_Axial", "Thorax, sliced specimen", "thoraxAxial", "thorax", 3, 1, 16, 38, 12,
     1040, 800, "jpg", "2016-11-30"},
    {"Thorax_Drawn_Axial", "Thorax, drawn sections", "thoraxAxial", "thorax", 4, 1, 16, 38, 10,
     1040, 800, "png", "2021-02-10"},
    {"Chest_Radiograph", "Chest, radiograph", "chestPA", "chest", 7, 2, 14, 42, 6, 1100, 1000,
     "jpg", "2022-08-19"},
    {"Abdomen_CT_Thin", "Upper abdomen, CT, thin axial", "abdomenAxial", "upper abdomen", 1, 1, 30,
     48, 99, 666, 512, "jpg", "2018-09-12"},
    {"Abdomen_MR_Axial", "Upper abdomen, MR, axial", "abdomenAxial", "upper abdomen", 2, 1, 30, 48,
     24, 832, 640, "jpg", "2018-09-13"},
    {"Abdomen_Sliced_Axial", "Upper abdomen, sliced specimen", "abdomenAxial", "upper abdomen", 3,
     1, 30, 48, 14, 1300, 1000, "jpg", "2016-12-01"},
    {"Trunk_CT_Coronal", "Trunk, CT, coronal", "trunkCoronal", "trunk", 1, 2, 14, 62, 30, 600, 800,
     "jpg", "2018-09-12"},
    {"Trunk_Illustration", "Trunk, organs from the front", "trunkCoronal", "trunk", 6, 2, 14, 62, 8,
     768, 1024, "png", "2021-05-03"},
    {"Pelvis_CT_Axial", "Pelvis, CT, axial", "pelvisAxial", "pelvis", 1, 1, 48, 64, 24, 864, 640,
     "jpg", "2019-07-08"},
    {"Pelvis_MR_Axial", "Pelvis, MR, axial", "pelvisAxial", "pelvis", 2, 1, 48, 64, 18, 864, 640,
     "jpg", "2019-07-09"},
    {"Pelvis_Radiograph", "Pelvis and hips, radiograph", "pelvisAP", "pelvis and hips", 7, 2, 44,
     70, 6, 1300, 1000, "jpg", "2022-08-20"},
    {"Thigh_MR_Axial", "Thigh, MR, axial", "thighAxial", "thigh", 2, 1, 60, 84, 24, 544, 640, "jpg",
     "2020-04-27"},
    {"Thigh_Drawn_Axial", "Thigh, drawn sections", "thighAxial", "thigh", 4, 1, 60, 84, 12, 680,
     800, "png", "2021-02-11"},
    {"Knee_MR_Sagittal", "Knee, MR, sagittal", "kneeSagittal", "knee", 2, 3, 78, 94, 20, 560, 700,
     "jpg", "2020-04-28"},
    {"Knee_Specimen_Large", "Knee, sagittal specimen, large", "kneeSagittal", "knee", 5, 3, 78, 94,
     6, 2048, 2048, "jpg", "2017-05-16"},
    {"Leg_CT_Axial", "Leg, CT, axial", "legAxial", "leg", 1, 1, 86, 112, 20, 640, 640, "jpg",
     "2019-11-04"},
    {"Leg_Sliced_Axial", "Leg, sliced specimen", "legAxial", "leg", 3, 1, 86, 112, 10, 800, 800,
     "jpg", "2017-01-09"},
    {"Foot_Radiograph", "Foot and ankle, lateral radiograph", "footLateral", "foot and ankle", 7, 3,
     106, 120, 6, 1400, 1000, "jpg", "2022-08-22"},
    {"Foot_Illustration", "Foot and ankle, layers", "footLateral", "foot and ankle", 6, 4, 106, 120,
     8, 1120, 800, "png", "2021-06-14"},
    {"Shoulder_MR_Coronal", "Shoulder, MR, coronal", "shoulderCoronal", "shoulder", 2, 2, 130, 140,
     18, 640, 640, "jpg", "2020-09-30"},
    {"Shoulder_CT_Coronal", "Shoulder, CT, coronal", "shoulderCoronal", "shoulder", 1, 2, 130, 140,
     16, 640, 640, "jpg", "2020-10-01"},
    {"Arm_MR_Axial", "Arm, MR, axial", "armAxial", "arm", 2, 1, 136, 156, 20, 600, 600, "jpg",
     "2020-10-02"},
    {"Arm_Drawn_Axial", "Arm, drawn sections", "armAxial", "arm", 4, 1, 136, 156, 10, 800, 800,
     "png", "2021-02-12"},
    {"Elbow_MR_Sagittal", "Elbow, MR, sagittal", "elbowSagittal", "elbow", 2, 3, 152, 162, 14, 840,
     600, "jpg", "2020-10-05"},
    {"Forearm_CT_Axial", "Forearm, CT, axial", "forearmAxial", "forearm", 1, 1, 158, 178, 20, 750,
     600, "jpg", "2019-12-02"},
    {"Forearm_Sliced_Axial", "Forearm, sliced specimen", "forearmAxial", "forearm", 3, 1, 158, 178,
     10, 1000, 800, "jpg", "2017-02-20"},
    {"Hand_Radiograph", "Hand and wrist, radiograph", "handPA", "hand and wrist", 7, 2, 174, 190, 6,
     900, 1200, "jpg", "2022-08-23"},
    {"Hand_3D", "Hand and wrist, turning model", "handPA", "hand and wrist", 5, 5, 174, 190, 12,
     750, 1000, "jpg", "2023-01-17"},
    {"Body_Overview", "The body from the front", "bodyFront", "whole body", 6, 4, 0, 120, 8, 640,
     1280, "png", "2021-05-01"},
    {"Arm_Vessels_Nerves", "Upper limb, vessels and nerves", "armFront", "upper limb", 6, 4, 130,
     190, 8, 576, 1280, "png", "2021-05-02"},
    {"Leg_Back_Layers", "Lower limb from behind", "legBack", "lower limb", 6, 4, 52, 120, 8, 512,
     1280, "png", "2021-05-04"},
    {"Face_Dissection", "Face, lateral dissection", "faceLateral", "face", 5, 4, 2, 16, 8, 1200,
     1000, "jpg", "2017-03-08"},
    {"Face_Sketches", "Face, sketches", "faceLateral", "face", 0, 0, 2, 16, 6, 960, 800, "png",
     "1998-04-01"},
    {"Trunk_3D", "Trunk organs, turning model", "trunkCoronal", "trunk", 5, 5, 14, 62, 16, 600, 800,
     "jpg", "2023-01-18"},
    {"Neck_Unsorted", "Neck, unsorted sections", "neckAxial", "neck", 0, 0, 8, 18, 7, 800, 640,
     "jpg", ""},
};

const char* const kTypeNames[] = {
    "Unspecified",   "CT",           "MR",         "Gross Sliced", "Slice Illustration",
    "Gross Anatomy", "Illustration", "Radiography"};
const char* const kOrientationNames[] = {"unspecified", "axial", "coronal", "sagittal", "2D", "3D"};

struct ObjectIndex {
  QHash<QString, int> idByName;
  QHash<int, int> categoryById;
};

const ObjectIndex& objects() {
  static const ObjectIndex index = [] {
    ObjectIndex o;
    for (const DemoTerms::Category& c : DemoTerms::allCategories()) {
      for (int i = 0; i < c.count; ++i) {
        const int id = DemoTerms::objectId(c.number, i);
        o.idByName.insert(QString::fromUtf8(c.terms[i].english), id);
        o.categoryById.insert(id, c.number);
      }
    }
    return o;
  }();
  return index;
}

// How picture i of n shows the scene, by the kind of series.
View viewOf(const SeriesPlan& s, int i, int n) {
  View v;
  const double f = n > 1 ? double(i) / (n - 1) : 0.5;
  switch (s.type) {
    case 7:  // radiographs: the same part, projected a little differently each time
      v.t = 0.5;
      v.rotation = -9 + 18 * f;
      v.xScale = 1.0 - 0.08 * std::abs(f - 0.5);
      break;
    case 6: {  // illustrations: layer after layer, from the bones outwards
      static const int steps[] = {
          1 << (10 - 7),
          (1 << (10 - 7)) | (1 << (11 - 7)) | (1 << (9 - 7)),
          (1 << (10 - 7)) | (1 << (11 - 7)) | (1 << (9 - 7)) | (1 << (8 - 7)) | (1 << (7 - 7)),
          0x0FFF & ~((1 << (12 - 7)) | (1 << (14 - 7))),
          0x0FFF & ~(1 << (12 - 7)),
          0x0FFF,
      };
      v.t = 0.5;
      v.layers = i < 6 ? steps[i] : 0x0FFF;
      v.xScale = i < 6 ? 1.0 : 0.92 + 0.08 * (i % 2);
      break;
    }
    default:
      if (s.orientation == 5) {  // a model turning about its vertical axis
        v.t = 0.5;
        v.xScale = std::max(0.35, std::cos((-70 + 140 * f) * M_PI / 180));
      } else {
        v.t = f;
      }
  }
  return v;
}

double taper(const DemoScenes::Element& e, double t) {
  double s = 1;
  const double edge = 0.12;
  if (e.t0 > 0) s *= std::min(1.0, (t - e.t0) / edge);
  if (e.t1 < 1) s *= std::min(1.0, (e.t1 - t) / edge);
  s = std::clamp(s, 0.0, 1.0);
  return 0.45 + 0.55 * std::sin(s * M_PI / 2);
}

double lerp(double a, double b, double t) { return a + (b - a) * t; }

// Two objects' dots closer than 0.005 of the picture read as one place; a little more is kept, so
// the four decimals the file keeps never bring two closer.
constexpr double kApart = 0.006;
// Distances in thirds of a pixel: a step across is 3, a step along a diagonal 4.
constexpr int kStep = 3, kDiagonal = 4;

// Where the dots of a picture sit: each on pixels where its own shape's paint shows in the
// picture's shape map, and apart from the other objects' dots placed before it, so a dot never
// names what lies over its shape, in a ring's hollow or beside it.
class DotPlaces {
 public:
  DotPlaces(QSize picture, const QList<Placed>& shapes) : picture_(picture), shapes_(shapes) {}

  // The place of shape k's dot, of the given diameter, where the whole dot lies on the shape's own
  // paint at its centre, apart from the other objects' dots: its centre. False where it does not.
  // The map is the picture's shape map, or one where shape k shows through where shapes add up.
  bool atCentre(const QImage& map, qsizetype k, int diameter, QPointF* at) {
    const Placed& shape = shapes_[k];
    const quint32 name = quint32(k + 1);
    const QPoint planned(int(shape.centre.x()), int(shape.centre.y()));
    // (A pixel more than the depth asked: the file's four decimals may move the dot a pixel.)
    const int radius = (reachOf(diameter) + kStep - 1) / kStep + 1;
    bool whole = apart(shape, shape.centre);
    for (int dy = -radius; dy <= radius && whole; ++dy)
      for (int dx = -radius; dx <= radius && whole; ++dx) {
        const QPoint p = planned + QPoint(dx, dy);
        if (dx * dx + dy * dy <= radius * radius)
          whole =
              map.rect().contains(p) &&
              (reinterpret_cast<const QRgb*>(map.constScanLine(p.y()))[p.x()] & 0xFFFFFF) == name;
      }
    if (!whole) return false;
    *at = shape.centre;
    remember(shape, *at);
    return true;
  }

  // The place of shape k's dot, of the given diameter, where it does not sit whole at the centre:
  // of the pixels of its paint apart from those dots, one deepest inside the paint (up to the
  // dot's radius), the nearest the centre among them. False where its paint shows nowhere apart
  // from those dots.
  bool deepest(const QImage& map, qsizetype k, int diameter, QPointF* at) {
    const Placed& shape = shapes_[k];
    // The shape's paint lies within its bounds, but for the half of a pen drawn along its edge.
    const int pen = int(0.25 * std::max({shape.rx, shape.ry, shape.width})) + 4;
    const QRect window = shape.bounds().toAlignedRect().adjusted(-pen, -pen, pen, pen) & map.rect();
    const quint32 name = quint32(k + 1);
    const int reach = reachOf(diameter);
    const QPoint planned(int(shape.centre.x()), int(shape.centre.y()));
    // The depth of every pixel of the shape's paint: its distance to the nearest pixel that is
    // not, in a frame of pixels that are not around the window.
    const int w = window.width(), h = window.height(), stride = w + 2;
    std::vector<int> depth(size_t(stride) * (h + 2), 0);
    for (int y = 0; y < h; ++y) {
      const QRgb* line =
          reinterpret_cast<const QRgb*>(map.constScanLine(window.top() + y)) + window.left();
      int* row = depth.data() + size_t(y + 1) * stride + 1;
      for (int x = 0; x < w; ++x) row[x] = (line[x] & 0xFFFFFF) == name;
    }
    int* d = depth.data();
    for (int i = stride + 1; i < stride * (h + 1) - 1; ++i) {
      if (!d[i]) continue;
      int v = std::min(d[i - 1], d[i - stride]) + kStep;
      v = std::min(v, std::min(d[i - stride - 1], d[i - stride + 1]) + kDiagonal);
      d[i] = v;
    }
    for (int i = stride * (h + 1) - 2; i > stride; --i) {
      if (!d[i]) continue;
      int v = std::min(d[i + 1], d[i + stride]) + kStep;
      v = std::min(v, std::min(d[i + stride + 1], d[i + stride - 1]) + kDiagonal);
      d[i] = std::min(d[i], v);
    }
    int bestDepth = 0;
    double bestOff = 0;
    QPointF best;
    for (int y = 0; y < h; ++y) {
      const int* row = d + size_t(y + 1) * stride + 1;
      for (int x = 0; x < w; ++x) {
        const int deep = std::min(row[x], reach);
        if (deep < kStep || deep < bestDepth) continue;
        const QPointF p(window.left() + x + 0.5, window.top() + y + 0.5);
        const QPointF off = p - shape.centre;
        const double away = QPointF::dotProduct(off, off);
        if (deep == bestDepth && away >= bestOff) continue;
        if (!apart(shape, p)) continue;
        bestDepth = deep;
        bestOff = away;
        best = p;
      }
    }
    if (bestDepth == 0) return false;
    // The centre itself where its pixel is among the deepest, and deep enough that the four
    // decimals the file keeps cannot take the dot off the shape.
    const QPoint inWindow = planned - window.topLeft();
    const bool centreIsBest =
        QRect(0, 0, w, h).contains(inWindow) && bestDepth >= 2 * kStep &&
        std::min(d[size_t(inWindow.y() + 1) * stride + inWindow.x() + 1], reach) == bestDepth &&
        apart(shape, shape.centre);
    *at = centreIsBest ? shape.centre : best;
    remember(shape, *at);
    return true;
  }

 private:
  // How deep in its shape's paint a dot of the diameter is asked to lie, in thirds of a pixel.
  static int reachOf(int diameter) { return std::max(kStep, diameter * kStep / 2); }
  // True when a dot of the shape's object at p lies apart from every other object's dot.
  bool apart(const Placed& shape, QPointF p) const {
    const double w = picture_.width(), h = picture_.height();
    for (const auto& [object, other] : placed_)
      if (object != shape.objectId &&
          std::hypot((p.x() - other.x()) / w, (p.y() - other.y()) / h) < kApart)
        return false;
    return true;
  }
  void remember(const Placed& shape, QPointF p) { placed_.append({shape.objectId, p}); }

  QSize picture_;
  const QList<Placed>& shapes_;
  QList<std::pair<int, QPointF>> placed_;
};

// The structures drawn on a picture, each with its dot where the picture shows it, as drawn.
void placeStructures(const SeriesPlan& s, PicturePlan* p) {
  const QList<Placed> shapes = layout(s, p->view);
  const bool addsUp = addsShapesUp(s);
  const QImage map = shapeMap(s, *p);
  DotPlaces places(s.size, shapes);
  for (qsizetype k = 0; k < shapes.size(); ++k) {
    const Placed& placed = shapes[k];
    if (!placed.objectId) continue;
    Structure st;
    st.objectId = placed.objectId;
    st.category = placed.category;
    st.bounds = placed.bounds();
    // A structure drawn over, or drawn not at all, where no dot can mark it, is not shown. Most
    // dots sit whole at their centre on the picture's map. Where shapes add up, that map shows a
    // shape within its own paint, and the shape's own map, to see all of that, is drawn only where
    // its dot does not sit so.
    const int diameter = dotDiameter(st.bounds, s.size);
    bool marked = places.atCentre(map, k, diameter, &st.centre);
    if (!marked && addsUp) {
      const QImage own = shapeMap(s, *p, k);
      marked = places.atCentre(own, k, diameter, &st.centre) ||
               places.deepest(own, k, diameter, &st.centre);
    } else if (!marked) {
      marked = places.deepest(map, k, diameter, &st.centre);
    }
    if (!marked) continue;
    p->structures.append(st);
  }
}

}  // namespace

quint32 stableHash(const QString& text) {
  quint32 h = 2166136261u;
  for (QChar c : text) {
    h ^= c.unicode();
    h *= 16777619u;
  }
  return h;
}

int objectIdOf(const QString& englishTerm) { return objects().idByName.value(englishTerm, 0); }
int categoryOf(int objectId) { return objects().categoryById.value(objectId, 0); }

QRectF Placed::bounds() const {
  if (shape == DemoScenes::Shape::Tube) {
    return QRectF(p0, p1).normalized().adjusted(-width, -width, width, width);
  }
  const double a = qDegreesToRadians(rotation);
  const double grow = shape == DemoScenes::Shape::Blob ? 1.12 : 1.0;
  const double hx = std::hypot(rx * std::cos(a), ry * std::sin(a)) * grow;
  const double hy = std::hypot(rx * std::sin(a), ry * std::cos(a)) * grow;
  return QRectF(centre.x() - hx, centre.y() - hy, 2 * hx, 2 * hy);
}

QList<Placed> layout(const SeriesPlan& series, const View& view) {
  const DemoScenes::Scene& scene = DemoScenes::scene(series.sceneKey);
  const double w = series.size.width(), h = series.size.height();
  // The scene's frame, as large as fits, centred, with a small margin.
  double fw = w * 0.94, fh = fw / scene.aspect;
  if (fh > h * 0.94) {
    fh = h * 0.94;
    fw = fh * scene.aspect;
  }
  QTransform toPixels;
  toPixels.translate(w / 2, h / 2);
  toPixels.rotate(view.rotation);
  toPixels.scale(view.xScale, 1);
  toPixels.translate(-fw / 2, -fh / 2);
  toPixels.scale(fw, fh);
  const double unit = std::min(fw, fh);

  QList<Placed> out;
  for (const DemoScenes::Element& e : scene.elements) {
    if (view.t < e.t0 || view.t > e.t1) continue;
    const int id = e.name ? objectIdOf(QString::fromUtf8(e.name)) : 0;
    const int category = id ? categoryOf(id) : 0;
    if (category && !(view.layers & (1 << (category - 7)))) continue;
    const double k = taper(e, view.t);
    for (int side = 0; side < (e.mirrored ? 2 : 1); ++side) {
      Placed p;
      p.element = &e;
      p.objectId = id;
      p.category = category;
      p.shape = e.shape;
      p.seed = stableHash(QString::fromUtf8(e.name ? e.name : "context")) + side * 7919u;
      auto mx = [&](double x) { return side ? 1.0 - x : x; };
      if (e.shape == DemoScenes::Shape::Tube) {
        p.p0 = toPixels.map(QPointF(mx(e.x0), e.y0));
        p.p1 = toPixels.map(QPointF(mx(e.x1), e.y1));
        p.width = lerp(e.rx0, e.rx1, view.t) * unit * k;
        p.centre = (p.p0 + p.p1) / 2;
      } else {
        p.centre = toPixels.map(QPointF(mx(lerp(e.x0, e.x1, view.t)), lerp(e.y0, e.y1, view.t)));
        p.rx = lerp(e.rx0, e.rx1, view.t) * fw * view.xScale * k;
        p.ry = lerp(e.ry0, e.ry1, view.t) * fh * k;
        p.rotation = (side ? -e.rotation : e.rotation) + view.rotation;
      }
      out.append(p);
    }
  }
  return out;
}

AtlasPlan plan() {
  AtlasPlan atlas;
  int id = 0;
  for (const SeriesRow& row : kSeries) {
    SeriesPlan s;
    s.id = ++id;
    s.folder = QString::fromUtf8(row.folder);
    s.title = QString::fromUtf8(row.title);
    s.sceneKey = QString::fromUtf8(row.scene);
    s.type = row.type;
    s.orientation = row.orientation;
    s.up = row.up;
    s.dn = row.dn;
    s.size = QSize(row.width, row.height);
    s.format = QString::fromUtf8(row.format);
    s.date = QString::fromUtf8(row.date);
    s.desc = QStringLiteral(
                 "%1 of the %2, %3 view, in %4 pictures. Drawn for the demo atlas: each "
                 "structure is a stylised shape at its usual place.")
                 .arg(QString::fromUtf8(kTypeNames[row.type]), QString::fromUtf8(row.region),
                      QString::fromUtf8(kOrientationNames[row.orientation]))
                 .arg(row.count);
    s.providerId = 1 + (s.id % 6);
    s.institutionId = 1 + (s.id % 4);
    for (int i = 0; i < row.count; ++i) {
      PicturePlan p;
      p.index = i;
      p.fileName = QStringLiteral("p%1.%2").arg(i + 1, 3, 10, QLatin1Char('0')).arg(s.format);
      p.view = viewOf(s, i, row.count);
      s.pictures.append(p);
    }
    atlas.series.append(s);
  }
  // Each picture's structures are found on its own drawing, apart from the other pictures'.
  std::vector<std::pair<const SeriesPlan*, PicturePlan*>> pictures;
  for (SeriesPlan& s : atlas.series)
    for (PicturePlan& p : s.pictures) pictures.emplace_back(&s, &p);
  QString never;
  sideBySide(
      pictures.size(),
      [&pictures](size_t i, QString*) {
        placeStructures(*pictures[i].first, pictures[i].second);
        return true;
      },
      &never);
  return atlas;
}

}  // namespace DemoAtlas
