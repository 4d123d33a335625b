// Turning and mirroring the shown series, and the dots' transparency.
#include <QCheckBox>
#include <QLabel>
#include <QToolButton>

#include "canvas/AnaCanvas.h"
#include "common/ErrorHandling.h"
#include "controls/TransparentControl.h"
#include "mainwindow/MainWindowRules.h"
#include "mainwindow/SeriesOnPane.h"
#include "mainwindow/winSeeAna.h"
#include "platform/Keyboard.h"
#include "platform/UiServices.h"

namespace {
const QString kWindow = QStringLiteral("winSeeAna");

// Codes other than 1 to 3 take the last text; the buttons here send 4 for it.
const char* noPictureMessage(int adjustment) {
  switch (adjustment) {
    case 1:
      return "Rotate image clockwise button: there is no image to rotate";
    case 2:
      return "Rotate image counterclockwise button: there is no image to rotate";
    case 3:
      return "Horizontal flip button: there is no image to flip";
    default:
      return "Sommersault image button: there is no image to sommersault";
  }
}
}  // namespace

// Codes are 1 clockwise, 2 counterclockwise, 3 horizontal flip and 4 sommersault. The picture is
// turned, fitted to the window and redrawn before the labels are made anew, since they follow its
// new form. Exceptions are left to the callers.
void winSeeAna::turnPressed(int adjustment, bool onPalette) {
  AnaCanvas& pane = *myAnatomyCanvas;
  const bool quarterTurn = adjustment == 1 || adjustment == 2;
  // Shift on the main window's buttons brings back the stored form; the palette ignores it.
  const bool shift = !onPalette && Keyboard::modifiersNow().testFlag(Qt::ShiftModifier);
  // With Shift held, orientation 1 ends here, before any redraw or label work.
  if (shift && pane.orientation == 1) return;
  if (pane.orientation == 0) {
    UiServices::instance().messageBox(noPictureMessage(adjustment));
    // A main window button goes on to the label step and the repaint even without a picture.
    if (onPalette) return;
  } else {
    if (shift)
      SeriesOnPane::turnToStored(pane);
    else if (!SeriesOnPane::turn(pane, adjustment))
      return;  // the transform told its failure; picture and code are as they were
    // The fit comes before the two dot controls are placed, since they copy the pane's new x and
    // width.
    pane.SizeAdjustToPictureAndWindow();
    // A quarter turn exchanges width and height, so 200 by 100 becomes 100 by 200 before fitting;
    // a mirroring keeps both, and the controls can stay.
    if (quarterTurn) {
      stChosenDotAnaEng->setGeometry(pane.x(), stChosenDotAnaEng->y(), pane.width(),
                                     stChosenDotAnaEng->height());
      stChosenDotAnaLat->setGeometry(pane.x(), stChosenDotAnaLat->y(), pane.width(),
                                     stChosenDotAnaLat->height());
    }
    pane.CreateScaledPict();
    pane.displayScaledPict();
    if (quarterTurn) encroachmentCheck();
  }
  // The names follow the turned picture from the palette too: names left where they were
  // would point at places where no dot is any more.
  if (cbLabel->isChecked()) {
    // The old label data goes first, then the grid is rebuilt, and only then are new lines and
    // labels made.
    eraseOutdatedLabelRelatedData();
    rebuildGrid();
    createLinesLabelsFromScratch();
    labelOrientation = pane.orientation;
  } else if (!onPalette) {
    // No labels are shown, so no orientation is recorded for them; a turn from the palette leaves
    // the former value standing.
    labelOrientation = -1;
  }
  pane.update();
}

void winSeeAna::bbCW_Action() {
  try {
    turnPressed(1, false);
  } catch (const RuntimeException&) {
    UiServices::instance().messageBox("Exception: winSeeAna bbCW Action");
  }
}

void winSeeAna::bbCCW_Action() {
  try {
    turnPressed(2, false);
  } catch (const RuntimeException&) {
    UiServices::instance().messageBox("Exception: winSeeAna bbCCW Action");
  }
}

void winSeeAna::bbRL_Action() {
  guarded("bbRL", "Action", [this] { turnPressed(3, false); });
}

void winSeeAna::bbSS_Action() {
  try {
    turnPressed(4, false);
  } catch (const RuntimeException&) {
    UiServices::instance().messageBox("Exception: winSeeAna bbSS Action");
  }
}

// ---------------------------------------------------------------- dot transparency

void winSeeAna::TransparencyOfDots(qint64 percent) {
  try {
    // If the conversion throws, the assignment is skipped and the former level stays;
    // applyTransparency still goes on to its redraw.
    myAnatomyCanvas->transparencyDot = MainWindowRules::dotLevel(static_cast<int>(percent));
  } catch (const RuntimeException& e) {
    ErrorHandling::ReportCatch(e, Location::window(kWindow, "TransparencyOfDots"));
  }
}

void winSeeAna::applyTransparency(int percent) {
  TransparencyOfDots(percent);
  myAnatomyCanvas->redrawAllDotsOnCanvas();
  // The chosen dot has a picture of its own, which is remade before that dot is refreshed.
  if (myAnatomyCanvas->chosenDot) {
    myAnatomyCanvas->chosenDot->createChosenPic(50);
    myAnatomyCanvas->refreshDot(myAnatomyCanvas->chosenDot);
  }
  update();
}

void winSeeAna::cnvConspicuous_ChangeTransparency() {
  guarded("cnvConspicuous", "ChangeTransparency",
          [this] { applyTransparency(slider()->opaque0_Transparent100); });
}
