#pragma once

#include <QColor>
#include <QString>

// What dots and labels need from the anatomy lookups and the text measuring of the common
// utilities. These stand in until those modules land; the bodies then forward to them.
namespace CanvasServices {
// The colour of a category number (7..18; 19 as 7, 20 as 10; anything else black).
QColor categoryColor(int categoryNumber);
// The contrasting colour of a category number, by the same rules.
QColor categoryColorOpp(int categoryNumber);
// Width in pixels of the text drawn bold in the named font at the given size.
double widthDrawStringBold(const QString& fontName, int textSize, const QString& text);
// Line height of the named font at the given size, bold, with the fraction dropped.
int heightDrawStringBold(const QString& fontName, int textSize);
}  // namespace CanvasServices
