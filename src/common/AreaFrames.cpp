#include "common/AreaFrames.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QRegion>
#include <QScrollBar>
#include <QStyleOptionFrame>
#include <cmath>

namespace {
// The frame's colour on each side as the style draws it at one screen pixel per layout pixel:
// left, top, right, bottom.
struct SideColours {
  QColor left, top, right, bottom;
};

SideColours styleColours(const QAbstractScrollArea* area) {
  constexpr int kSide = 9;
  QStyleOptionFrame frame;
  frame.initFrom(area);
  frame.rect = QRect(0, 0, kSide, kSide);
  frame.frameShape = area->frameShape();
  frame.lineWidth = area->lineWidth();
  frame.midLineWidth = area->midLineWidth();
  if (area->frameShadow() == QFrame::Sunken)
    frame.state |= QStyle::State_Sunken;
  else if (area->frameShadow() == QFrame::Raised)
    frame.state |= QStyle::State_Raised;
  QImage sample(kSide, kSide, QImage::Format_ARGB32_Premultiplied);
  sample.fill(area->palette().color(QPalette::Window));
  {
    QPainter painter(&sample);
    area->style()->drawControl(QStyle::CE_ShapedFrame, &frame, &painter, area);
  }
  const int mid = kSide / 2;
  return {sample.pixelColor(0, mid), sample.pixelColor(mid, 0), sample.pixelColor(kSide - 1, mid),
          sample.pixelColor(mid, kSide - 1)};
}

// The screen pixels Qt gives a rectangle of the widget: each edge rounded to the nearest one.
QRect screenPixels(const QTransform& toScreen, const QRect& rect) {
  const QRectF r = toScreen.mapRect(QRectF(rect));
  return QRect(QPoint(qRound(r.left()), qRound(r.top())),
               QPoint(qRound(r.left() + r.width()) - 1, qRound(r.top() + r.height()) - 1));
}

// Where the area shows both scroll bars, the corner between them, as the area draws it.
void drawCorner(QAbstractScrollArea* area, QPainter* painter) {
  const QWidget* across = area->horizontalScrollBar();
  const QWidget* down = area->verticalScrollBar();
  if (!across->isVisibleTo(area) || !down->isVisibleTo(area)) return;
  // Each bar lies in a holder of the area's own.
  if (across->parentWidget() != area) across = across->parentWidget();
  if (down->parentWidget() != area) down = down->parentWidget();
  QStyleOption corner;
  corner.initFrom(area);
  corner.rect = QRect(down->x(), across->y(), down->width(), across->height());
  area->style()->drawPrimitive(QStyle::PE_PanelScrollAreaCorner, &corner, painter, area);
}

// The frame in the area's outermost screen pixels, one line a side, and the room between it and
// the contents (the viewport and the scroll bars) in the contents' colour.
void drawFrame(QAbstractScrollArea* area) {
  QPainter painter(area);
  drawCorner(area, &painter);
  const QTransform toScreen = painter.deviceTransform();
  const QTransform toLayout = toScreen.inverted();
  const QRect outer = screenPixels(toScreen, area->rect());
  const QRect inner = screenPixels(toScreen, area->contentsRect());
  const auto fill = [&](const QRect& pixels, const QColor& colour) {
    painter.fillRect(toLayout.mapRect(QRectF(pixels)), colour);
  };
  const QWidget* viewport = area->viewport();
  const QColor contents = viewport->palette().color(viewport->backgroundRole());
  // One screen pixel below a density of 2: the frame's own width in whole screen pixels.
  const int width = std::max(
      1, static_cast<int>(std::floor(area->frameWidth() * area->devicePixelRatioF() + 1e-6)));
  for (const QRect& pixels : QRegion(outer.adjusted(width, width, -width, -width)) - inner)
    fill(pixels, contents);
  const SideColours colours = styleColours(area);
  fill(QRect(outer.left(), outer.top(), width, outer.height()), colours.left);
  fill(QRect(outer.right() - width + 1, outer.top(), width, outer.height()), colours.right);
  fill(QRect(outer.left(), outer.top(), outer.width(), width), colours.top);
  fill(QRect(outer.left(), outer.bottom() - width + 1, outer.width(), width), colours.bottom);
}

// A one-line field's frame and inside as the style draws them for its state (focus, read-only,
// enabled) at one screen pixel per layout pixel: the colour of each side's line, and of the
// inside.
struct FieldColours {
  SideColours sides;
  QColor inside;
};

QStyleOptionFrame fieldOption(const QLineEdit* field, const QRect& rect) {
  QStyleOptionFrame frame;
  frame.initFrom(field);
  frame.rect = rect;
  frame.lineWidth = field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, field);
  frame.midLineWidth = 0;
  frame.state |= QStyle::State_Sunken;
  if (field->isReadOnly()) frame.state |= QStyle::State_ReadOnly;
  frame.features = QStyleOptionFrame::None;
  return frame;
}

