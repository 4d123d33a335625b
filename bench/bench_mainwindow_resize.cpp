// The main window's resize as a user waits on it: from a new window size to the repainted
// window, with a demo picture of 30 dots in the pane. Beside it, in the same run, its floor:
// repainting the window at one size, which every resize ends with.
// Usage: bench_mainwindow  (DIVEVAZUD_ATLAS names a folder holding a demo atlas, else one is
// made here).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <cmath>

#include "BenchAtlas.h"
#include "app/App.h"
#include "app/ReadWriteMemory.h"
#include "canvas/AnaCanvas.h"
#include "canvas/Dot.h"
#include "canvas/DotDataFile.h"
#include "canvas/DotDataImport.h"
#include "common/Dp.h"
#include "database/DatabaseMethods.h"
#include "labels/LabelPlacement.h"
#include "mainwindow/EventCanvas.h"
#include "mainwindow/winSeeAna.h"
// Shared with the main window's tests.
#include "mainwindow/DemoSeries.h"
#include "platform/UiServices.h"

namespace {
QString atlasFolder;

winSeeAna* window() {
  static winSeeAna* w = nullptr;
  if (!w) {
    w = winSeeAna::instance();
    w->tiAutoOpen->stop();
    // The demo picture with the most dots, topped up with further dots of its own objects to 30.
    if (showDemoPicture(w, atlasFolder, 30).isEmpty() || w->myAnatomyCanvas->aDot.size() != 30)
      return nullptr;
    QApplication::processEvents();
    w->flushPendingResize();
    // Names on, so every resize rebuilds the margin names and their leader lines.
    w->cbLabel->setChecked(true);
    w->cbLabel_Action();
    QApplication::processEvents();
  }
  return w;
}

void BM_MainWindowResize(benchmark::State& state) {
  winSeeAna* w = window();
  if (!w) {
    state.SkipWithError("no demo picture with enough dots");
    return;
  }
  const int bar = w->menuBar()->height();
  int step = 0;
  for (auto _ : state) {
    // Two sizes in turn, so every iteration is a real change of size.
    const QSize size = (step++ % 2) ? QSize(1200, 900) : QSize(1100, 820);
    w->resize(size.width(), size.height() + bar);
    QApplication::processEvents();
    w->flushPendingResize();
    w->repaint();
  }
  state.counters["dots"] = static_cast<double>(w->myAnatomyCanvas->aDot.size());
  state.counters["pane_w"] = w->myAnatomyCanvas->width();
  state.counters["names"] =
      static_cast<double>(w->labels().leftSlotWorld.numSlot + w->labels().rightSlotWorld.numSlot);
}
BENCHMARK(BM_MainWindowResize)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_MainWindowRepaintFloor(benchmark::State& state) {
  winSeeAna* w = window();
  if (!w) {
    state.SkipWithError("no demo picture with enough dots");
    return;
  }
  for (auto _ : state) w->repaint();
}
BENCHMARK(BM_MainWindowRepaintFloor)->Unit(benchmark::kMillisecond)->MinTime(2.0);
}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir home;
  qputenv("XDG_DATA_HOME", home.path().toUtf8());
  App app(argc, argv);
  atlasFolder = qEnvironmentVariable("DIVEVAZUD_ATLAS");
  if (atlasFolder.isEmpty()) {
    atlasFolder = home.path() + "/atlas";
    if (!makeDemoAtlas(atlasFolder)) return 1;
  }
  app.recentMemory = std::make_shared<ReadWriteMemory>();
  // The margin names are read from the atlas's database.
  if (!DatabaseMethods::OpenDatabase(atlasFolder)) {
    std::fprintf(stderr, "Cannot open the database of %s\n", qPrintable(atlasFolder));
    return 1;
  }
  // No box may wait for a user here; what would have been shown is told at the end.
  RecordingUiServices ui;
  UiServices::setInstance(&ui);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  delete winSeeAna::instance();
  for (const QString& m : ui.messages + ui.reports) std::fprintf(stderr, "%s\n", qPrintable(m));
  UiServices::setInstance(nullptr);
  return 0;
}
