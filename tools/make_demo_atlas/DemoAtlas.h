#pragma once

#include <QString>

#include "Plan.h"

namespace DemoAtlas {

struct Summary {
  int series = 0;
  int pictures = 0;
  int objects = 0;
};

// Writes the whole atlas into folder out: ZorData.sqlite and Rar_Azodav with one folder of
// pictures per series. Series folders of an earlier run are replaced; nothing else in out is
// touched. False with the reason in *error.
bool generate(const QString& out, Summary* summary, QString* error);

}  // namespace DemoAtlas