FieldColours fieldColours(const QLineEdit* field) {
  constexpr int kSide = 9;
  const QStyleOptionFrame frame = fieldOption(field, QRect(0, 0, kSide, kSide));
  QImage sample(kSide, kSide, QImage::Format_ARGB32_Premultiplied);
  sample.fill(field->palette().color(QPalette::Window));
  {
    QPainter painter(&sample);
    field->style()->drawPrimitive(QStyle::PE_PanelLineEdit, &frame, &painter, field);
  }
  const int mid = kSide / 2;
  return {{sample.pixelColor(0, mid), sample.pixelColor(mid, 0), sample.pixelColor(kSide - 1, mid),
           sample.pixelColor(mid, kSide - 1)},
          sample.pixelColor(mid, mid)};
}

// The screen pixels wholly inside a rectangle of the widget.
QRect wholePixels(const QTransform& toScreen, const QRect& rect) {
  const QRectF r = toScreen.mapRect(QRectF(rect));
  return QRect(QPoint(static_cast<int>(std::ceil(r.left() - 1e-6)),
                      static_cast<int>(std::ceil(r.top() - 1e-6))),
               QPoint(static_cast<int>(std::floor(r.right() + 1e-6)) - 1,
                      static_cast<int>(std::floor(r.bottom() + 1e-6)) - 1));
}

// The field as it draws itself, then its frame over the style's: one line a side in its
// outermost screen pixels, as the framed areas have, square at the corners. The style draws its
// frame in layout pixels, rounded, with a shadow row or the focus's glow just inside it, the
// glow's corners a little further in, and leaves the window showing between them; at a
// fractional density each is blended into the screen pixels it partly covers. So the style's
// panel is drawn again alone at the field's own screen pixels, and every pixel where it shows
// anything but the inside is filled as the inside is, short of where the text may start: two
// layout pixels inside the frame.
void drawField(QLineEdit* field, QEvent* paint) {
  static_cast<QObject*>(field)->event(paint);
  QPainter painter(field);
  const QTransform toScreen = painter.deviceTransform();
  const QTransform toLayout = toScreen.inverted();
  const auto fill = [&](const QRect& pixels, const QColor& colour) {
    painter.fillRect(toLayout.mapRect(QRectF(pixels)), colour);
  };
  const QStyleOptionFrame option = fieldOption(field, field->rect());
  const int frameWidth = option.lineWidth;
  const int clear = frameWidth + 2;
  const QRect outer = screenPixels(toScreen, field->rect());
  const QRect text = wholePixels(toScreen, field->rect().adjusted(clear, clear, -clear, -clear));
  const FieldColours colours = fieldColours(field);
  QImage panel(outer.size(), QImage::Format_ARGB32_Premultiplied);
  panel.fill(Qt::transparent);
  {
    QPainter style(&panel);
    style.setTransform(toScreen * QTransform::fromTranslate(-outer.left(), -outer.top()));
    field->style()->drawPrimitive(QStyle::PE_PanelLineEdit, &option, &style, field);
  }
  const QRgb inside = colours.inside.rgba();
  for (int y = 0; y < panel.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(panel.constScanLine(y));
    const auto marked = [&](int x) {
      return row[x] != inside && !text.contains(outer.left() + x, outer.top() + y);
    };
    for (int x = 0; x < panel.width(); ++x) {
      if (!marked(x)) continue;
      const int from = x;
      while (x + 1 < panel.width() && marked(x + 1)) ++x;
      fill(QRect(outer.left() + from, outer.top() + y, x - from + 1, 1), colours.inside);
    }
  }
  const int width =
      std::max(1, static_cast<int>(std::floor(frameWidth * field->devicePixelRatioF() + 1e-6)));
  fill(QRect(outer.left(), outer.top(), width, outer.height()), colours.sides.left);
  fill(QRect(outer.right() - width + 1, outer.top(), width, outer.height()), colours.sides.right);
  fill(QRect(outer.left(), outer.top(), outer.width(), width), colours.sides.top);
  fill(QRect(outer.left(), outer.bottom() - width + 1, outer.width(), width), colours.sides.bottom);
}

QLineEdit* framedField(QObject* object) {
  auto* field = qobject_cast<QLineEdit*>(object);
  return field && field->hasFrame() ? field : nullptr;
}

QAbstractScrollArea* framedArea(QObject* object) {
  auto* area = qobject_cast<QAbstractScrollArea*>(object);
  return area && area->frameShape() != QFrame::NoFrame && area->frameWidth() > 0 ? area : nullptr;
}
}  // namespace

bool AreaFrames::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::Paint || !watched->isWidgetType())
    return QObject::eventFilter(watched, event);
  if (QAbstractScrollArea* area = framedArea(watched)) {
    // In place of the area's own painting: the style's frame and the scroll bars' corner.
    drawFrame(area);
    return true;
  }
  if (QLineEdit* field = framedField(watched)) {
    drawField(field, event);
    return true;
  }
  return QObject::eventFilter(watched, event);
}
