/*
 * Combines a colour's red, green and blue with a clamped transparency, turned round for Qt:
 * transparency 200 becomes alpha 55. A caught failure gives black.
 */
#include "controls/ColorTools.h"

#include <algorithm>

#include "common/ErrorHandling.h"

QColor ColorTools::GetTransparentColor(const QColor& c, qint64 alpha) {
  try {
    const int a = static_cast<int>(std::clamp<qint64>(alpha, 0, 255));
    // Qt counts alpha the other way round: 255 is opaque.
    return QColor(c.red(), c.green(), c.blue(), 255 - a);
  } catch (const RuntimeException& e) {
    ErrorHandling::ReportCatch(e, Location::module("ColorTools", "GetTransparentColor"));
    return QColor(Qt::black);
  }
}
