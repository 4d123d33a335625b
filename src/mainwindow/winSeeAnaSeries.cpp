// The editing-mode controls of the main window and the mouse answers of its two chosen-object
// name labels.
#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "app/AppWindows.h"
#include "canvas/AnaCanvas.h"
#include "common/ErrorHandling.h"
#include "common/ScreenFit.h"
#include "database/SpecificMethods.h"
#include "database/oneAnaObjRecord.h"
#include "mainwindow/MainWindowRules.h"
#include "mainwindow/winSeeAna.h"
#include "platform/Keyboard.h"
#include "platform/UiServices.h"

namespace {
// Switches the editing controls, copies dots between the showing set and the set stored for a
// picture, opens the Inspector and answers the mouse on the two name labels. cbOmnipotent_Action
// and cbShowHead_Action work from their checkbox's state, so code that changes a box with
// setChecked calls the handler itself right after. The name labels compare their text with the
// picture's headings, headOne and headTwo, before they react, so those fields must match the
// picture on show.
const QString kWindow = QStringLiteral("winSeeAna");

const QString kStoreQuestion =
    QStringLiteral(
        "There are two sets of dots. One is the set that is showing. Another is the set that is "
        "assigned to this picture. These are not the same thing. ") +
    EOL + EOL +
    "It is possible that many of the dots in the set that is showing have NOT been specifically "
    "assigned to this picture. Clicking OK will make all the showing dots be assigned to the "
    "picture." +
    EOL + EOL +
    "Hold the shift-key down when clicking on this button to avoid this warning (or command-F as "
    "a shortcut)";
const QString kRestoreQuestion = QStringLiteral(
    "Only dots that have previously specifically assigned to this picture will continue to "
    "show, the others will disappear");
}  // namespace

// ---------------------------------------------------------------- editing-mode controls

void winSeeAna::cbOmnipotent_Action() {
  try {
    const bool on = cbOmnipotent->isChecked();
    // Kept outside the window as well, so that code without a pointer to it can read the mode.
    SpecificMethods::omnipotent = on;
    if (on) {
      // The casts give the braced list a single element type; with buttons and a text edit mixed,
      // the loop could not deduce one.
      for (QWidget* w :
           {static_cast<QWidget*>(pbCopyShowing2Pict), static_cast<QWidget*>(pbDotInfo),
            static_cast<QWidget*>(pbPict2Showing), static_cast<QWidget*>(pbSaveXML),
            static_cast<QWidget*>(pbInspect), static_cast<QWidget*>(efCaption)})
        w->setVisible(true);
      // The pane leaves the caption area uncovered.
      Event_Resized();
      return;
    }
    for (QWidget* w : {static_cast<QWidget*>(pbCopyShowing2Pict), static_cast<QWidget*>(pbDotInfo),
                       static_cast<QWidget*>(pbPict2Showing), static_cast<QWidget*>(pbSaveXML),
                       static_cast<QWidget*>(efCaption)})
      w->setVisible(false);
    // setChecked emits no clicked signal, so the handler is called by hand to carry out the
    // untick.
    if (cbShowHead->isChecked()) {
      cbShowHead->setChecked(false);
      cbShowHead_Action();
    }
    // Hidden whatever the box said, so the heading fields are also gone when it was already
    // unticked.
    efHead1->setVisible(false);
    efHead2->setVisible(false);
    // Runs after the caption field is hidden, so the layout is worked out for the new set of
    // visible controls.
    Event_Resized();
  } catch (const RuntimeException&) {
    UiServices::instance().messageBox("Exception: winSeeAna cbOmnipotent Action");
  }
}

void winSeeAna::pbCopyShowing2Pict_Action() {
  try {
    // Read before any dialog opens, so it reflects the keys held at the click. With Shift down the
    // && stops early and the question is never asked.
    const bool shift = Keyboard::modifiersNow().testFlag(Qt::ShiftModifier);
    if (!shift && !UiServices::instance().okCancel(kStoreQuestion, this)) return;
    AnaCanvas& pane = *myAnatomyCanvas;
    // Both calls use the same index, so the dots and the texts stored for this picture are
    // replaced together by what is showing.
    pane.copy_aDotTo_aDotData(pane.indexPictInfo);
    pane.Copy_aDtxtTo_aDtxtData(pane.indexPictInfo);
  } catch (const RuntimeException&) {
    UiServices::instance().messageBox("Exception: winSeeAna pbCopyShowing2Pict Action");
  }
}

