#pragma once

#include <QColor>
#include <QImage>

// Where a label of the demo atlas lies on its picture and in which colour, chosen from the
// picture's own pixels so that the label stands out there: light on dark ground, dark on light.
namespace DemoAtlas {

struct LabelPlace {
  double relativeX = 0;
  double relativeY = 0;
  QColor colour;
};

// A label's box of width x height pane pixels on the picture: the first of a few fixed places
// where the label's colour stands out clearly on the mean of the pixels under the box at every
// scale the viewer usually shows the picture at, else the place where it stands out most. The
// colour is the accent's light or dark shade where that stands out clearly, else white or black.
// The same picture always gives the same place and colour.
LabelPlace placeLabel(const QImage& picture, int width, int height, bool accent);

}  // namespace DemoAtlas
