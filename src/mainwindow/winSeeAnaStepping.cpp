// Showing a chosen picture and stepping through the series: the strip, the wheel, the arrow
// keys, the editing shortcuts and the hidden shortcut mode.
#include <QCheckBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include "app/AppWindows.h"
#include "app/BuiltInPictures.h"
#include "canvas/AnaCanvas.h"
#include "common/ErrorHandling.h"
#include "controls/OrdinalOne.h"
#include "controls/TransparentControl.h"
#include "mainwindow/MainWindowRules.h"
#include "mainwindow/SeriesInput.h"
#include "mainwindow/winSeeAna.h"
#include "platform/Keyboard.h"
#include "platform/Speech.h"
#include "platform/SystemLog.h"
#include "platform/UiServices.h"

namespace {
// Moves through the series and shows the picture chosen. Releasing the strip, turning the wheel
// and pressing a key all end in changeSelectedImage, while dragging the strip only previews a
// thumbnail and its headings. Picture numbers count from 1 in the strip and the label, but
// aPictInfo and indexPictInfo count from 0, so each crossing subtracts one. Wheel and keys drive
// whichever strip is on screen and move it before the picture changes. With the Inspector open,
// keys start short timers for the editing commands instead.
const QString kWindow = QStringLiteral("winSeeAna");
}  // namespace

void winSeeAna::installSeriesInput() {
  auto* input = new SeriesInput(this, content_);
  input->onKey = [this](int key, bool command) { Event_KeyDown(key, command); };
  // The only callback whose result goes back to SeriesInput; those of the key and press handlers
  // are dropped. The horizontal delta is passed as 0.
  input->onWheelStep = [this](int x, int y, int deltaY) {
    return Event_MouseWheel(x, y, 0, deltaY);
  };
  input->onPress = [this](int x, int y) { Event_MouseDown(x, y); };
}

// ---------------------------------------------------------------- showing picture n

void winSeeAna::changeSelectedImage(qint64 n) {
  try {
    // Numbers below 1 become picture 1, while numbers past the end throw below. In an empty series
    // even 1 throws, because index 0 is not less than size 0.
    if (n < 1) n = 1;
    const int i = static_cast<int>(n - 1);
    AnaCanvas& pane = *myAnatomyCanvas;
    if (i >= pane.aPictInfo.size() || !pane.aPictInfo.at(i))
      throw OutOfBoundsException(QStringLiteral("No picture %1 in the series.").arg(n));
    // Must come before the headings and the index change: the edited texts belong to the picture
    // being left.
    commitCaptionAndHeadings();
    headOne = pane.aPictInfo.at(i)->pictHead1;
    headTwo = pane.aPictInfo.at(i)->pictHead2;
    // Done while the old picture is still current, since the chosen dot belongs to it.
    pane.returnChosenDotToNormal();
    if (pane.indexPictInfo >= 0 && pane.indexPictInfo != i) pane.indexPictInfo = i;
    pane.showPicture_indexPriPict();
    pane.makeChosenDotFromTableRecord();
    encroachmentCheck();
    labelCheckboxVisibility();
    // labelCheckboxVisibility has just settled whether this picture has the box. If it is ticked
    // but hidden, the old labels are erased and no new ones are made.
    if (cbLabel->isChecked()) {
      eraseOutdatedLabelRelatedData();
      if (!cbLabel->isHidden()) {
        rebuildGrid();
        createLinesLabelsFromScratch();
        labelOrientation = pane.orientation;
      }
    } else {
      labelOrientation = 30;
    }
    captionAfterPictureChange();
    headsAfterPictureChange();
    labelWhichImageAssignValue(n, pane.totPict);
    // Outside developer mode the twin dots are marked anew: the old marks are cleared first, then
    // the twins of the present choice are found and shown.
    if (!developerEnabled()) {
      pane.returnTwinDotsToNormal();
      pane.twinDotsEstablishWhichAre();
      pane.twinDotsShowAsChosen();
    }
  } catch (const RuntimeException&) {
    UiServices::instance().messageBox("Exception: winSeeAna changeSelectedImage");
  }
}

void winSeeAna::labelWhichImageAssignValue(qint64 n, qint64 count) {
  try {
    labWhichImage->setText(MainWindowRules::whichImageText(
        static_cast<int>(n), static_cast<int>(count), labWhichImage->text()));
  } catch (const RuntimeException& e) {
    ErrorHandling::ReportCatch(e, Location::window(kWindow, "labelWhichImageAssignValue"));
  }
}

