#pragma once

#include <QRect>
#include <QSize>
#include <QStringList>

// Where the chooser puts its description area and its preview, in window pixels.
namespace PreviewLayout {

inline constexpr int kPreviewLeft = 280;
inline constexpr int kPreviewTop = 480;
inline constexpr QSize kDesignBox{246, 172};

struct Widths {
  int descriptionLeft = 538;
  int descriptionWidth = 484;
  int previewWidth = 246;
};

// The description area's left edge and width and the preview box's width for a window width.
Widths forWindowWidth(int windowWidth);

// The rectangle of a picture of w x h fitted into a box of W x H whose top-left corner is
// (left, top): the full height centred across when the box is relatively wider, else the full
// width centred down.
QRect fit(int boxLeft, int boxTop, int W, int H, int w, int h);

// The row of the preview picture among n pictures sorted by name: the middle one (n / 2).
inline int middleRow(int n) { return n / 2; }

}  // namespace PreviewLayout
