#pragma once

#include <QString>

#include "Plan.h"

namespace DemoAtlas {
// Writes the series' dot-data file into its folder with the viewer's own writer: dots on the
// structures drawn on each picture, labels on some pictures placed and coloured to stand out on
// the picture written there, captions and headings, and some pictures left without dots. The same
// file on every run.
bool writeDotData(const SeriesPlan& series, const QString& folder, QString* error);
}  // namespace DemoAtlas
