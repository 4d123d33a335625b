// Resizing the main window, placing the picture's companions, and the full-window view.
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include "canvas/AnaCanvas.h"
#include "common/ErrorHandling.h"
#include "controls/OrdinalOne.h"
#include "controls/TransparentControl.h"
#include "controls/squColor.h"
#include "mainwindow/EventCanvas.h"
#include "mainwindow/winDeity.h"
#include "mainwindow/winSeeAna.h"
#include "platform/Fonts.h"
#include "platform/SystemLog.h"
#include "platform/UiServices.h"

namespace {
// Fits the window's widgets around the picture pane and swaps them out for the full-window
// palette. A resize settles the canvas space first, then remakes label lines if they are on,
// centres the splash and applies the corner rule. The name labels and folder title take their
// position and width from the pane's geometry, so controlsAdjustPosition has to run after the pane
// has its place.
constexpr int kSplashSide = 320;
constexpr int kCorner = 34;
}  // namespace

void winSeeAna::Event_Resized() {
  try {
    resizedSpaceForCanvas();
    // Lines and labels were laid out for the old pane size, so they are erased first, then made
    // anew from a rebuilt grid.
    if (cbLabel->isChecked()) {
      eraseOutdatedLabelRelatedData();
      rebuildGrid();
      createLinesLabelsFromScratch();
      labelOrientation = myAnatomyCanvas->orientation;
    } else {
      labelOrientation = -1;
    }
    // A 1000 by 700 window puts the splash at (340, 190).
    if (!cnvRodevSplash->isHidden()) {
      const QSize win = canvasWindowSize();
      cnvRodevSplash->move((win.width() - kSplashSide) / 2, (win.height() - kSplashSide) / 2);
    }
    applyCornerRule();
  } catch (const RuntimeException&) {
    ErrorHandling::ShortCatch("Exception: winSeeAna WinSeeAna: Resized", true);
  }
}

// The pane must be under 34 on both axes to hide the buttons: at (0, 0) they go, at (0, 40) they
// come back. While the splash shows and the pane is clear of the corner, neither branch runs and
// the buttons keep their state.
void winSeeAna::applyCornerRule() {
  if (myAnatomyCanvas->x() < kCorner && myAnatomyCanvas->y() < kCorner) {
    pbNewSeries->setVisible(false);
    pbSA_Help->setVisible(false);
  } else if (cnvRodevSplash->isHidden()) {
    pbNewSeries->setVisible(true);
    pbSA_Help->setVisible(true);
  }
}

// Returns the tops of the upper and lower label. A pane top of 100 gives 100 * 3 / 5 - 23 = 37 and
// 60; a top of 49 gives 9 and 25.
QPair<int, int> winSeeAna::nameLabelTops(int paneTop) {
  int eng = 0;
  int gap = 0;
  if (paneTop < 50) {
    eng = paneTop - 40;
    gap = 16;
  } else {
    eng = paneTop * 3 / 5 - 23;
    gap = 23;
  }
  // Takes effect only for pane tops below 46: a top of 45 gives 5, raised to 6, and the second
  // label follows at 22.
  if (eng < 6) eng = 6;
  return {eng, eng + gap};
}

QFont winSeeAna::nameLabelFont(int paneWidth, qint64 language, int windowWidth) {
  const bool japanese = language == 2;
  // Below 300 the pane width alone decides. From there the window width does: 900 gives size 16
  // for language 2 and 12 for the others.
  if (paneWidth < 300) return japanese ? Fonts::named("System", 12) : Fonts::smallSystem();
  int size = 0;
  if (windowWidth < 800)
    size = japanese ? 14 : 10;
  else if (windowWidth < 1000)
    size = japanese ? 16 : 12;
  else
    size = japanese ? 18 : 14;
  return Fonts::named("System", size);
}

void winSeeAna::controlsAdjustPosition() {
  const QRect pane = myAnatomyCanvas->geometry();
  const QPair<int, int> tops = nameLabelTops(pane.top());
  stChosenDotAnaEng->move(stChosenDotAnaEng->x(), tops.first);
  stChosenDotAnaLat->move(stChosenDotAnaLat->x(), tops.second);
  // The move calls above set only the height on screen, which is read back here. The second label
  // copies x and width from the first, so the first must be placed before it.
  stChosenDotAnaEng->setGeometry(pane.left(), stChosenDotAnaEng->y(), pane.width(),
                                 stChosenDotAnaEng->height());
  stChosenDotAnaLat->setGeometry(stChosenDotAnaEng->x(), stChosenDotAnaLat->y(),
                                 stChosenDotAnaEng->width(), stChosenDotAnaLat->height());
  sFolderTitle->setGeometry(pane.left(), sFolderTitle->y(), pane.width(), sFolderTitle->height());
  stChosenDotAnaEng->setFont(
      nameLabelFont(stChosenDotAnaEng->width(), languageChosen(), canvasWindowSize().width()));
}

void winSeeAna::encroachmentCheck() {
  // A latch: the labels are placed on the first call only, until AfterSelectImagesFolder clears
  // the flag for a new series. changeSelectedImage can therefore call this for each picture at
  // little cost.
  if (pictureEncroach) return;
  pictureEncroach = true;
  controlsAdjustPosition();
}

// ---------------------------------------------------------------- full-window view

void winSeeAna::showDeityPalette() {
  if (totNumPicture <= 0) return;
  // The flag comes first: the palette's opening sizes the pane by it.
  setWinDeityOpen(true);
  deity_ = winDeity::instance(*this, [this](QWidget* palette) {
    // A top-level window is moved in screen coordinates, so the content's corner is mapped to them
    // first.
    const QPoint origin = content_->mapToGlobal(QPoint(0, 0));
    palette->move(origin.x(), origin.y() + 22);
  });
  Event_EnableMenuItems();
}

void winSeeAna::controlsDeitySupplantedVisible(bool visible) {
  if (!visible) {
    const QList<QWidget*> supplanted = {
        sFolderTitle, stChosenDotAnaEng, stChosenDotAnaLat, bbCCW,        bbCW,          bbRL,
        bbSS,         cnvInfo,           cnvConspicuous,    cnvSelectImg, labWhichImage, cbLabel,
        squC_Label1,  squC_Label2};
    for (QWidget* w : supplanted) w->setVisible(false);
    return;
  }
  const QList<QWidget*> first = {
      sFolderTitle, stChosenDotAnaEng, stChosenDotAnaLat, bbCCW, bbCW, bbRL, bbSS};
  for (QWidget* w : first) w->setVisible(true);
  const int index = myAnatomyCanvas->indexPictInfo;
  // The index is -1 while no picture is chosen, and QList::at requires a valid one. The exception
  // is not caught here and goes to the caller.
  if (index < 0 || index >= myAnatomyCanvas->aPictInfo.size() ||
      !myAnatomyCanvas->aPictInfo.at(index))
    throw OutOfBoundsException(QStringLiteral("No picture %1 is shown.").arg(index));
  if (!myAnatomyCanvas->aPictInfo.at(index)->pictCaption.isEmpty()) cnvInfo->setVisible(true);
  const QList<QWidget*> then = {cnvConspicuous, cnvSelectImg, labWhichImage, cbLabel};
  for (QWidget* w : then) w->setVisible(true);
  squC_Label1->setVisible(cbLabel->isChecked());
  squC_Label2->setVisible(cbLabel->isChecked());
  // Comes last because cbLabel was just shown without asking whether this picture should have it.
  labelCheckboxVisibility();
}
