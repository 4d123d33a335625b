/*
 * A slider whose circle moves between two end squares and sets a transparency, lying flat or
 * upright depending on its longer side. Event_Open prepares it in a fixed order: size, circle
 * diameter, track limits, circle position and then the values read from that position. After that
 * a drag or a click on an end square moves the circle and recomputes the values, while
 * OutsideSetTransparency goes the other way and places the circle from a percentage.
 * ChangeTransparency is emitted on opening and at a release, not during a drag.
 */
#include "controls/TransparentControl.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "common/ErrorHandling.h"
#include "common/RtrnBoolean.h"
#include "controls/ColorTools.h"
#include "platform/ScreenPixels.h"
#include "platform/UiServices.h"

namespace {
const QColor kBody = QColor::fromRgb(0xE6E6E6);
const QColor kBorder = QColor::fromRgb(0xB3B3B3);
const QColor kEndSquare = QColor::fromRgb(0xCCCCCC);
const QColor kPaleCircle = QColor::fromRgb(0xDBDAE6);
const QColor kBlueCircle = QColor::fromRgb(0x6666FF);
const QColor kOutline = QColor::fromRgb(0x000000);

const QString kOwner = QStringLiteral("TransparentControl");

Location eventWhere(const char* event) {
  return Location::customControlEvent(kOwner, QString::fromLatin1(event));
}
Location methodWhere(const char* method) {
  return Location::customControl(kOwner, QString::fromLatin1(method));
}
}  // namespace

TransparentControl::TransparentControl(QWidget* parent) : QWidget(parent) {
  setFocusPolicy(Qt::NoFocus);
}

// ---------------------------------------------------------------- opening

void TransparentControl::Event_Open() {
  // Each step reports its own failure; opening goes on with the next.
  MakeHeightWidthReasonable();
  // The order matters, because each step works from what the earlier ones stored: the diameter
  // from the corrected size, the limits from the diameter, and the transparency from limits and
  // position.
  EstablishMoveableCircleDiameter();
  EstablishMinMaxMvCrcPosition();
  EstablishMovableCirclePosition();
  EstablishTransparencyFromPositionOfCircle();
  try {
    Q_EMIT ChangeTransparency();
  } catch (const RuntimeException& e) {
    ErrorHandling::ReportCatch(e, eventWhere("Open"));
  }
}

void TransparentControl::MakeHeightWidthReasonable() {
  try {
    const QString malformed =
        QStringLiteral("Malformed transparency slider control. Dimensions need to be odd.");
    int w = width();
    int h = height();
    // The message does not stop the opening, and a control with both sides even shows it twice.
    // The size is then corrected below: 40 by 10 ends as 65 by 13.
    if (RtrnBoolean::rbIsEven(w)) UiServices::instance().messageBox(malformed);
    if (RtrnBoolean::rbIsEven(h)) UiServices::instance().messageBox(malformed);
    w = std::max(w, 13);
    h = std::max(h, 13);
    // Decided after both sides are raised to 13, and a square control counts as vertical.
    hrz1Vrt2 = h < w ? 1 : 2;
    // Only the cross side is made odd; the long side is only made long enough.
    if (horizontal()) {
      if (RtrnBoolean::rbIsEven(h)) ++h;
      // Five times the cross side leaves room for both end squares and a track that the circle can
      // travel along.
      w = std::max(w, 5 * h);
    } else {
      if (RtrnBoolean::rbIsEven(w)) ++w;
      h = std::max(h, 5 * w);
    }
    if (w != width() || h != height()) resize(w, h);
  } catch (const RuntimeException& e) {
    ErrorHandling::ReportCatch(e, methodWhere("MakeHeightWidthReasonable"));
  }
}

void TransparentControl::EstablishMoveableCircleDiameter() {
  try {
    // Leaves two pixels on either side of the circle, which matches the offset of 2 at which the
    // circles are drawn. A cross side of 17 gives a diameter of 13.
    mvCrcDia = (horizontal() ? height() : width()) - 4;
  } catch (const RuntimeException& e) {
    ErrorHandling::ReportCatch(e, methodWhere("EstablishMoveableCircleDiameter"));
  }
}

