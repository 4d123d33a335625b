#pragma once

#include <QImage>
#include <QList>
#include <QRect>

#include "Plan.h"

namespace DemoAtlas {
// Draws one picture of a series, in the style of the series' type.
QImage render(const SeriesPlan& series, const PicturePlan& picture);
// The same picture as a map of what shows where: drawn by the same calls with the same paths, in
// the same order, but flat and unsmoothed, each pixel holding in its low 24 bits the index + 1 in
// layout() of the shape whose own paint shows there, and 0 where none's does (the ground, tissue
// drawn for context, a ring's hollow). Where the picture adds its shapes up, each structure shows
// through those drawn after it: given a shape to show through (its index in layout()), the map
// names it wherever its own paint is drawn; else the structure drawn last is taken to show.
QImage shapeMap(const SeriesPlan& series, const PicturePlan& picture, qsizetype through = -1);
// True for the series whose pictures add their shapes up, as radiographs do.
bool addsShapesUp(const SeriesPlan& series);

// True for the series whose pictures carry texts in their corners, as scans and radiographs do.
bool drawsCornerTexts(const SeriesPlan& series);
// Where the series' title is drawn into the top left of its pictures, in picture pixels; empty
// where none is drawn.
QRect titleLine(const SeriesPlan& series);
// Every text drawn into a picture's corners (the title line first), in picture pixels.
QList<QRect> cornerTexts(const SeriesPlan& series, const PicturePlan& picture);
}  // namespace DemoAtlas
