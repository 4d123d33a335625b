#pragma once

#include <QString>

#include "Plan.h"

namespace DemoAtlas {
// Writes ZorData.sqlite for the plan into file; false with the reason in *error.
bool writeDatabase(const AtlasPlan& plan, const QString& file, QString* error);
}  // namespace DemoAtlas
