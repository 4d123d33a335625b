// Opening a series in the main window: the road to the chooser, the after-selection step, and
// the thumbnails made for the strip's preview.
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include "app/App.h"
#include "app/AppWindows.h"
#include "app/RememberWinInfo.h"
#include "canvas/AnaCanvas.h"
#include "common/Dp.h"
#include "common/ErrorHandling.h"
#include "common/ScreenFit.h"
#include "common/ShownText.h"
#include "controls/OrdinalOne.h"
#include "controls/TransparentControl.h"
#include "database/AtlasSchema.h"
#include "database/oneAnaObjRecord.h"
#include "database/oneFolderRecord.h"
#include "mainwindow/EventCanvas.h"
#include "mainwindow/SeriesOnPane.h"
#include "mainwindow/SeriesThumbnails.h"
#include "mainwindow/winSeeAna.h"
#include "platform/UiServices.h"

namespace {
const QString kWindow = QStringLiteral("winSeeAna");

void setTextColour(QLabel* label, QRgb colour) {
  QPalette p = label->palette();
  p.setColor(QPalette::WindowText, QColor(colour));
  label->setPalette(p);
}

// A single plain path component: no separators, not "." or "..".
bool plainFolderName(const QString& name) {
  return !name.isEmpty() && name != "." && name != ".." && !name.contains('/') &&
         !name.contains('\\') && !name.contains(QChar(0));
}
}  // namespace

void winSeeAna::installSeries() {
  AppWindows& h = AppWindows::hooks();
  h.openSeriesFolder = [](const QString& folderName) {
    return exists() && current_->openSeriesFolder(folderName);
  };
  h.AfterSelectImagesFolder = [] {
    if (exists()) current_->AfterSelectImagesFolder();
  };
  h.endThumbnails = [](int seconds) {
    if (exists()) current_->endThumbnails(seconds * 1000);
  };
  h.endPictureDecodes = [] {
    if (exists()) current_->myAnatomyCanvas->callOffDecodes();
  };
  h.inspectorClosed = [] {
    if (exists()) current_->InspectorIsOpen = false;
  };
  // A dot the Inspector made: its name in red and shown, the Latin name emptied.
  h.showNewDotName = [](const QString& name) {
    if (exists()) current_->showNewDotName(name);
  };
  // What the information windows read of the main window's chosen object.
  h.chosenObjectRecord = [] {
    return exists() ? *current_->chosenAnatomyObject() : oneAnaObjRecord();
  };
  h.rsLanguageAppropriate48 = [] {
    return exists() ? current_->rsLanguageAppropriate48() : QString();
  };
}

void winSeeAna::bindSeriesEvents() {
  thumbnails_ = new SeriesThumbnails(this);
  connect(thumbnails_, &SeriesThumbnails::thumbRunningChanged, this,
          &winSeeAna::thumbRunningChanged);
  installSeriesInput();
}

OrdinalOne* winSeeAna::strip() const {
  auto* s = qobject_cast<OrdinalOne*>(cnvSelectImg);
  if (!s) throw NilObjectException(QStringLiteral("The picture-number strip is missing."));
  return s;
}

TransparentControl* winSeeAna::slider() const {
  auto* s = qobject_cast<TransparentControl*>(cnvConspicuous);
  if (!s) throw NilObjectException(QStringLiteral("The transparency slider is missing."));
  return s;
}

// ---------------------------------------------------------------- the road to the chooser

void winSeeAna::myAnatomyCanvas_Open() {
  myAnatomyCanvas->indexPictInfo = -1;
  myAnatomyCanvas->sizeAdjustToWindow();
}

void winSeeAna::pbFillArray_Action() {}

void winSeeAna::pbSelectImg_Action() { openNewImageSeries(); }

void winSeeAna::pbNewSeries_Action() {
  guarded("pbNewSeries", "Action", [this] { openNewImageSeries(); });
}

