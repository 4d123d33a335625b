// The main window moved to a screen of another density while the shown picture is on its way:
// three right arrow presses at once onto pictures too big for the pane to wait for, then the
// move; timed from the move until the picture is shown, made for the new screen. Beside it, in
// the same run, the same presses without a move (timed from the presses handled). The program
// runs on two offscreen screens side by side, one layout pixel a screen pixel and two.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>

#include "BenchDrawing.h"
#include "BenchMainWindow.h"
#include "support/TwoScreens.h"

namespace {

// Eight links to one 4100 x 4100 PNG: each a picture the pane does not wait for.
QString bigSeries() {
  static QTemporaryDir dir;
  const QString folder = dir.filePath("Big_4100");
  if (!QDir(folder).exists()) {
    const QString big = dir.filePath("big.png");
    benchDrawing(4100, 5).save(big, "PNG");
    QDir().mkpath(folder);
    for (int i = 0; i < 8; ++i)
      QFile::link(big, QDir(folder).filePath(QStringLiteral("p%1.png").arg(i + 1)));
  }
  return folder;
}

// Arg: the screen the window starts on and the one it moves to (none: no move).
void BM_MoveWhileAPictureIsOnItsWay(benchmark::State& state) {
  static const char* names[] = {"plain", "dense"};
  QScreen* from = screenNamed(names[state.range(0)]);
  QScreen* to = state.range(1) < 0 ? nullptr : screenNamed(names[state.range(1)]);
  if (!from || (state.range(1) >= 0 && !to)) {
    state.SkipWithError("the two screens are missing");
    return;
  }
  const QString folder = bigSeries();
  winSeeAna& w = *winSeeAna::instance();
  w.show();
  w.resize(1280, 900);
  AnaCanvas& pane = *w.myAnatomyCanvas;
  for (auto _ : state) {
    moveOnto(w, from);
    pane.acFolderItem = folder;
    w.AfterSelectImagesFolder();
    settleMainWindow(w);
    for (int i = 0; i < 3; ++i)
      QCoreApplication::postEvent(&w,
                                  new QKeyEvent(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier));
    QCoreApplication::processEvents();
    if (!pane.pictureOnItsWay()) {
      state.SkipWithError("the picture was not on its way");
      break;
    }
    QElapsedTimer clock;
    clock.start();
    if (to) moveOnto(w, to);
    waitForShownPicture(w);
    state.SetIterationTime(clock.nsecsElapsed() / 1e9);
    const QScreen* now = to ? to : from;
    if (pane.scaledShowPict.isNull() ||
        pane.scaledShowPict.devicePixelRatio() != now->devicePixelRatio()) {
      state.SkipWithError("the picture shown is not made for the window's screen");
      break;
    }
    settleMainWindow(w);
  }
}
BENCHMARK(BM_MoveWhileAPictureIsOnItsWay)
    ->Args({0, -1})
    ->Args({0, 1})
    ->Args({1, -1})
    ->Args({1, 0})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

}  // namespace

int main(int argc, char** argv) {
  if (!onTwoScreens()) return 2;
  RecordingUiServices quiet;
  return runMainWindowBenchmarks(argc, argv, quiet);
}
