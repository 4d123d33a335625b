#pragma once

#include <QImage>
#include <QList>
#include <QSize>

// What the image pane needs of the window that holds it. The main window implements it; tests
// give the pane a small stand-in, so the pane builds and paints on its own offscreen.
class AnaCanvasHost {
 public:
  virtual ~AnaCanvasHost() = default;

  // True while the full-window view with the floating palette is on.
  virtual bool winDeityOpen() const = 0;
  // The open series' thumbnails, by picture index (empty when none were made).
  virtual QList<QImage> apThumb() const = 0;
  // The size of the window's content area that the pane is placed in.
  virtual QSize canvasWindowSize() const = 0;
};