void TransparentControl::EstablishMinMaxMvCrcPosition() {
  try {
    const int longSide = horizontal() ? width() : height();
    const int crossSide = horizontal() ? height() : width();
    // These are limits for the circle's left or top edge, not its centre. For 101 by 17 they are
    // 18 and 70: the dividing lines are at 16 and 84, and the circle, covering 18 to 30 or 70 to
    // 82, stays one pixel clear of them.
    mvCrcMinLeftTop = crossSide + 1;
    mvCrcMaxLeftTop = longSide - crossSide - mvCrcDia - 1;
  } catch (const RuntimeException& e) {
    ErrorHandling::ReportCatch(e, methodWhere("EstablishMinMaxMvCrcPosition"));
  }
}

void TransparentControl::EstablishMovableCirclePosition() {
  try {
    // Opening puts the circle in the middle, so a value given through OutsideSetTransparency
    // before Event_Open is lost.
    if (horizontal()) {
      mvCrcTop = 2;
      mvCrcLeft = (width() - mvCrcDia) / 2;
    } else {
      mvCrcLeft = 2;
      mvCrcTop = (height() - mvCrcDia) / 2;
    }
  } catch (const RuntimeException& e) {
    ErrorHandling::ReportCatch(e, methodWhere("EstablishMovableCirclePosition"));
  }
}

void TransparentControl::EstablishTransparencyFromPositionOfCircle() {
  try {
    const int d = mvCrcMaxLeftTop - mvCrcMinLeftTop;
    // Only a slider that never opened has no track; it keeps its setting.
    if (d == 0) return;
    // The direction depends on the layout: the opaque end is on the right of a horizontal slider
    // but at the top of a vertical one. The offset is measured from that end.
    const int offset = horizontal() ? mvCrcMaxLeftTop - position() : position() - mvCrcMinLeftTop;
    const double t = static_cast<double>(offset) / static_cast<double>(d);
    // The result runs from 10 to 245, so the circle is never quite opaque or invisible. With
    // limits 18 and 70 and the circle at 57, t is 13 / 52 = 0.25, which gives 68.75, rounded to
    // 69, and a percentage of 25.
    transparency = static_cast<int>(std::round(10.0 + 235.0 * t));
    opaque0_Transparent100 = static_cast<int>(100.0 * t);
  } catch (const RuntimeException& e) {
    ErrorHandling::ReportCatch(e, methodWhere("EstablishTransparencyFromPositionOfCircle"));
  }
}

void TransparentControl::setPosition(int p) {
  if (horizontal())
    mvCrcLeft = p;
  else
    mvCrcTop = p;
}

// ---------------------------------------------------------------- outside control

void TransparentControl::OutsideSetTransparency(int value) {
  // Changes the state without a repaint or a signal; showing the new position is left to the
  // caller. The track limits must have been set by Event_Open first.
  try {
    // A percentage outside 0..100 would put the circle off the track.
    value = std::clamp(value, 0, 100);
    // The percentage is kept as given and not read back from the circle, because positions are
    // whole pixels. With limits 18 and 70, 100 percent puts the circle at 19, which would read
    // back as 98.
    opaque0_Transparent100 = value;
    const double fraction = value / 100.0;
    const double g = horizontal() ? 1.0 - fraction : fraction;
    // With limits 18 and 70, a horizontal slider at 25 percent gets 19 + 51 * 0.75, cut to 57.
    const int p = mvCrcMinLeftTop + 1 +
                  static_cast<int>(static_cast<double>(mvCrcMaxLeftTop - mvCrcMinLeftTop - 1) * g);
    setPosition(p);
    if (horizontal())
      mvCrcTop = 2;
    else
      mvCrcLeft = 2;
    transparency = static_cast<int>(std::round(10.0 + 235.0 * value / 100.0));
  } catch (const RuntimeException& e) {
    ErrorHandling::ReportCatch(e, methodWhere("OutsideSetTransparency"));
  }
}

