#pragma once

#include <QWidget>

#include "controls/PaintFailures.h"

class QPainter;

// The transparency slider: a track between an opaque end and a transparent end, and a movable
// circle whose place on the track is the setting. The circle is painted in a blue as transparent
// as the setting, so the control shows what it sets.
//
// Use: the window sizes and places the control, connects ChangeTransparency, then calls
// Event_Open once (it fixes the geometry and raises ChangeTransparency with the starting
// setting). A side that is even is reported in a message box at opening: give odd sizes.
//
// Positions: p is the circle's left (horizontal) or top (vertical); the track runs from
// mvCrcMinLeftTop to mvCrcMaxLeftTop. The opaque end is the top of a vertical slider and the
// right of a horizontal one.
class TransparentControl : public QWidget {
  Q_OBJECT

 public:
  explicit TransparentControl(QWidget* parent = nullptr);

  // Diameter of the movable circle.
  int mvCrcDia = 0;
  // 1 horizontal, 2 vertical.
  int hrz1Vrt2 = 0;
  // Transparency alpha of the movable circle, 10 (opaque end) to 245.
  int transparency = 0;
  int mvCrcTop = 0;
  int mvCrcLeft = 0;
  int mLastClick = 0;
  // The part of the track between the two end squares, recorded by every paint.
  int middleHeight = 0;
  int middleWidth = 0;
  int middleTop = 0;
  int middleLeft = 0;
  bool downMiddle = false;
  bool downOpaque = false;
  bool downTransparent = false;
  // The setting the windows read: 0 opaque, 100 transparent.
  int opaque0_Transparent100 = 0;
  int mvCrcMaxLeftTop = 0;
  int mvCrcMinLeftTop = 0;
  // Zone of the press in progress: 0 none, 1 before the track, 2 beyond it, 3 on the circle,
  // 4 on the track beside the circle.
  int mouseDownLocation = 0;
  bool dragStarted = false;
  // Pointer coordinate along the track at a press on the circle; -1 after the release.
  int mouseDownExact = 0;
  // Circle position at that press.
  int mvCrcExactMouseDown = 0;

  // Opening: sizes, circle, track, starting place and setting; then raises ChangeTransparency.
  void Event_Open();
  // Sets the slider to a percentage (0 opaque .. 100 transparent); no repaint, no event.
  void OutsideSetTransparency(int value);
  // OutsideSetTransparency(0).
  void outsideMakeOpaque();

 Q_SIGNALS:
  // Raised once at opening and at every release of the mouse; read opaque0_Transparent100.
  void ChangeTransparency();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

  void Event_Paint(QPainter& g);
  // Records the zone of the press; true lets the drags and the release of this press come here.
  bool Event_MouseDown(int x, int y);
  // Moves the circle with the pointer, for a press on the circle.
  void Event_MouseDrag(int x, int y);
  // Sends the circle to an end after a click on that end, then raises ChangeTransparency.
  void Event_MouseUp(int x, int y);

  // Outlines the movable circle in the surface's present colour.
  void DrawMovableCircle(QPainter& g);
  // transparency and opaque0_Transparent100 from the circle's place.
  void EstablishTransparencyFromPositionOfCircle();
  void ConstructBackdrop();
  void EstablishMovableCirclePosition();
  void MakeHeightWidthReasonable();
  void EstablishMoveableCircleDiameter();
  void EstablishMinMaxMvCrcPosition();

 private:
  bool horizontal() const { return hrz1Vrt2 == 1; }
  // The circle's position along the track, and the pointer's coordinate along it.
  int position() const { return horizontal() ? mvCrcLeft : mvCrcTop; }
  void setPosition(int p);
  int along(int x, int y) const { return horizontal() ? x : y; }
  int zoneOf(int c) const;
  void drawCircle(QPainter& g, int x, int y, const QColor& fill);

  bool gesture_ = false;
  Qt::MouseButton gestureButton_ = Qt::NoButton;
  PaintFailures paintFailures_;
};
