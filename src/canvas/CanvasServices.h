#pragma once

#include <QColor>

// The category colours that dots need from the anatomy lookups. They stand in until that module
// lands; the bodies then forward to it.
namespace CanvasServices {
// The colour of a category number (7..18; 19 as 7, 20 as 10; anything else black).
QColor categoryColor(int categoryNumber);
// The contrasting colour of a category number, by the same rules.
QColor categoryColorOpp(int categoryNumber);
}  // namespace CanvasServices
