#pragma once

#include <QList>
#include <QString>

// Stylised anatomical scenes. A scene is a set of shapes in unit coordinates (0..1 across and
// down a frame of the scene's aspect); a series shows it at slice positions t from 0 to 1, and
// shapes grow, shrink and move with t, so consecutive pictures read like a stack of sections.
namespace DemoScenes {

enum class Shape {
  Blob,     // organic outline around an ellipse
  Ellipse,  // round vessel, nerve or duct in section
  Ring,     // bone in section: cortex around marrow
  Tube,     // a structure along its length, from (x0,y0) to (x1,y1), half-width r0..r1
};

// Unnamed tissue drawn for context.
enum Tissue { kNamed = 0, kSkin = 1, kSoftTissue = 2, kAir = 3 };

struct Element {
  const char* name;  // preferred English term of the object, or null for context tissue
  Shape shape;
  float x0, y0, rx0, ry0;  // at t = 0
  float x1, y1, rx1, ry1;  // at t = 1
  float rotation;          // degrees
  float t0, t1;            // shown while t0 <= t <= t1
  bool mirrored;           // drawn again mirrored left-right
  int tissue;
};

struct Scene {
  QString key;
  double aspect;            // width / height of the frame
  QList<Element> elements;  // in drawing order
};

const QList<Scene>& scenes();
const Scene& scene(const QString& key);

}  // namespace DemoScenes
