#pragma once

#include <QColor>

// Colour helpers of the drawn controls.
namespace ColorTools {
// The colour's red, green and blue with a transparency alpha (0 opaque, 255 invisible), the
// alpha first brought into 0..255; the colour's own alpha is dropped.
QColor GetTransparentColor(const QColor& c, qint64 alpha);
}  // namespace ColorTools
