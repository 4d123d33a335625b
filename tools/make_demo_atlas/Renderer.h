#pragma once

#include <QImage>

#include "Plan.h"

namespace DemoAtlas {
// Draws one picture of a series, in the style of the series' type.
QImage render(const SeriesPlan& series, const PicturePlan& picture);
}  // namespace DemoAtlas
