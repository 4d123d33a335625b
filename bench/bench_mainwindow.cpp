// Stepping through a series in the main window: a step to the next picture through the window's
// own stepping control (the right arrow key), with the pane's buffer drawn as the screen shows
// it, on a series of 2048 x 2048 JPEG pictures with 30 dots each.
#include <benchmark/benchmark.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include "BenchDrawing.h"
#include "BenchMainWindow.h"
#include "app/App.h"
#include "app/AppWindows.h"
#include "app/ReadWriteMemory.h"
#include "canvas/AnaCanvas.h"
#include "canvas/PictureCache.h"
#include "common/Dp.h"
#include "mainwindow/winSeeAna.h"
#include "platform/UiServices.h"

namespace {

void BM_StepInMainWindow(benchmark::State& state) {
  static QTemporaryDir dir;
  const QString folder = dir.filePath("Step2048");
  QDir().mkpath(folder);
  constexpr int kPictures = 8;
  for (int i = 0; i < kPictures; ++i) {
    const QString path = QDir(folder).filePath(QStringLiteral("p%1.jpg").arg(i + 1));
    if (!QFileInfo::exists(path)) benchDrawing(2048, i).save(path, "JPG", 90);
  }
  winSeeAna& w = *winSeeAna::instance();
  w.resize(1280, 1024);
  AnaCanvas& pane = *w.myAnatomyCanvas;
  pane.acFolderItem = folder;
  w.AfterSelectImagesFolder();
  for (const PictInfoPtr& rec : pane.aPictInfo)
    for (int i = 0; i < 30; ++i)
      rec->appendDotWithThesePropertiesTo_aDotPI(Dot::kLadder[i % 8], (i % 6 + 1) / 7.0,
                                                 (i / 6 + 1) / 6.0, 0, 0, 7 + i % 12, 1000 + i);
  w.changeSelectedImage(1);
  settleMainWindow(w);
  for (auto _ : state) {
    state.PauseTiming();
    if (pane.indexPictInfo + 1 >= kPictures) {
      w.keyDownAction(Qt::Key_Up);  // back to the first picture
      pane.PrepareBuffer();
      pane.redraw_ac(0, 0, pane.width(), pane.height());
    }
    settleMainWindow(w);  // the user looks at the picture a moment
    state.ResumeTiming();
    w.keyDownAction(Qt::Key_Right);
    pane.PrepareBuffer();
    pane.redraw_ac(0, 0, pane.width(), pane.height());
    benchmark::DoNotOptimize(pane.mBuffer.constBits());
  }
  state.counters["dots"] = static_cast<double>(pane.aDot.size());
  state.counters["paneWidth"] = pane.width();
  settleMainWindow(w);
}
BENCHMARK(BM_StepInMainWindow)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  RecordingUiServices quiet;
  return runMainWindowBenchmarks(argc, argv, quiet);
}
