// Stepping through a series in the main window: a step to the next picture through the window's
// own stepping control (the right arrow key), with the pane's buffer drawn as the screen shows
// it, on a series of 2048 x 2048 JPEG pictures with 30 dots each. And steps taken at once after
// opening a series whose pictures are too big to be decoded two at a time, while its thumbnails
// are made, beside a bare decode of each picture stepped onto; and a quit at that moment.
#include <benchmark/benchmark.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <vector>

#include "BenchDrawing.h"
#include "BenchMainWindow.h"
#include "app/App.h"
#include "app/AppWindows.h"
#include "app/ReadWriteMemory.h"
#include "canvas/AnaCanvas.h"
#include "canvas/PictureCache.h"
#include "canvas/PictureFile.h"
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

// A series whose big RGB PNGs (side x side) alternate with 2400 x 1800 ones, the small first;
// with allBig, eight big ones. Each picture is a link to one file of its kind.
struct BusySeries {
  QString folder;
  QString big;
  QString small;
};
BusySeries busySeries(int side, bool allBig) {
  static QTemporaryDir dir;
  BusySeries s;
  s.big = dir.filePath(QStringLiteral("big%1.png").arg(side));
  s.small = dir.filePath("small.png");
  s.folder = dir.filePath(QStringLiteral("Busy_%1_%2").arg(side).arg(allBig ? "big" : "mixed"));
  if (!QFileInfo::exists(s.big)) benchDrawing(side, 3).save(s.big, "PNG");
  if (!QFileInfo::exists(s.small))
    benchDrawing(2400, 4).copy(0, 0, 2400, 1800).save(s.small, "PNG");
  if (!QDir(s.folder).exists()) {
    QDir().mkpath(s.folder);
    for (int i = 0; i < (allBig ? 8 : 12); ++i)
      QFile::link(allBig || i % 2 == 1 ? s.big : s.small,
                  QDir(s.folder).filePath(QStringLiteral("p%1.png").arg(i + 1, 2, 10, QChar('0'))));
  }
  return s;
}

// The floor: the picture decoded whole by a bare reader, nothing else running.
double bareDecodeMs(const QString& path) {
  QImageReader::setAllocationLimit(PictureFile::kAllocationLimitMB);
  QElapsedTimer clock;
  clock.start();
  QImageReader reader(path);
  reader.setAutoTransform(false);
  const QImage image = reader.read();
  benchmark::DoNotOptimize(image.constBits());
  return clock.nsecsElapsed() / 1e6;
}

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Opens the series and steps through it with the right arrow key at once, while the thumbnails
// are made: each step, until its picture is shown, that begins and ends while they run is
// timed, apart for the big and the
// small pictures; the worst of each stands beside its bound, three times the bare decode of the
// picture plus 400 ms, measured in the same run.
void BM_StepWhileThumbnailsRun(benchmark::State& state) {
  const BusySeries s = busySeries(static_cast<int>(state.range(0)), state.range(1) != 0);
  winSeeAna& w = *winSeeAna::instance();
  w.resize(1280, 1024);
  AnaCanvas& pane = *w.myAnatomyCanvas;
  std::vector<double> big, small;
  for (auto _ : state) {
    pane.acFolderItem = s.folder;
    w.AfterSelectImagesFolder();
    double steps = 0;
    for (int i = 1; i < pane.totPict; ++i) {
      QCoreApplication::processEvents();
      const bool during = w.thumbRunning;
      QElapsedTimer clock;
      clock.start();
      w.keyDownAction(Qt::Key_Right);
      waitForShownPicture(w);
      pane.PrepareBuffer();
      pane.redraw_ac(0, 0, pane.width(), pane.height());
      const double ms = clock.nsecsElapsed() / 1e6;
      steps += ms / 1e3;
      if (!during || !w.thumbRunning) continue;
      const bool onBig = state.range(1) != 0 || pane.indexPictInfo % 2 == 1;
      (onBig ? big : small).push_back(ms);
    }
    state.SetIterationTime(steps);
    settleMainWindow(w);
  }
  const double bareBig = bareDecodeMs(s.big);
  const double bareSmall = bareDecodeMs(s.small);
  auto worst = [](const std::vector<double>& v) {
    return v.empty() ? 0 : *std::max_element(v.begin(), v.end());
  };
  state.counters["big_steps"] = static_cast<double>(big.size());
  state.counters["big_step_median_ms"] = median(big);
  state.counters["big_step_worst_ms"] = worst(big);
  state.counters["big_bare_decode_ms"] = bareBig;
  state.counters["big_bound_ms"] = 3 * bareBig + 400;
  state.counters["small_steps"] = static_cast<double>(small.size());
  state.counters["small_step_median_ms"] = median(small);
  state.counters["small_step_worst_ms"] = worst(small);
  state.counters["small_bare_decode_ms"] = bareSmall;
  state.counters["small_bound_ms"] = 3 * bareSmall + 400;
}
BENCHMARK(BM_StepWhileThumbnailsRun)
    ->Args({9000, 0})
    ->Args({9999, 1})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

