#pragma once

#include <QObject>

// Draws the frame of every framed scroll area (text areas, lists) in screen pixels, as one line on
// each side at any density. Qt rounds each widget to whole screen pixels by its edges, but the
// style draws the frame in layout pixels: at a fractional density its lines fall half outside the
// area's pixels, where they are cut, or one pixel inside, leaving the window's grey between the
// line and the area's edge or contents. Here each line lies in the area's outermost screen pixels,
// as thick as the frame's width allows in whole screen pixels, and what lies between it and the
// contents is filled as the contents are. One-line fields with a frame get the same line over the
// style's rounded one. Watches every widget of the application once installed.
class AreaFrames : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};