void winSeeAna::SliderPictAdjust() {
  try {
    OrdinalOne* s = strip();
    // Hidden until the thumbnails are dealt with: createThumbPictures or its timer shows the strip
    // again, so this has to run before them.
    s->setVisible(false);
    const int total = myAnatomyCanvas->totPict;
    if (total >= 2) {
      s->AssignTop(total);
      s->AssignSelected(1);
      labWhichImage->setVisible(true);
      labelWhichImageAssignValue(1, total);
    } else {
      // A topCell of 0 also tells tiMakingThumbnails_Action to leave the strip hidden, as there is
      // nothing to step through with fewer than two pictures.
      s->selectCell = 0;
      s->topCell = 0;
      labWhichImage->setVisible(false);
    }
  } catch (const RuntimeException& e) {
    ErrorHandling::ReportCatch(e, Location::window(kWindow, "SliderPictAdjust"));
  }
}

void winSeeAna::enableDisableNextPrevious() {}
void winSeeAna::pbNext_Action() {}
void winSeeAna::pbPrevious_Action() {}
void winSeeAna::pbEnd_Action() {}
void winSeeAna::pbStart_Action() {}
void winSeeAna::tiDispPic_Action() {}

// ---------------------------------------------------------------- the strip, wheel and keys

namespace {
// The strip the wheel and the keys drive: the palette's in the full-window view.
OrdinalOne* drivenStrip(const winSeeAna& w) {
  // Falls back to the window's own strip if the palette is not there or has no child of that name.
  if (w.winDeityOpen() && w.deityPalette())
    if (auto* s = w.deityPalette()->findChild<OrdinalOne*>("cnvDeitySelectImg")) return s;
  return w.strip();
}
}  // namespace

void winSeeAna::cnvSelectImg_Mouse_Drag_SelectImg(int n) {
  try {
    // Labels belong to the picture underneath, so they are out of sight during the drag;
    // Mouse_Up_SelectImg brings them back.
    if (cbLabel->isChecked()) InvisibleVisibleLinesLabels(false);
    AnaCanvas& pane = *myAnatomyCanvas;
    // With no thumbnails there is nothing to preview, so only the number follows the drag.
    if (apThumbPictures.isEmpty()) {
      labelWhichImageAssignValue(n, pane.totPict);
      return;
    }
    const QPoint corner = MainWindowRules::previewCorner(pane.width(), pane.height());
    pane.cornerLeftTopX = corner.x();
    pane.cornerLeftTopY = corner.y();
    pane.showThumb = true;
    // Strip number 5 is index 4. update() only schedules a repaint, so the fields set here are in
    // place by the time the pane paints.
    pane.nPict = n - 1;
    pane.update();
    labelWhichImageAssignValue(n, pane.totPict);
    if (n < 1 || n > pane.aPictInfo.size() || !pane.aPictInfo.at(n - 1))
      throw OutOfBoundsException(QStringLiteral("No picture %1 in the series.").arg(n));
    // indexPictInfo stays as it is, so the drag changes the headings on show but not the current
    // picture; that waits for the release.
    headOne = pane.aPictInfo.at(n - 1)->pictHead1;
    headTwo = pane.aPictInfo.at(n - 1)->pictHead2;
    stChosenDotAnaEng->setText(headOne);
    stChosenDotAnaLat->setText(headTwo);
  } catch (const RuntimeException& e) {
    ErrorHandling::ReportCatch(
        e, Location::customControlEvent("cnvSelectImg", "Mouse_Drag_SelectImg", kWindow));
  }
}

void winSeeAna::cnvSelectImg_Mouse_Up_SelectImg(int n) {
  try {
    // Undoes the hiding done by the drag before changeSelectedImage, which then erases these
    // labels and builds those of the new picture.
    if (cbLabel->isChecked()) InvisibleVisibleLinesLabels(true);
    changeSelectedImage(n);
  } catch (const RuntimeException& e) {
    ErrorHandling::ReportCatch(
        e, Location::customControlEvent("cnvSelectImg", "Mouse_Up_SelectImg", kWindow));
  }
}

// The strip never raises its mouse-down event.
void winSeeAna::cnvSelectImg_Mouse_Down_SelectImg() {}

bool winSeeAna::Event_MouseWheel(int, int, int, int deltaY) {
  try {
    // The one path that returns true: a series of one picture or none has nowhere to step. Later
    // paths return false, a caught exception included.
    if (totNumPicture <= 1) return true;
    OrdinalOne* s = drivenStrip(*this);
    const int to = MainWindowRules::wheelTarget(s->selectedItem(), s->itemCount(), deltaY);
    // A target of zero or less means no step, and both strip and picture stay put.
    if (to > 0) {
      s->AssignSelectedAndRedraw(to);
      changeSelectedImage(to);
    }
  } catch (const RuntimeException& e) {
    ErrorHandling::ReportCatch(e, Location::windowEvent(kWindow, "MouseWheel"));
  }
  return false;
}

