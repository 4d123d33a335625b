#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include "app/App.h"
#include "app/AppWindows.h"
#include "app/MenuHandlers.h"
#include "app/ReadWriteMemory.h"
#include "app/RememberWinInfo.h"
#include "canvas/AnaCanvas.h"
#include "canvas/PictInfo.h"
#include "common/Dp.h"
#include "database/SpecificMethods.h"
#include "database/oneAnaObjRecord.h"
#include "mainwindow/EventCanvas.h"
#include "mainwindow/winSeeAna.h"
#include "support/TestSupport.h"

// A main window made fresh for each test, over a settings memory of its own.
class MainWindowTest : public testing::Test {
 protected:
  void SetUp() override {
    App* app = App::instance();
    ASSERT_NE(app, nullptr);
    app->recentMemory = std::make_shared<ReadWriteMemory>();
    app->recentMemory->languageChosen = 0;
    RememberWinInfo::isNetbook = false;
    Dp::labelStatus = 0;
    AppWindows::hooks() = AppWindows();
    winSeeAna::install();
    w = winSeeAna::instance();
    QApplication::processEvents();
  }
  void TearDown() override {
    delete winSeeAna::instance();
    AppWindows::hooks() = AppWindows();
    App::hooks().makeMainWindow = nullptr;
    App::instance()->recentMemory.reset();
    SpecificMethods::omnipotent = false;
  }

  // A series of n pictures in the pane (records only), the first shown.
  void fakeSeries(int n) {
    AnaCanvas& pane = *w->myAnatomyCanvas;
    pane.aPictInfo.clear();
    for (int i = 0; i < n; ++i) pane.aPictInfo.append(std::make_shared<PictInfo>());
    pane.totPict = n;
    pane.indexPictInfo = n > 0 ? 0 : -1;
    w->totNumPicture = n;
    w->cnvRodevSplash->setVisible(false);
  }
  PictInfo& record(int i) { return *w->myAnatomyCanvas->aPictInfo[i]; }

  // Gives the content area a new size and lets the window's resize handling run.
  void resizeContent(QSize size) {
    w->resize(size.width(), size.height() + w->menuBar()->height());
    QApplication::processEvents();
    w->flushPendingResize();
  }

  winSeeAna* w = nullptr;
};
