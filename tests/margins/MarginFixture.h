/*
 * Stands an image pane and its margin names up in a 1400 x 1000 window over the demo atlas, so
 * tests can drive them as a user would. The atlas database is opened once for the suite, while the
 * window, pane, host and names are built anew for each test. A test picks a picture with
 * densestPicture or ordinaryPicture, puts it on the pane with show, and then works on names. The
 * two host classes record what pane and names ask of their window, and hold the answers a test
 * wants to give.
 */
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QWidget>
#include <memory>

#include "canvas/AnaCanvas.h"
#include "canvas/AnaCanvasHost.h"
#include "canvas/DotDataFile.h"
#include "canvas/DotDataImport.h"
#include "canvas/PictureCache.h"
#include "common/Dp.h"
#include "database/DatabaseMethods.h"
#include "database/oneAnaObjRecord.h"
#include "labels/LabelPlacement.h"
#include "mainwindow/PaneLabelHost.h"
#include "support/TestSupport.h"

// What the pane asks of its window.
class PaneWindowHost : public AnaCanvasHost {
 public:
  // Kept apart from the widget's own size, so a test that resizes sets both.
  QSize window{1400, 1000};
  QList<qint64> shownObjects;
  bool winDeityOpen() const override { return false; }
  QList<QImage> apThumb() const override { return {}; }
  QSize canvasWindowSize() const override { return window; }
  oneAnaObjRecord record;
  // Hands out the host's own record, so what the caller fills in is what displayAnatomyObject48
  // logs.
  oneAnaObjRecord* chosenAnatomyObject() override { return &record; }
  void displayAnatomyObject48() override { shownObjects.append(record.aoRecordID); }
};

// The names' window stand-in: counts the layout passes and answers the colour picker.
class TestLabelHost : public PaneLabelHost {
 public:
  using PaneLabelHost::PaneLabelHost;
  int layoutPasses = 0;
  qint64 status = 1;
  bool pickerConfirms = false;
  QRgb pickerAnswer = 0;
  void resizedSpaceForCanvas() override {
    ++layoutPasses;
    if (pane()) {
      // The pane is fitted to the window before the scaled picture is made for it.
      pane()->SizeAdjustToPictureAndWindow();
      pane()->CreateScaledPict();
    }
  }
  void setLabelStatus(qint64 s) override {
    status = s;
    Dp::labelStatus = s;
  }
  bool pickColour(QRgb& colour) override {
    if (pickerConfirms) colour = pickerAnswer;
    return pickerConfirms;
  }
};

// A 1400 x 1000 window with an image pane showing a picture of a demo series, and its names.
class MarginTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    QString why;
    atlas_ = new QString(TestSupport::demoAtlas(&why));
    ASSERT_FALSE(atlas_->isEmpty()) << why.toStdString();
    ASSERT_TRUE(DatabaseMethods::OpenDatabase(*atlas_));
  }
  static void TearDownTestSuite() {
    DatabaseMethods::CloseDatabase();
    delete atlas_;
    atlas_ = nullptr;
  }

  void SetUp() override {
    // Program-wide values outlive a test, and setLabelStatus writes one of them.
    Dp::labelStatus = 3;
    Dp::widthForLabels = 174;
    window = std::make_unique<QWidget>();
    window->resize(1400, 1000);
    pane = new AnaCanvas(&paneHost, window.get());
    pane->transparencyDot = 60;
    host = std::make_unique<TestLabelHost>(pane, window.get());
    host->language = 0;
    host->ticked = true;
    names = new LabelPlacement(*host, window.get());
    names->squC_Label_Open();
    window->show();
    TestSupport::clearRecorders();
  }
  void TearDown() override {
    // Picture work still under way must end before the pane goes with its window.
    if (pane) pane->pictureCache().waitForIdle();
    // The names were built on *host, so the window they were handed to goes before the host.
    window.reset();
    host.reset();
  }

  static QString atlas() { return *atlas_; }
  static QStringList seriesNames() {
    return QDir(*atlas_ + "/Rar_Azodav").entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
  }

  // Shows picture `index` of a demo series in an orientation code; false when it has none.
  bool show(const QString& series, int index, int orientation = 1) {
    const QString folder = *atlas_ + "/Rar_Azodav/" + series;
    pane->acFolderItem = folder;
    pane->FindAndOrderPictInfo();
    pane->orientation = orientation;
    pane->clearAwayDots();
    pane->indexPictInfo = 0;
    pane->establishPrimaryPicture_ac();
    pane->SizeAdjustToPictureAndWindow();
    if (!DotDataImport::getDotDtxtDataFromXML_File(*pane,
                                                   folder + "/" + DotDataFile::fileNameFor(series)))
      return false;
    // False here leaves the pane already switched to the series, at its first picture.
    if (index >= pane->aPictInfo.size()) return false;
    pane->indexPictInfo = index;
    pane->showPicture_indexPriPict();
    pane->show();
    return true;
  }

  // The demo picture with the most dots.
  std::pair<QString, int> densestPicture() {
    // Kept for the whole run. The first call walks through the series on the pane itself, so a
    // caller must call show afterwards.
    static std::pair<QString, int> best{"", 0};
    if (!best.first.isEmpty()) return best;
    qsizetype most = -1;
    for (const QString& s : seriesNames()) {
      if (!show(s, 0)) continue;
      for (int i = 0; i < pane->aPictInfo.size(); ++i)
        if (pane->aPictInfo[i]->aDotPI.size() > most) {
          most = pane->aPictInfo[i]->aDotPI.size();
          best = {s, i};
        }
    }
    return best;
  }

  // A picture of ordinary density (8 to 30 dots).
  std::pair<QString, int> ordinaryPicture() {
    static std::pair<QString, int> found{"", 0};
    if (!found.first.isEmpty()) return found;
    for (const QString& s : seriesNames()) {
      if (!show(s, 0)) continue;
      for (int i = 0; i < pane->aPictInfo.size(); ++i) {
        const auto n = pane->aPictInfo[i]->aDotPI.size();
        // The first match in name order wins, with 8 and 30 included.
        if (n >= 8 && n <= 30) return found = {s, i};
      }
    }
    return found;
  }

  PaneWindowHost paneHost;
  std::unique_ptr<QWidget> window;
  AnaCanvas* pane = nullptr;
  std::unique_ptr<TestLabelHost> host;
  LabelPlacement* names = nullptr;

 private:
  static inline QString* atlas_ = nullptr;
};