void winSeeAna::keyDownAction(int key) {
  try {
    // Follows the same course as the wheel, with the key in place of the delta. Nothing happens
    // for a series of one picture or none.
    if (totNumPicture <= 1) return;
    OrdinalOne* s = drivenStrip(*this);
    const int to = MainWindowRules::keyTarget(s->selectedItem(), s->itemCount(), key);
    if (to > 0) {
      s->AssignSelectedAndRedraw(to);
      changeSelectedImage(to);
    }
  } catch (const RuntimeException& e) {
    ErrorHandling::ReportCatch(e, Location::window(kWindow, "keyDownAction"));
  }
}

// ---------------------------------------------------------------- editing shortcuts

bool winSeeAna::Event_KeyDown(int key, bool command) {
  // With the Inspector closed each key goes to stepping and the command state is ignored. With it
  // open no key steps, and only the command combinations below act.
  if (!InspectorIsOpen) {
    keyDownAction(key);
    return false;
  }
  auto startOnce = [](QTimer* timer) {
    // Starting a running QTimer restarts it, so presses at 0 and 100 ms give one action at about
    // 300 ms. The key handler returns before the action runs.
    timer->setSingleShot(true);
    timer->setInterval(200);
    timer->start();
  };
  // Qt's letter keys are the same with and without Shift.
  if (command && key == Qt::Key_D) startOnce(tiCreateDot);
  if (command && key == Qt::Key_S) startOnce(tiCreateDotOldSpot);
  if (command && key == Qt::Key_F) startOnce(tiFreezeCurrent);
  return false;
}

void winSeeAna::tiCreateDot_Action() {
  try {
    Speech::say("make dot");
    const AppWindows& h = AppWindows::hooks();
    // Timers act only on windows that exist.
    if (h.inspectorPressCreateDot) h.inspectorPressCreateDot();
  } catch (const RuntimeException&) {
    UiServices::instance().messageBox("Exception: winSeeAna tiCreateDot Action");
  }
}

void winSeeAna::tiCreateDotOldSpot_Action() {
  try {
    Speech::say("old spot");
    const AppWindows& h = AppWindows::hooks();
    if (h.inspectorPressCreateDotOldSpot) h.inspectorPressCreateDotOldSpot();
  } catch (const RuntimeException&) {
    UiServices::instance().messageBox("Exception: winSeeAna tiCreateDotOldSpot Action");
  }
}

void winSeeAna::tiFreezeCurrent_Action() {
  try {
    Speech::say("Freeze");
    // Stores the showing dots for the current picture without the question that
    // pbCopyShowing2Pict_Action asks.
    myAnatomyCanvas->copy_aDotTo_aDotData(myAnatomyCanvas->indexPictInfo);
  } catch (const RuntimeException&) {
    UiServices::instance().messageBox("Exception: winSeeAna tiFreezeCurrent Action");
  }
}

// ---------------------------------------------------------------- hidden shortcut mode

bool winSeeAna::Event_MouseDown(int x, int y) {
  try {
    if (!MainWindowRules::inCornerSquare(x, y, canvasWindowSize().height())) return false;
    // Opening a series shows this button and the full-window view hides it, so it stands for an
    // open series in the normal view.
    if (bbCW->isHidden()) return false;
    const Qt::KeyboardModifiers held = Keyboard::modifiersNow();
    if (!held.testFlag(Qt::ShiftModifier) || !held.testFlag(Qt::AltModifier)) return false;
    if (!developerEnabled()) return false;
    // The slider is set first because the next line reads its value; the dots are redrawn only
    // after that value has been applied.
    slider()->outsideMakeOpaque();
    TransparencyOfDots(slider()->opaque0_Transparent100);
    myAnatomyCanvas->redrawAllDotsOnCanvas();
    if (myAnatomyCanvas->chosenDot) myAnatomyCanvas->chosenDot->createChosenPic(50);
    update();
    // click() sends the button's usual signal and works on a hidden button as long as it is
    // enabled.
    pbInspect->click();
  } catch (const RuntimeException&) {
    SystemLog::write("Exception: winSeeAna winSeaAna: MouseDown");
    UiServices::instance().messageBox("Exception: winSeeAna winSeaAna: MouseDown");
  }
  return false;
}

void winSeeAna::cnvRodevSplash_Paint(QPainter& g) {
  guarded("cnvRodevSplash", "Paint", [&] {
    auto splash = SkeletonRodev320();
    // Checked before the dereference below; the throw stays inside the guarded call.
    if (!splash) throw NilObjectException(QStringLiteral("The splash picture is missing."));
    g.drawImage(QPoint(0, 0), *splash);
  });
}

bool winSeeAna::cnvRodevSplash_MouseDown(int x, int y) {
  guarded("cnvRodevSplash", "MouseDown", [&] {
    // Sets the mode that Event_MouseDown requires and that makes changeSelectedImage skip the twin
    // dots.
    if (MainWindowRules::splashHit(x, y)) setDeveloperEnabled();
  });
  return false;
}
