/*
 * Answers the tests' questions about a demo picture from the generator's own plan. A series is
 * found by its folder, then a picture by its file name, and the generator's layout and drawing
 * functions are called on what was found. The plan is built on first use and shared by the
 * lookups. An unknown folder or picture gives an empty rectangle, a null image or an empty list.
 */
#include "GeneratorPlan.h"

#include "LabelColour.h"
#include "Plan.h"
#include "Renderer.h"

namespace GeneratorPlan {

namespace {
const DemoAtlas::AtlasPlan& atlasPlan() {
  static const DemoAtlas::AtlasPlan plan = DemoAtlas::plan();
  return plan;
}
}  // namespace

QRect titleLine(const QString& seriesFolder) {
  for (const DemoAtlas::SeriesPlan& s : atlasPlan().series)
    if (s.folder == seriesFolder) return DemoAtlas::titleLine(s);
  return {};
}

QImage objectMap(const QString& seriesFolder, const QString& pictureName, qint64 through) {
  for (const DemoAtlas::SeriesPlan& s : atlasPlan().series) {
    if (s.folder != seriesFolder) continue;
    for (const DemoAtlas::PicturePlan& p : s.pictures) {
      if (p.fileName != pictureName) continue;
      const QList<DemoAtlas::Placed> shapes = DemoAtlas::layout(s, p.view);
      QImage objects(s.size, QImage::Format_RGB32);
      // Names in objects the object of each shape the map names, or of the one shape given alone.
      const auto name = [&](const QImage& map, qsizetype only) {
        for (int y = 0; y < map.height(); ++y) {
          const QRgb* from = reinterpret_cast<const QRgb*>(map.constScanLine(y));
          QRgb* to = reinterpret_cast<QRgb*>(objects.scanLine(y));
          for (int x = 0; x < map.width(); ++x) {
            // The map numbers shapes from 1 by their place in the layout: 3 means shapes[2], while
            // 0 gives -1, no shape.
            const qsizetype shape = qsizetype(from[x] & 0xFFFFFF) - 1;
            if (only < 0)
              to[x] = shape >= 0 && shape < shapes.size() ? QRgb(shapes[shape].objectId) : 0;
            else if (shape == only)
              to[x] = QRgb(shapes[shape].objectId);
          }
        }
      };
      // This pass goes first because it writes each pixel the map covers, and a new QImage starts
      // uninitialised; the pass below overwrites just its own shape's pixels.
      name(DemoAtlas::shapeMap(s, p), -1);
      if (through && DemoAtlas::addsShapesUp(s))
        for (qsizetype k = 0; k < shapes.size(); ++k)
          if (shapes[k].objectId == through) name(DemoAtlas::shapeMap(s, p, k), k);
      return objects;
    }
  }
  return {};
}

QList<qint64> objectsOn(const QString& seriesFolder, const QString& pictureName) {
  QList<qint64> objects;
  for (const DemoAtlas::SeriesPlan& s : atlasPlan().series) {
    if (s.folder != seriesFolder) continue;
    for (const DemoAtlas::PicturePlan& p : s.pictures) {
      if (p.fileName != pictureName) continue;
      // ID 0 marks a shape that belongs to no object; an object laid out in several shapes is
      // listed once.
      for (const DemoAtlas::Placed& shape : DemoAtlas::layout(s, p.view))
        if (shape.objectId && !objects.contains(shape.objectId)) objects << shape.objectId;
    }
  }
  return objects;
}

QList<PaneGeometry::Room> labelRooms(QSize picture) { return DemoAtlas::labelRooms(picture); }

QPointF labelPlace(const QString& picturePath, const DotDataFile::DtxtRecord& label,
                   const QList<DotDataFile::DotRecord>& dots) {
  DemoAtlas::LabelPlace place;
  QString error;
  // (-1, -1) marks a failed placement.
  if (!DemoAtlas::placeLabel(picturePath, label, {}, dots, false, &place, &error)) return {-1, -1};
  return {place.relativeX, place.relativeY};
}

}  // namespace GeneratorPlan