void TransparentControl::outsideMakeOpaque() {
  try {
    OutsideSetTransparency(0);
  } catch (const RuntimeException& e) {
    ErrorHandling::ReportCatch(e, methodWhere("outsideMakeOpaque"));
  }
}

// ---------------------------------------------------------------- painting

void TransparentControl::paintEvent(QPaintEvent*) {
  QPainter g(this);
  Event_Paint(g);
}

void TransparentControl::Event_Paint(QPainter& g) {
  try {
    const int w = width();
    const int h = height();
    g.fillRect(1, 1, w - 2, h - 2, kBody);
    g.setPen(kBorder);
    g.drawRect(0, 0, w - 1, h - 1);
    if (horizontal()) {
      g.setPen(kBorder);
      g.drawLine(h - 1, 1, h - 1, h - 2);
      g.drawLine(w - h, 1, w - h, h - 2);
      g.fillRect(1, 1, h - 2, h - 2, kEndSquare);
      g.fillRect(w - h + 1, 1, h - 2, h - 2, kEndSquare);
      // Records the area between the end squares, without the dividing lines.
      middleLeft = h;
      middleTop = 1;
      middleWidth = w - 2 * h;
      middleHeight = h - 2;
      // The pale circle marks the transparent end and the blue one the opaque end. The vertical
      // branch swaps them, in step with the direction used for the transparency.
      drawCircle(g, 2, 2, kPaleCircle);
      drawCircle(g, w - h + 2, 2, kBlueCircle);
    } else {
      g.setPen(kBorder);
      g.drawLine(1, w - 1, w - 2, w - 1);
      g.drawLine(1, h - w, w - 2, h - w);
      g.fillRect(1, 1, w - 2, w - 2, kEndSquare);
      g.fillRect(1, h - w + 1, w - 2, w - 2, kEndSquare);
      middleLeft = 1;
      middleTop = w;
      middleWidth = w - 2;
      middleHeight = h - 2 * w;
      drawCircle(g, 2, 2, kBlueCircle);
      drawCircle(g, 2, h - w + 2, kPaleCircle);
    }
    // Drawn last so that it lies over the body. Its own fill previews the setting: at transparency
    // 128 the blue has a Qt alpha of 127 and the grey shows through.
    drawCircle(g, mvCrcLeft, mvCrcTop, ColorTools::GetTransparentColor(kBlueCircle, transparency));
  } catch (const RuntimeException& e) {
    paintFailures_.report(e, eventWhere("Paint"));
  }
}

void TransparentControl::drawCircle(QPainter& g, int x, int y, const QColor& fill) {
  const double d = mvCrcDia;
  g.save();
  g.setRenderHint(QPainter::Antialiasing, true);
  g.setPen(Qt::NoPen);
  g.setBrush(fill);
  g.drawEllipse(QRectF(x, y, d, d));
  // The outline runs along the inside of the circle's square, as the fill does.
  g.setBrush(Qt::NoBrush);
  g.setPen(QPen(kOutline, 1.0));
  // A one-pixel pen straddles its path, so moving the path in by half a pixel keeps the whole
  // outline within the circle's square.
  g.drawEllipse(QRectF(x + 0.5, y + 0.5, d - 1.0, d - 1.0));
  g.restore();
}

void TransparentControl::DrawMovableCircle(QPainter& g) {
  try {
    g.save();
    g.setRenderHint(QPainter::Antialiasing, true);
    g.setBrush(Qt::NoBrush);
    const double d = mvCrcDia;
    g.drawEllipse(QRectF(mvCrcLeft + 0.5, mvCrcTop + 0.5, d - 1.0, d - 1.0));
    g.restore();
  } catch (const RuntimeException& e) {
    ErrorHandling::ReportCatch(e, methodWhere("DrawMovableCircle"));
  }
}

void TransparentControl::ConstructBackdrop() {
  // Every paint draws the whole control from its properties; there is no backdrop to keep.
}

