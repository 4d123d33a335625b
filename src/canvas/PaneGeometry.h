#pragma once

#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QSize>

// The image pane's arithmetic, free of widgets: orientation codes, the fit of a picture to the
// window and the place of a relative position on the pane. Double to Integer truncates.
namespace PaneGeometry {

// True for the codes that show a stored W x H picture as H x W (2, 4, 6, 8).
bool swapsAxes(int code);
// The size of a stored picture shown under a code.
QSize shownSize(int code, QSize stored);

// Pane pixel of a relative position (fractions of the stored picture) for a pane of W x H.
QPoint toPane(int code, double u, double v, int width, int height);
// The relative position of the stored picture under a pane pixel: the inverse of toPane, so a
// dot moved under any code is stored where it shows.
QPointF toRelative(int code, int x, int y, int width, int height);

// What the window leaves for the pane.
struct Room {
  int windowWidth = 0;
  int windowHeight = 0;
  bool deityOpen = false;  // full-window view: 2 above and below instead of 45 and 120
  int labelStatus = 1;     // 3 reserves both margins of names
  int widthForLabels = 174;
  QRect keptClear = {};  // a part of the window the pane leaves uncovered (empty: none)
};

struct Fit {
  double factor = 1;  // the scale factor as computed, also when not applied
  bool scaled = false;
  int width = 1;  // pane size, odd, at least 1
  int height = 1;
  int left = 0;
  int top = 0;
  int percent = 100;  // 100 x factor, truncated
};

// Fits a shown picture of the given size into the room. A pane that would cover the part kept
// clear is narrower, so that it ends left of that part, or lower, so that it starts below it,
// whichever shows the picture larger.
Fit fit(QSize shown, const Room& room);

// The size of the scaled picture the pane paints: the shown size when the pane is within two
// pixels of it (the picture was not scaled), else the pane's size.
QSize scaledPictSize(QSize shown, int paneWidth, int paneHeight);

}  // namespace PaneGeometry
