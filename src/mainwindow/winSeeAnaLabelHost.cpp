/*
 * Lets the label placement read and change the main window through the PaneLabelHost interface,
 * mostly by passing calls on to the window's controls and methods. It keeps a reference to the
 * window, which must outlive it, and the window's canvas must exist before construction.
 */
#include "mainwindow/winSeeAnaLabelHost.h"

#include <QCheckBox>

#include "common/Dp.h"
#include "controls/squColor.h"
#include "mainwindow/winSeeAna.h"

namespace {
// Number 2 picks the second square; any other number falls to the first.
squColor* square(const winSeeAna& w, int n) { return n == 2 ? w.squC_Label2 : w.squC_Label1; }
}  // namespace

winSeeAnaLabelHost::winSeeAnaLabelHost(winSeeAna& window)
    : PaneLabelHost(window.myAnatomyCanvas, window.content()), window_(window) {}

qint64 winSeeAnaLabelHost::languageChosen() const { return winSeeAna::languageChosen(); }

QRgb winSeeAnaLabelHost::squareColour(int n) const { return square(window_, n)->MyColor.rgb(); }

void winSeeAnaLabelHost::setSquareColour(int n, QRgb colour) {
  squColor* swatch = square(window_, n);
  swatch->MyColor = QColor::fromRgb(colour);
  swatch->TurnMyColor();
}

bool winSeeAnaLabelHost::cbLabelTicked() const { return window_.cbLabel->isChecked(); }

// isHidden asks about the box's own setting, so the answer stays true while only the window around
// it is not shown.
bool winSeeAnaLabelHost::cbLabelVisible() const { return !window_.cbLabel->isHidden(); }

void winSeeAnaLabelHost::setLabelStatus(qint64 status) { Dp::labelStatus = status; }

void winSeeAnaLabelHost::resizedSpaceForCanvas() { window_.resizedSpaceForCanvas(); }

void winSeeAnaLabelHost::setSquaresVisible(bool visible) {
  window_.squC_Label1->setVisible(visible);
  window_.squC_Label2->setVisible(visible);
}

bool winSeeAnaLabelHost::winDeityOpen() const { return window_.winDeityOpen(); }

void winSeeAnaLabelHost::showPaletteLabelButton() {
  if (QWidget* palette = window_.deityPalette())
    if (auto* button = palette->findChild<QWidget*>(QStringLiteral("bbLabel"))) button->show();
}

void winSeeAnaLabelHost::labelCheckboxVisibility() { window_.labelCheckboxVisibility(); }