// ---------------------------------------------------------------- mouse

int TransparentControl::zoneOf(int c) const {
  // One coordinate along the slider decides the zone. With limits 18 and 70, diameter 13 and the
  // circle at 44, below 18 is zone 1, above 83 is zone 2, 44 to 57 is the circle (3) and the rest
  // is bare track (4).
  if (c < mvCrcMinLeftTop) return 1;
  if (c > mvCrcMaxLeftTop + mvCrcDia) return 2;
  const int p = position();
  if (p <= c && c <= p + mvCrcDia) return 3;
  return 4;
}

bool TransparentControl::Event_MouseDown(int x, int y) {
  try {
    const int c = along(x, y);
    mouseDownLocation = zoneOf(c);
    if (mouseDownLocation == 3) {
      // Both the pointer and the circle's position are kept, because the drag works from their
      // difference.
      mouseDownExact = c;
      mvCrcExactMouseDown = position();
    }
    return true;
  } catch (const RuntimeException& e) {
    ErrorHandling::ReportCatch(e, eventWhere("MouseDown"));
    return false;
  }
}

void TransparentControl::Event_MouseDrag(int x, int y) {
  try {
    // Only a press on the circle drags. Elsewhere the move changes nothing.
    if (mouseDownLocation != 3) return;
    dragStarted = true;
    // The circle follows the pointer and keeps the offset at which it was grabbed.
    int p = along(x, y) + mvCrcExactMouseDown - mouseDownExact;
    // Mouse moves go on arriving outside the widget while the button is held, so the circle has to
    // be stopped at the ends of its track.
    if (p < mvCrcMinLeftTop) p = mvCrcMinLeftTop;
    if (p > mvCrcMaxLeftTop) p = mvCrcMaxLeftTop;
    setPosition(p);
    EstablishTransparencyFromPositionOfCircle();
    update();
  } catch (const RuntimeException& e) {
    ErrorHandling::ReportCatch(e, eventWhere("MouseDrag"));
  }
}

void TransparentControl::Event_MouseUp(int x, int y) {
  try {
    const int m = zoneOf(along(x, y));
    // Press and release must fall in the same zone, so leaving an end square before the release
    // cancels the jump.
    if (m == mouseDownLocation) {
      // A click on an end square sends the circle to that end.
      if (m == 1) {
        setPosition(mvCrcMinLeftTop);
        update();
      } else if (m == 2) {
        setPosition(mvCrcMaxLeftTop);
        update();
      }
    }
    // Has to follow setPosition, since the values are worked out from where the circle now is.
    EstablishTransparencyFromPositionOfCircle();
    mouseDownLocation = 0;
    dragStarted = false;
    mouseDownExact = -1;
    // Emitted after the press state is cleared, and for any release handled here, even if the
    // circle did not move.
    Q_EMIT ChangeTransparency();
  } catch (const RuntimeException& e) {
    ErrorHandling::ReportCatch(e, eventWhere("MouseUp"));
  }
}

void TransparentControl::mousePressEvent(QMouseEvent* event) {
  event->accept();
  // One gesture at a time: a press of another button must not overwrite the grab point of a
  // running drag.
  if (gesture_) return;
  const QPoint p = ScreenPixels::pixelUnder(event->position());
  gesture_ = Event_MouseDown(p.x(), p.y());
  if (gesture_) gestureButton_ = event->button();
}

void TransparentControl::mouseMoveEvent(QMouseEvent* event) {
  event->accept();
  if (!gesture_) return;
  const QPoint p = ScreenPixels::pixelUnder(event->position());
  Event_MouseDrag(p.x(), p.y());
}

void TransparentControl::mouseReleaseEvent(QMouseEvent* event) {
  event->accept();
  // Releases of other buttons are ignored, so the drag lasts until its own button comes up.
  if (!gesture_ || event->button() != gestureButton_) return;
  gesture_ = false;
  const QPoint p = ScreenPixels::pixelUnder(event->position());
  Event_MouseUp(p.x(), p.y());
}