void winSeeAna::tiAutoOpen_Action() {
  guarded("tiAutoOpen", "Action", [this] { openNewImageSeries(); });
}

void winSeeAna::openNewImageSeries() {
  tiAutoOpen->stop();
  if (winDeityOpen()) {
    if (deity_) deity_->close();
    update();
  }
  if (cbLabel->isChecked()) {
    cbLabel->setChecked(false);
    cbLabel_Action();
    labelOrientation = 0;
    eraseOutdatedLabelRelatedData();
  }
  const AppWindows& h = AppWindows::hooks();
  const auto prepare = [this](QWidget* chooser) {
    // At first on this window's screen, wherever it lies.
    if (RememberWinInfo::winChoseAnaLeft == -1)
      RememberWinInfo::rememberFirstPlacement(ScreenFit::availableArea(this), chooser->width(),
                                              chooser->height());
    ScreenFit::place(chooser, QRect(static_cast<int>(RememberWinInfo::winChoseAnaLeft),
                                    static_cast<int>(RememberWinInfo::winChoseAnaTop),
                                    static_cast<int>(RememberWinInfo::winChoseAnaWidth),
                                    static_cast<int>(RememberWinInfo::winChoseAnaHeight)));
    chooser->setWindowTitle("Choose Folder of Pictures");
  };
  QWidget* chooser = h.showChooseAna ? h.showChooseAna(prepare) : nullptr;
  if (!chooser) return;
  chooser->show();
  chooser->raise();
  chooser->activateWindow();
}

bool winSeeAna::openSeriesFolder(const QString& folderName) {
  App* app = App::instance();
  if (!plainFolderName(folderName) || !app || app->appSupportFolder.isEmpty()) return false;
  const QString folder = QDir(QDir(app->appSupportFolder).filePath(AtlasSchema::kImageFolderName))
                             .filePath(folderName);
  // Refused before anything of the open series changes.
  if (!SeriesOnPane::holdsPictures(folder)) {
    UiServices::instance().messageBox("No pictures are found in this folder");
    return false;
  }
  // The chooser stays open beside the window: a full-window view opened meanwhile belongs to
  // the series on show and ends before another one replaces it.
  if (deity_) {
    deity_->close();
    update();
  }
  stChosenDotAnaEng->setVisible(false);
  stChosenDotAnaLat->setVisible(false);
  myAnatomyCanvas->acFolderItem = folder;
  return true;
}

void winSeeAna::showNewDotName(const QString& name) {
  // The pair on screen: the palette's in the full-window view, where the window's own is hidden.
  auto [eng, lat] = nameLabelsOnScreen();
  if (!eng || !lat) {
    eng = stChosenDotAnaEng;
    lat = stChosenDotAnaLat;
  }
  setTextColour(eng, qRgb(255, 0, 0));
  eng->setText(name);
  lat->setText(QString());
  eng->setVisible(true);
}

// ---------------------------------------------------------------- the after-selection step

