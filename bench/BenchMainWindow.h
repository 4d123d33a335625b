#pragma once

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTimer>
#include <algorithm>
#include <memory>

#include "BenchHang.h"
#include "app/App.h"
#include "app/ReadWriteMemory.h"
#include "canvas/AnaCanvas.h"
#include "canvas/PictureCache.h"
#include "mainwindow/SeriesThumbnails.h"
#include "mainwindow/winSeeAna.h"
#include "platform/UiServices.h"

// Waits until the shown picture, when it is decoded on a worker, is on the pane.
inline void waitForShownPicture(winSeeAna& w) {
  HangWatch watch("the wait for the shown picture");
  while (w.myAnatomyCanvas->pictureOnItsWay()) {
    watch.check(0);
    // The picture's arrival wakes the wait; the timer only bounds it.
    QTimer::singleShot(50, [] {});
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
}

// How many thumbnails a pass has made so far.
inline qint64 thumbnailsMade(const SeriesThumbnails& thumbs) {
  return std::count_if(thumbs.apThumb().begin(), thumbs.apThumb().end(),
                       [](const QImage& t) { return !t.isNull(); });
}

// Lets the main window finish what a step or an opening left running: the thumbnails, the
// shown picture and the neighbours decoded ahead.
inline void settleMainWindow(winSeeAna& w) {
  HangWatch watch("the thumbnail pass");
  while (w.thumbRunning) {
    watch.check(thumbnailsMade(w.thumbnails()));
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  waitForShownPicture(w);
  QCoreApplication::processEvents();
  w.myAnatomyCanvas->pictureCache().waitForIdle();
}

// The whole run of a benchmark program over the main window: offscreen, its message boxes going
// to ui, a settings memory of its own, and the window closed at the end.
inline int runMainWindowBenchmarks(int argc, char** argv, UiServices& ui) {
  // Offscreen, on the screens a program set up already, if it did.
  if (!qgetenv("QT_QPA_PLATFORM").startsWith("offscreen")) qputenv("QT_QPA_PLATFORM", "offscreen");
  App app(argc, argv);
  UiServices::setInstance(&ui);
  app.recentMemory = std::make_shared<ReadWriteMemory>();
  winSeeAna::install();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  delete winSeeAna::instance();
  UiServices::setInstance(nullptr);
  return 0;
}
