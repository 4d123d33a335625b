#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QString>

#include "Scenes.h"

// What the demo atlas holds, decided before anything is drawn or written: the series, their
// pictures, and per picture the anatomical structures drawn on it and where. The same plan
// drives the pictures, the database rows and the dot-data files, so they always agree.
namespace DemoAtlas {

// One anatomical structure as drawn on one picture, in the picture's pixels.
struct Structure {
  int objectId = 0;  // uID of the object
  int category = 0;  // its uType
  QRectF bounds;     // the drawn shape's bounding box
  QPointF centre;    // where a dot naming it sits: on the shape's own paint as the picture shows it
};

// How one picture shows its series' scene.
struct View {
  double t = 0;         // slice position 0..1
  double rotation = 0;  // degrees, around the picture's centre
  double xScale = 1;    // narrowing across (a turn about the vertical axis)
  int layers = 0xFFFF;  // bit (category - 7) set for the categories drawn; context always drawn
};

struct PicturePlan {
  int index = 0;     // 0-based within the series
  QString fileName;  // inside the series folder
  View view;
  QList<Structure> structures;
};

struct SeriesPlan {
  int id = 0;      // fdID
  QString folder;  // fdName
  QString title;
  QString sceneKey;
  int type = 0;         // 0..7
  int orientation = 0;  // 0..5
  int up = 0;
  int dn = 0;
  QSize size;
  QString format;  // "jpg" or "png"
  QString date;
  QString desc;
  int providerId = 0;
  int institutionId = 0;
  QList<PicturePlan> pictures;
};

struct AtlasPlan {
  QList<SeriesPlan> series;
};

// A shape placed on a picture, in pixels.
struct Placed {
  const DemoScenes::Element* element = nullptr;
  int objectId = 0;  // 0 for context tissue
  int category = 0;  // 0 for context tissue
  DemoScenes::Shape shape = DemoScenes::Shape::Ellipse;
  QPointF centre;
  double rx = 0, ry = 0, rotation = 0;
  QPointF p0, p1;    // a tube's ends
  double width = 0;  // a tube's half-width
  quint32 seed = 0;  // shapes the outline of a blob
  QRectF bounds() const;
};

// The whole atlas; the same every time. A picture's structures are those whose own paint shows on
// it somewhere, as it is drawn.
AtlasPlan plan();
// The shapes of one picture, in drawing order.
QList<Placed> layout(const SeriesPlan& series, const View& view);
// Object id of a preferred English term (0 when the atlas has no such object).
int objectIdOf(const QString& englishTerm);
int categoryOf(int objectId);

// A stable hash of a text (the same in every run, unlike qHash).
quint32 stableHash(const QString& text);

}  // namespace DemoAtlas