void winSeeAna::AfterSelectImagesFolder() {
  try {
    AnaCanvas& pane = *myAnatomyCanvas;
    if (!SeriesOnPane::holdsPictures(pane.acFolderItem)) {
      UiServices::instance().messageBox("No pictures are found in this folder");
      pane.acFolderItem = seriesFolder_;
      return;
    }
    // Edited texts reach the picture they were typed for before the records are replaced.
    commitCaptionAndHeadings();
    // The series left hears no more of its thumbnails: a message about the new one, which lets
    // events through, must not let the left one's reports in.
    thumbnails_->end(-1);
    SeriesOnPane::emptyShown(pane);
    pane.FindAndOrderPictInfo();
    for (QWidget* b : {bbCCW, bbCW, bbRL, bbSS}) b->setVisible(true);
    Dp::labelStatus = 1;
    labelOrientation = -1;
    cnvConspicuous->setVisible(true);
    pane.setVisible(true);
    cnvRodevSplash->setVisible(false);
    enableDisableNextPrevious();
    if (pane.indexPictInfo >= 0) {
      SeriesOnPane::showUnturned(pane);
      stChosenDotAnaEng->setGeometry(pane.x(), stChosenDotAnaEng->y(), pane.width(),
                                     stChosenDotAnaEng->height());
      stChosenDotAnaLat->setGeometry(pane.x(), stChosenDotAnaLat->y(), pane.width(),
                                     stChosenDotAnaLat->height());
      pane.CreateScaledPict();
      pane.displayScaledPict();
      SeriesOnPane::importDotData(pane);
      SliderPictAdjust();
      cnvSelectImg->update();
    }
    seriesFolder_ = pane.acFolderItem;
    totNumPicture = pane.totPict;
    pictureEncroach = false;
    controlsAdjustPosition();
    const QString displayName = QFileInfo(pane.acFolderItem).fileName();
    // A lookup that finds no row, or fails, shows the folder's own name.
    const qint64 rows = chosenFolder->fillUpKnowingFolderName(displayName);
    ShownText::show(sFolderTitle, rows > 0 ? chosenFolder->title : displayName);
    sFolderTitle->setVisible(true);
    const bool hasFirst = !pane.aPictInfo.isEmpty() && pane.aPictInfo.first();
    headOne = hasFirst ? pane.aPictInfo.first()->pictHead1 : QString();
    headTwo = hasFirst ? pane.aPictInfo.first()->pictHead2 : QString();
    if (!headOne.isEmpty()) {
      stChosenDotAnaEng->setText(headOne);
      stChosenDotAnaEng->setVisible(true);
      setTextColour(stChosenDotAnaEng, 0x800000);
    }
    if (!headTwo.isEmpty()) {
      stChosenDotAnaLat->setText(headTwo);
      stChosenDotAnaLat->setVisible(true);
      setTextColour(stChosenDotAnaLat, 0x808080);
    }
    createThumbPictures();
    captionAfterPictureChange();
    headsAfterPictureChange();
    labelCheckboxVisibility();
    Event_EnableMenuItems();
    update();
  } catch (const RuntimeException& e) {
    ErrorHandling::ReportCatch(e, Location::window(kWindow, "AfterSelectImagesFolder"));
  }
}

// ---------------------------------------------------------------- thumbnails

void winSeeAna::createThumbPictures() {
  try {
    const AnaCanvas& pane = *myAnatomyCanvas;
    QStringList paths;
    const int count = static_cast<int>(std::min<qint64>(totNumPicture, pane.aPictInfo.size()));
    for (int i = 0; i < count; ++i)
      paths << (pane.aPictInfo.at(i) ? pane.aPictInfo.at(i)->pictPath : QString());
    // Made for the screen the pane shows them on.
    const bool stripAtOnce = thumbnails_->create(paths, pane.screenRatio());
    apThumbPictures = thumbnails_->apThumb();
    if (stripAtOnce) {
      cnvSelectImg->setVisible(true);
      return;
    }
    tiMakingThumbnails->setSingleShot(false);
    tiMakingThumbnails->start();
  } catch (const RuntimeException& e) {
    ErrorHandling::ReportCatch(e, Location::window(kWindow, "createThumbPictures"));
  }
}

void winSeeAna::thumbRunningChanged(bool running) {
  thumbRunning = running;
  if (!running) apThumbPictures = thumbnails_->apThumb();
  if (opened_) Event_EnableMenuItems();
}

void winSeeAna::endThumbnails(int milliseconds) { thumbnails_->end(milliseconds); }

void winSeeAna::tiMakingThumbnails_Action() {
  guarded("tiMakingThumbnails", "Action", [this] {
    if (thumbRunning) return;
    if (strip()->topCell > 0) cnvSelectImg->setVisible(true);
    tiMakingThumbnails->stop();
  });
}
