#pragma once

#include <QtGlobal>

// Display state of the main window's margin names, kept for the run only.
namespace Dp {
// 1 names off; 2 names off and the shown picture has no dots; 3 names on; 4 names on and the
// shown picture has no dots; 0 until the first series opens.
inline qint64 labelStatus = 0;
// Width in pixels of one margin column of names; 174 once the main window has opened.
inline qint64 widthForLabels = 0;

// The state after a picture is shown: without dots 1 becomes 2 and 3 becomes 4, with dots 2
// becomes 1 and 4 becomes 3. Any other state is reported ("Unanticipated:
// showPicture_indexPriPict") and stays as it was.
qint64 labelStatusAfterShowing(qint64 status, bool pictureHasDots);
// The picture pane keeps the two margin columns free only while the names are on over dots.
bool marginsReserved(qint64 status);
}  // namespace Dp
