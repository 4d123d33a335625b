// Series, stepping, turning, thumbnails and the editing controls of the main window: what the
// window's layout binds, in the least form the window needs until the series side is built.
#include <QCheckBox>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include "app/AppWindows.h"
#include "app/BuiltInPictures.h"
#include "canvas/AnaCanvas.h"
#include "common/ErrorHandling.h"
#include "database/SpecificMethods.h"
#include "mainwindow/winSeeAna.h"

void winSeeAna::myAnatomyCanvas_Open() {
  myAnatomyCanvas->indexPictInfo = -1;
  myAnatomyCanvas->sizeAdjustToWindow();
}

void winSeeAna::pbFillArray_Action() {}
void winSeeAna::pbNext_Action() {}
void winSeeAna::pbPrevious_Action() {}
void winSeeAna::pbEnd_Action() {}
void winSeeAna::pbStart_Action() {}
void winSeeAna::tiDispPic_Action() {}
void winSeeAna::pbCopyShowing2Pict_Action() {}
void winSeeAna::pbPict2Showing_Action() {}
void winSeeAna::pbSaveXML_Action() {}
void winSeeAna::pbDotInfo_Action() {}
void winSeeAna::pbInspect_Action() {}

bool winSeeAna::stChosenDotAnaLat_MouseDown() {
  try {
    const QString text = stChosenDotAnaLat->text();
    if (!text.isEmpty() && text != headTwo) showTerminologia();
  } catch (const RuntimeException& e) {
    ErrorHandling::ReportCatch(e, Location::control("winSeeAna", "stChosenDotAnaLat", "MouseDown"));
  }
  return false;
}

bool winSeeAna::stChosenDotAnaEng_MouseDown() {
  try {
    const QString text = stChosenDotAnaEng->text();
    if (!text.isEmpty() && text != headOne) showAnatomyObjectInfo();
  } catch (const RuntimeException& e) {
    ErrorHandling::ReportCatch(e, Location::control("winSeeAna", "stChosenDotAnaEng", "MouseDown"));
  }
  return false;
}

void winSeeAna::stChosenDotAnaLat_MouseEnter() {
  const QString text = stChosenDotAnaLat->text();
  if (!text.isEmpty() && text != headTwo && myAnatomyCanvas->chosenDot)
    stChosenDotAnaLat->setCursor(Qt::PointingHandCursor);
}

void winSeeAna::stChosenDotAnaLat_MouseExit() { stChosenDotAnaLat->setCursor(Qt::ArrowCursor); }

void winSeeAna::stChosenDotAnaEng_MouseEnter() {
  const QString text = stChosenDotAnaEng->text();
  if (!text.isEmpty() && text != headOne && myAnatomyCanvas->chosenDot)
    stChosenDotAnaEng->setCursor(Qt::PointingHandCursor);
}

void winSeeAna::stChosenDotAnaEng_MouseExit() { stChosenDotAnaEng->setCursor(Qt::ArrowCursor); }

void winSeeAna::cbOmnipotent_Action() {
  const bool on = cbOmnipotent->isChecked();
  SpecificMethods::omnipotent = on;
  for (QWidget* w : {static_cast<QWidget*>(pbCopyShowing2Pict), static_cast<QWidget*>(pbDotInfo),
                     static_cast<QWidget*>(pbPict2Showing), static_cast<QWidget*>(pbSaveXML),
                     static_cast<QWidget*>(efCaption)})
    w->setVisible(on);
  if (on) {
    pbInspect->setVisible(true);
    return;
  }
  cbShowHead->setChecked(false);
  efHead1->setVisible(false);
  efHead2->setVisible(false);
}

void winSeeAna::bbCW_Action() {}
void winSeeAna::bbSS_Action() {}
void winSeeAna::bbRL_Action() {}
void winSeeAna::bbCCW_Action() {}

void winSeeAna::pbSelectImg_Action() { openNewImageSeries(); }

bool winSeeAna::cnvRodevSplash_MouseDown(int, int) { return false; }

void winSeeAna::cnvRodevSplash_Paint(QPainter& g) {
  if (auto splash = SkeletonRodev320()) g.drawImage(QPoint(0, 0), *splash);
}

void winSeeAna::tiFreezeCurrent_Action() {}
void winSeeAna::tiCreateDot_Action() {}
void winSeeAna::tiCreateDotOldSpot_Action() {}

void winSeeAna::tiAutoOpen_Action() {
  try {
    openNewImageSeries();
  } catch (const RuntimeException& e) {
    ErrorHandling::ReportCatch(e, Location::control("winSeeAna", "tiAutoOpen", "Action"));
  }
}

void winSeeAna::tiMakingThumbnails_Action() {
  if (thumbRunning) return;
  cnvSelectImg->setVisible(true);
  tiMakingThumbnails->stop();
}

void winSeeAna::pbNewSeries_Action() { openNewImageSeries(); }

void winSeeAna::openNewImageSeries() {
  tiAutoOpen->stop();
  const AppWindows& h = AppWindows::hooks();
  if (h.showChooseAna) h.showChooseAna();
  cbLabel->setChecked(false);
  labelOrientation = 0;
  eraseOutdatedLabelRelatedData();
  if (winDeityOpen() && deity_) deity_->close();
}

void winSeeAna::TransparencyOfDots(qint64 percent) {
  try {
    qint64 grey = 0;
    if (percent < 10)
      grey = percent * 60 / 10;
    else if (percent <= 92)
      grey = 60 + (percent - 10) * 120 / 82;
    else
      grey = 180 + (percent - 92) * 75 / 8;
    myAnatomyCanvas->transparencyDot = static_cast<int>(grey);
  } catch (const RuntimeException& e) {
    ErrorHandling::ReportCatch(e, Location::window("winSeeAna", "TransparencyOfDots"));
  }
}
