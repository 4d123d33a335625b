#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>

#include "canvas/AnaCanvas.h"
#include "canvas/PictureCache.h"
#include "mainwindow/winSeeAna.h"

// Lets the main window finish what a step or an opening left running: the thumbnails and the
// neighbours decoded ahead (a generous bound only stops a hung run).
inline void settleMainWindow(winSeeAna& w) {
  QDeadlineTimer bound(600000);
  while (w.thumbRunning && !bound.hasExpired())
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  QCoreApplication::processEvents();
  w.myAnatomyCanvas->pictureCache().waitForIdle();
}
