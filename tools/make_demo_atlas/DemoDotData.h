#pragma once

#include <QRectF>
#include <QSize>
#include <QString>

#include "Plan.h"

namespace DemoAtlas {
// The diameter of a structure's dot, in picture pixels, from the editing mode's ladder: it follows
// the size of the structure's drawn shape (its bounding box) on the picture.
int dotDiameter(const QRectF& bounds, const QSize& picture);

// Writes the series' dot-data file into its folder with the viewer's own writer: dots on the
// structures drawn on each picture, labels on some pictures placed and coloured to stand out on
// the picture written there, captions and headings, and some pictures left without dots. The same
// file on every run.
bool writeDotData(const SeriesPlan& series, const QString& folder, QString* error);
}  // namespace DemoAtlas
