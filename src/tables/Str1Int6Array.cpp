#include "tables/Str1Int6Array.h"

#include <cstring>

QString Str1Int6Array::cellMessage(const char* operation) {
  // get3 has always named the whole class.
  if (std::strcmp(operation, "get3") == 0) return QStringLiteral("Exception:Str1Int6Array:get3");
  return QStringLiteral("Exception:Str1Int6:") + QLatin1String(operation);
}
