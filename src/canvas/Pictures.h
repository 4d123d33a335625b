#pragma once

#include <QImage>

// Helpers shared by the transforms, dots, labels and the image pane: every picture they make
// goes through make(), so the size rule and its message are the same everywhere.
namespace Pictures {
// The sides a picture may have.
inline constexpr int kMinSide = 1;
inline constexpr int kMaxSide = 32767;

// A new 32-bit picture of width × height. A side outside 1..32767 raises OutOfBoundsException
// "Width/Height needs to be in the range 1-32767". A picture the system cannot allocate comes
// back null (the callers report that as out of memory).
QImage make(int width, int height, QImage::Format format = QImage::Format_ARGB32_Premultiplied);

// The same, a 32-bit format only, with every row starting on a 64-byte line: rows are padded to
// whole lines, so a writer can fill each line at once with streaming stores. Same size rule;
// a picture the system cannot allocate raises std::bad_alloc.
QImage makeLineAligned(int width, int height, QImage::Format format);

// Pane positions stay within this far off the pane either way: a position read from a file is
// kept as read, and the sums drawing makes of pixel positions must not overflow.
inline constexpr int kMaxPanePosition = 1 << 24;

// A double cut to an Integer by dropping its fraction, saturated to ±kMaxPanePosition; NaN
// gives 0. Positions come from fractions read from files, and a plain cast of a huge or NaN
// value is undefined behaviour.
int truncToInt(double value);
}  // namespace Pictures