void winSeeAna::pbPict2Showing_Action() {
  // There is no Shift bypass here: the showing set is overwritten, and dots not stored for the
  // picture are lost from view.
  if (!UiServices::instance().okCancel(kRestoreQuestion, this)) return;
  AnaCanvas& pane = *myAnatomyCanvas;
  pane.copyTo_aDot_aDotData(pane.indexPictInfo);
  // The copy changes only the data, so the picture is shown again to bring the screen in line with
  // it.
  pane.showPicture_indexPriPict();
}

void winSeeAna::pbSaveXML_Action() { myAnatomyCanvas->saveDotDtxtDataXML(); }

void winSeeAna::pbDotInfo_Action() {
  try {
    // An exception in one call skips those after it.
    myAnatomyCanvas->dotInformationMessageBox();
    myAnatomyCanvas->captionInformationMessageBox();
    myAnatomyCanvas->dtxtInformationMessageBox();
  } catch (const RuntimeException&) {
    UiServices::instance().messageBox("Exception: winSeeAna pbDotInfo Action");
  }
}

void winSeeAna::pbInspect_Action() {
  const AppWindows& h = AppWindows::hooks();
  const auto prepare = [this](QWidget* inspector) {
    // On this window's screen, placed by its width as that screen limits it, the same whether it
    // is new or open.
    ScreenFit::placeNearTopRight(inspector, ScreenFit::availableArea(this), 20, 50);
    inspector->setWindowTitle("Dot Specifier");
  };
  // Without an Inspector the keys keep stepping through the series.
  if (h.showInspector && h.showInspector(prepare)) InspectorIsOpen = true;
  // Editing mode is turned on even if no Inspector came up. A box already ticked is left alone,
  // which spares a second layout pass.
  if (!cbOmnipotent->isChecked()) {
    cbOmnipotent->setChecked(true);
    cbOmnipotent_Action();
  }
  cbOmnipotent->setVisible(true);
  cbShowHead->setVisible(true);
  // The headings start out unticked each time this button is used, even if they were on before.
  if (cbShowHead->isChecked()) {
    cbShowHead->setChecked(false);
    cbShowHead_Action();
  }
}

// ---------------------------------------------------------------- chosen-object name labels

void winSeeAna::stChosenDotAnaLat_MouseEnter() {
  guarded("stChosenDotAnaLat", "MouseEnter", [this] {
    // The hand cursor needs both a passing text and a chosen dot; otherwise the cursor stays as it
    // was.
    if (!MainWindowRules::showsName(stChosenDotAnaLat->text(), headTwo)) return;
    if (!myAnatomyCanvas->chosenDot) return;
    stChosenDotAnaLat->setCursor(Qt::PointingHandCursor);
  });
}

void winSeeAna::stChosenDotAnaLat_MouseExit() {
  guarded("stChosenDotAnaLat", "MouseExit",
          [this] { stChosenDotAnaLat->setCursor(Qt::ArrowCursor); });
}

bool winSeeAna::stChosenDotAnaLat_MouseDown() {
  guarded("stChosenDotAnaLat", "MouseDown", [this] {
    if (MainWindowRules::showsName(stChosenDotAnaLat->text(), headTwo)) showTerminologia();
  });
  // The result is the same whether or not the click opened anything.
  return false;
}

void winSeeAna::stChosenDotAnaEng_MouseEnter() {
  guarded("stChosenDotAnaEng", "MouseEnter", [this] {
    if (!MainWindowRules::showsName(stChosenDotAnaEng->text(), headOne)) return;
    // Stands before the record is read: without a chosen dot there is no object whose details
    // could be offered.
    if (!myAnatomyCanvas->chosenDot) return;
    const oneAnaObjRecord& o = *chosenAnatomyObject();
    // Stricter than the click: the hand appears only if the record has more to show, while
    // MouseDown checks the text alone.
    if (!MainWindowRules::hasMoreToShow(static_cast<int>(o.aoForLan), static_cast<int>(o.aoHisPer),
                                        o.aoDesc))
      return;
    stChosenDotAnaEng->setCursor(Qt::PointingHandCursor);
  });
}

void winSeeAna::stChosenDotAnaEng_MouseExit() {
  // Sets the arrow without asking whether MouseEnter had set the hand, so no state has to be kept
  // between the two.
  guarded("stChosenDotAnaEng", "MouseExit",
          [this] { stChosenDotAnaEng->setCursor(Qt::ArrowCursor); });
}

bool winSeeAna::stChosenDotAnaEng_MouseDown() {
  guarded("stChosenDotAnaEng", "MouseDown", [this] {
    if (MainWindowRules::showsName(stChosenDotAnaEng->text(), headOne)) showAnatomyObjectInfo();
  });
  return false;
}
