// The margin names of the main window: what the window's layout binds and its resizing calls,
// in the least form the window needs until the label placement is built.
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include "app/Dp.h"
#include "canvas/AnaCanvas.h"
#include "common/ErrorHandling.h"
#include "controls/squColor.h"
#include "labels/Grid.h"
#include "labels/SlotWorld.h"
#include "mainwindow/EventCanvas.h"
#include "mainwindow/LineSegments.h"
#include "mainwindow/winSeeAna.h"
#include "platform/SystemLog.h"
#include "platform/UiServices.h"

bool winSeeAna::stLabLeft_MouseDown(int) { return false; }
bool winSeeAna::stLabRight_MouseDown(int) { return false; }

void winSeeAna::cbLabel_Action() {
  const bool on = cbLabel->isChecked();
  Dp::labelStatus = on ? 3 : 1;
  resizedSpaceForCanvas();
  squC_Label1->setVisible(on);
  squC_Label2->setVisible(on);
}

void winSeeAna::squC_Label1_Open() {
  squC_Label1->MyColor = QColor(QRgb(0xFF8000));
  squC_Label1->DefaultColor = QColor(QRgb(0xFF8000));
}

void winSeeAna::squC_Label2_Open() {
  squC_Label2->MyColor = QColor(QRgb(0xFFCC67));
  squC_Label2->DefaultColor = QColor(QRgb(0xFFCC67));
}

bool winSeeAna::squC_Label1_MouseDown() { return false; }
bool winSeeAna::squC_Label2_MouseDown() { return false; }

void winSeeAna::tiLabelsOn_Action() {
  cbLabel->setChecked(true);
  cbLabel_Action();
}

void winSeeAna::eraseOutdatedLabelRelatedData() {
  for (int i = static_cast<int>(stLabLeftSet.size()) - 1; i > 0; --i) delete stLabLeftSet.takeAt(i);
  for (int i = static_cast<int>(stLabRightSet.size()) - 1; i > 0; --i)
    delete stLabRightSet.takeAt(i);
  stLabLeft(0)->setVisible(false);
  stLabRight(0)->setVisible(false);
  lnLabel->closeClones();
  lastLineSegmentIndex = 0;
}

void winSeeAna::rebuildGrid() {
  const QRect pane = myAnatomyCanvas->geometry();
  const QSize win = canvasWindowSize();
  tGr->clear();
  tGr->makeGrid(pane);
  leftSlotWorld = std::make_shared<SlotWorld>(1, pane.left(), pane.top(), pane.height(),
                                              pane.width(), win.width(), win.height());
  rightSlotWorld = std::make_shared<SlotWorld>(2, pane.left(), pane.top(), pane.height(),
                                               pane.width(), win.width(), win.height());
}

void winSeeAna::createLinesLabelsFromScratch() {}

void winSeeAna::resizedSpaceForCanvas() {
  try {
    AnaCanvas& pane = *myAnatomyCanvas;
    pane.SizeAdjustToPictureAndWindow();
    if (pane.hasShownPicture() && pane.indexPictInfo != -1) {
      pane.CreateScaledPict();
      pane.update();
    }
    stChosenDotAnaEng->setGeometry(pane.x(), stChosenDotAnaEng->y(), pane.width(),
                                   stChosenDotAnaEng->height());
    stChosenDotAnaLat->setGeometry(pane.x(), stChosenDotAnaLat->y(), pane.width(),
                                   stChosenDotAnaLat->height());
    if (pane.chosenDot) {
      pane.chosenDot->createChosenPic(50);
      pane.refreshDot(pane.chosenDot);
    }
    controlsAdjustPosition();
    applyCornerRule();
  } catch (const RuntimeException&) {
    SystemLog::write("Exception - winSeeAna.resizedSpaceForCanvas");
    UiServices::instance().messageBox("Exception - winSeeAna.resizedSpaceForCanvas");
  }
}

void winSeeAna::labelCheckboxVisibility() {
  try {
    if (winDeityOpen()) {
      cbLabel->setVisible(false);
      return;
    }
    const qint64 status = Dp::labelStatus;
    squC_Label1->setVisible(status == 3);
    squC_Label2->setVisible(status == 3);
    cbLabel->setVisible(status == 1 || status == 3);
  } catch (const RuntimeException&) {
    UiServices::instance().messageBox("Exception: winSeeAna labelCheckboxVisibility");
  }
}
