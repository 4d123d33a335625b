// The margin names of the main window: the window's label methods hand over to the label
// placement, which holds the grid, the label columns, the name controls and the lines.
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include "canvas/AnaCanvas.h"
#include "common/Dp.h"
#include "common/ErrorHandling.h"
#include "controls/squColor.h"
#include "labels/LabelPlacement.h"
#include "labels/LeaderLineColours.h"
#include "mainwindow/winSeeAna.h"
#include "mainwindow/winSeeAnaLabelHost.h"
#include "platform/SystemLog.h"
#include "platform/UiServices.h"

namespace {
// The current and the default colour start out the same; square is the number LeaderLineColours
// knows the swatch by, 1 or 2.
void startColour(squColor* swatch, int square) {
  swatch->MyColor = QColor::fromRgb(LeaderLineColours::startColour(square));
  swatch->DefaultColor = swatch->MyColor;
}
}  // namespace

// The placement is built on the first call and reused afterwards, so content_ and myAnatomyCanvas
// must exist by then. The host is made first, because the placement is given a reference to it.
LabelPlacement& winSeeAna::labels() {
  if (!labels_) {
    labelHost_ = std::make_shared<winSeeAnaLabelHost>(*this);
    labels_ = new LabelPlacement(*labelHost_, content_);
  }
  return *labels_;
}

// Runs a step of the label placement with the window's own record of the orientation the
// names were built for.
void winSeeAna::withLabelOrientation(const std::function<void(LabelPlacement&)>& step) {
  LabelPlacement& l = labels();
  // The window's value goes in before the step and the placement's comes back after it. A change
  // made directly to the window's labelOrientation, as in switchLanguage, thus reaches the
  // placement here. If the step throws, nothing is copied back.
  l.labelOrientation = labelOrientation;
  step(l);
  labelOrientation = l.labelOrientation;
  lastLineSegmentIndex = l.lastLineSegmentIndex;
}

bool winSeeAna::stLabLeft_MouseDown(int index) { return labels().stLabLeft_MouseDown(index); }
bool winSeeAna::stLabRight_MouseDown(int index) { return labels().stLabRight_MouseDown(index); }

void winSeeAna::cbLabel_Action() {
  withLabelOrientation([](LabelPlacement& l) { l.cbLabel_Action(); });
}

void winSeeAna::squC_Label1_Open() {
  try {
    // Called only for its side effect: it makes sure the placement exists by the time the square
    // gets its colour.
    labels();
    startColour(squC_Label1, 1);
  } catch (RuntimeException& e) {
    ErrorHandling::ReportCatch(e, Location::control(objectName(), "squC_Label1", "Open"));
  }
}

void winSeeAna::squC_Label2_Open() { startColour(squC_Label2, 2); }

bool winSeeAna::squC_Label1_MouseDown(Qt::KeyboardModifiers keys) {
  return labels().squC_Label1_MouseDown(keys);
}

bool winSeeAna::squC_Label2_MouseDown(Qt::KeyboardModifiers keys) {
  return labels().squC_Label2_MouseDown(keys);
}

void winSeeAna::tiLabelsOn_Action() {
  try {
    // setChecked does not emit clicked, so the box's action is run explicitly below.
    cbLabel->setChecked(true);
    cbLabel_Action();
  } catch (const RuntimeException&) {
    UiServices::instance().messageBox("Exception: winSeeAna tiLabelsOn Action");
  }
}

void winSeeAna::eraseOutdatedLabelRelatedData() {
  labels().eraseOutdatedLabelRelatedData();
  lastLineSegmentIndex = 0;
}

void winSeeAna::rebuildGrid() { labels().rebuildGrid(); }

void winSeeAna::createLinesLabelsFromScratch() {
  labels().createLinesLabelsFromScratch();
  // Only the line index is copied back here. The orientation is left to the caller, and
  // switchLanguage sets it right after this call.
  lastLineSegmentIndex = labels().lastLineSegmentIndex;
}

void winSeeAna::InvisibleVisibleLinesLabels(bool show) {
  labels().InvisibleVisibleLinesLabels(show);
}

void winSeeAna::RefreshLineColor() { labels().RefreshLineColor(); }

void winSeeAna::shownDotsOrLabelsChanged() {
  withLabelOrientation([](LabelPlacement& l) { l.shownDotsChanged(); });
}

void winSeeAna::resizedSpaceForCanvas() {
  try {
    AnaCanvas& pane = *myAnatomyCanvas;
    // The steps build on each other: the pane gets its size first, then its position, then the
    // scaled picture. The labels and the chosen dot follow, because they go by the finished pane.
    pane.SizeAdjustToPictureAndWindow();
    if (pane.hasShownPicture() && pane.indexPictInfo != -1) {
      pane.move(pane.cornerLeftTopX, pane.cornerLeftTopY);
      pane.CreateScaledPict();
      pane.displayScaledPict();
    }
    // Both name labels take over the pane's left edge and width, which keeps their centred text
    // over the picture; their own top and height stay.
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
    ErrorHandling::StarCatchSecond(objectName(), "resizedSpaceForCanvas");
  }
}

void winSeeAna::labelCheckboxVisibility() {
  try {
    const auto v = LabelPlacement::checkboxVisibility(Dp::labelStatus, winDeityOpen());
    QWidget* bbLabel =
        deityPalette() ? deityPalette()->findChild<QWidget*>(QStringLiteral("bbLabel")) : nullptr;
    if (winDeityOpen()) {
      // v.bbLabel is optional. Hiding the button first means that it stays hidden when there is no
      // value, and only a value given below can show it again.
      if (bbLabel) bbLabel->setVisible(false);
      cbLabel->setVisible(false);
      if (bbLabel && v.bbLabel) bbLabel->setVisible(*v.bbLabel);
      cbLabel->setVisible(v.cbLabel);
      squC_Label1->setVisible(v.squares);
      squC_Label2->setVisible(v.squares);
    } else {
      // Outside the full-window view the palette's button is left untouched.
      squC_Label1->setVisible(v.squares);
      squC_Label2->setVisible(v.squares);
      cbLabel->setVisible(v.cbLabel);
    }
  } catch (const RuntimeException&) {
    UiServices::instance().messageBox("Exception: winSeeAna labelCheckboxVisibility");
  }
}
