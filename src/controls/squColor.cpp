#include "controls/squColor.h"

#include <QPainter>

#include "common/ErrorHandling.h"

namespace {
const QColor kDarkEdge = QColor::fromRgb(0x464646);
const QColor kLightEdge = QColor::fromRgb(0xC8C8C8);
}  // namespace

squColor::squColor(QWidget* parent) : QWidget(parent) { setFocusPolicy(Qt::NoFocus); }

void squColor::paintEvent(QPaintEvent*) {
  QPainter g(this);
  Event_Paint(g);
}

void squColor::Event_Paint(QPainter& g) {
  try {
    const int w = width();
    const int h = height();
    g.fillRect(0, 0, w, h, MyColor);
    // Each edge fills a whole pixel of the swatch: a pen's line is centred on the pixel's
    // corner, which on a screen of 1.5 or 2 pixels per layout pixel leaves a strip of the
    // colour outside the right and bottom edges.
    g.fillRect(w - 1, 0, 1, h, kDarkEdge);
    g.fillRect(0, h - 1, w, 1, kDarkEdge);
    // The light edges come last, so the two corners where light meets dark are light.
    g.fillRect(0, 0, 1, h, kLightEdge);
    g.fillRect(0, 0, w, 1, kLightEdge);
  } catch (const RuntimeException& e) {
    paintFailures_.report(e, Location::customControlEvent("squColor", "Paint"));
  }
}

void squColor::TurnMyColor() {
  try {
    update();
  } catch (const RuntimeException& e) {
    ErrorHandling::ReportCatch(e, Location::customControl("squColor", "TurnMyColor"));
  }
}

void squColor::RestoreDefaultColor() {
  try {
    MyColor = DefaultColor;
    TurnMyColor();
  } catch (const RuntimeException& e) {
    ErrorHandling::ReportCatch(e, Location::cls("squColor", "RestoreDefaultColor"));
  }
}
