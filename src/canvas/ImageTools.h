#pragma once

#include <QImage>

// Whole-picture orientation transforms. Each takes a source picture and returns a new 32-bit
// picture turned or mirrored; the source is never changed. Every pixel's 32-bit value moves
// unchanged (alpha included). A failure is reported through the common catch block and gives a
// null picture.
namespace ImageTools {
// A quarter turn clockwise: source (x, y) lands at (H − 1 − y, x); the result is H × W.
QImage Rotate90cw(const QImage& source);
// A quarter turn anticlockwise: source (x, y) lands at (y, W − 1 − x); the result is H × W.
QImage Rotate90ccw(const QImage& source);
// A half turn: result (x, y) takes source (W − 1 − x, H − 1 − y).
QImage Rotate180QJZ(const QImage& source);
// Left-right mirror: result (x, y) takes source (W − 1 − x, y).
QImage HmirrorQJZ(const QImage& source);
// Top-bottom mirror: result (x, y) takes source (x, H − 1 − y).
QImage VmirrorQJZ(const QImage& source);
}  // namespace ImageTools