// The quit's wait for the thumbnails, with a step onto a big picture just taken, on the series
// above, beside a bare decode of the big picture (at most the decode under way is waited for).
void BM_QuitWhileThumbnailsRun(benchmark::State& state) {
  const BusySeries s = busySeries(static_cast<int>(state.range(0)), false);
  winSeeAna& w = *winSeeAna::instance();
  w.resize(1280, 1024);
  AnaCanvas& pane = *w.myAnatomyCanvas;
  double running = 0;
  for (auto _ : state) {
    pane.acFolderItem = s.folder;
    w.AfterSelectImagesFolder();
    w.keyDownAction(Qt::Key_Right);
    QCoreApplication::processEvents();
    running += w.thumbRunning ? 1 : 0;
    QElapsedTimer clock;
    clock.start();
    // What the quit waits for: the thumbnails (the quit command's one wait), then the pane's
    // decodes, called off.
    w.endThumbnails(10000);
    AppWindows::hooks().endPictureDecodes();
    state.SetIterationTime(clock.nsecsElapsed() / 1e9);
    benchmark::DoNotOptimize(w.thumbRunning);
    settleMainWindow(w);
  }
  state.counters["running_at_quit"] = running / static_cast<double>(state.iterations());
  state.counters["big_bare_decode_ms"] = bareDecodeMs(s.big);
}
BENCHMARK(BM_QuitWhileThumbnailsRun)
    ->Arg(9000)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

// Seven right arrow presses queued at the window at once, as a held key leaves them, on a series
// of eight 9000 x 9000 PNGs whose thumbnails are made: the time until the presses are handled,
// the label reads the eighth picture and that picture is shown. Beside it, in the same run, a
// bare decode of one of the pictures.
void BM_HeldKeyOnBigPictures(benchmark::State& state) {
  const BusySeries s = busySeries(9000, true);
  const QString folder = QFileInfo(s.folder).dir().filePath("Held_9000");
  if (!QDir(folder).exists()) {
    QDir().mkpath(folder);
    for (int i = 0; i < 8; ++i)
      QFile::link(s.big, QDir(folder).filePath(QStringLiteral("p%1.png").arg(i + 1)));
  }
  winSeeAna& w = *winSeeAna::instance();
  w.resize(1280, 1024);
  AnaCanvas& pane = *w.myAnatomyCanvas;
  pane.acFolderItem = folder;
  w.AfterSelectImagesFolder();
  settleMainWindow(w);
  w.tiMakingThumbnails_Action();
  std::vector<double> times;
  for (auto _ : state) {
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < 7; ++i)
      QCoreApplication::postEvent(&w,
                                  new QKeyEvent(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier));
    HangWatch watch("the held key's presses");
    while (pane.indexPictInfo != 7 || pane.pictureOnItsWay()) {
      watch.check(pane.indexPictInfo);
      QTimer::singleShot(50, [] {});
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    QCoreApplication::processEvents();
    const double seconds = clock.nsecsElapsed() / 1e9;
    if (w.labWhichImage->text() != "08/8" || pane.scaledShowPict.isNull())
      state.SkipWithError("the presses did not land on the eighth picture");
    state.SetIterationTime(seconds);
    times.push_back(seconds * 1e3);
    // Back to the first picture with only its neighbour read, for the next presses.
    w.keyDownAction(Qt::Key_Up);
    settleMainWindow(w);
    pane.pictureCache().clear();
    w.changeSelectedImage(1);
    settleMainWindow(w);
  }
  const double bare = bareDecodeMs(s.big);
  state.counters["median_ms"] = median(times);
  state.counters["bare_decode_ms"] = bare;
  state.counters["bound_ms"] = 2 * bare + 1000;
}
BENCHMARK(BM_HeldKeyOnBigPictures)->Iterations(3)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace

int main(int argc, char** argv) {
  RecordingUiServices quiet;
  return runMainWindowBenchmarks(argc, argv, quiet);
}
