// Stepping in the main window through a series that mixes pictures of grey zeros, huge for
// their small files, with normal 2048 x 2048 pictures, while the series' thumbnails are made.
// The argument is the side of the huge pictures: 16000 (over the pixel cap, about 1.6 MB a
// file) or 10000 (exactly at the cap, so they are decoded). Its figure is the peak memory:
//   /usr/bin/time -v build/release/bench/bench_hostile_pictures --benchmark_filter=/16000
// ("Maximum resident set size"); one run per argument, as the peak is the process's.
// The same for a series of icon files whose directory says 16 x 16 but which hold a 16000 x
// 16000 grey PNG (over the cap) or an 8000 x 8000 RGBA one (BM_SteppingIconSeries/16000, /8000),
// and for eight links to one 9999 x 9999 progressive JPEG without colour subsampling, plain or
// padded with empty comment segments (BM_SteppingProgressiveSeries/padded:0, /padded:1).
#include <benchmark/benchmark.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QTemporaryDir>

#include "BenchDrawing.h"
#include "BenchMainWindow.h"
#include "app/App.h"
#include "app/ReadWriteMemory.h"
#include "canvas/AnaCanvas.h"
#include "canvas/PictureCache.h"
#include "mainwindow/winSeeAna.h"
#include "platform/UiServices.h"
#include "support/GreyProgressiveJpeg.h"
#include "support/IconAroundPng.h"
#include "support/ZeroPng.h"

namespace {

constexpr int kHuge = 12;
constexpr int kNormal = 10;

RecordingUiServices& recorder() {
  static RecordingUiServices r;
  return r;
}

// The series: huge and normal pictures alternate, so each step and each neighbour decoded
// ahead meets one of each.
QString makeSeries(int side) {
  static QTemporaryDir dir;
  const QString folder = dir.filePath(QStringLiteral("Mixed_Series_%1").arg(side));
  if (QDir(folder).exists()) return folder;
  QDir().mkpath(folder);
  int huge = 0, normal = 0;
  for (int i = 0; i < kHuge + kNormal; ++i) {
    const bool makeHuge = (i % 2 == 0 && huge < kHuge) || normal == kNormal;
    const QString name = QStringLiteral("p%1.").arg(i + 1, 2, 10, QLatin1Char('0'));
    if (makeHuge) {
      ZeroPng::write(QDir(folder).filePath(name + "png"), side, side);
      ++huge;
    } else {
      benchDrawing(2048, i).save(QDir(folder).filePath(name + "jpg"), "JPG", 90);
      ++normal;
    }
  }
  return folder;
}

// Opens the series and steps with the right arrow key `steps` times at once, while the
// thumbnails are made, then lets everything end.
void openAndStep(const QString& folder, int steps, benchmark::State& state) {
  winSeeAna& w = *winSeeAna::instance();
  w.resize(1280, 1024);
  AnaCanvas& pane = *w.myAnatomyCanvas;
  for (auto _ : state) {
    recorder().messages.clear();
    recorder().reports.clear();
    pane.acFolderItem = folder;
    w.AfterSelectImagesFolder();
    for (int i = 0; i < steps; ++i) {
      QCoreApplication::processEvents();
      w.keyDownAction(Qt::Key_Right);
    }
    settleMainWindow(w);
  }
  state.counters["pictures"] = pane.totPict;
  // The pictures the pane refused, and the reports of the thumbnail pass.
  state.counters["refused"] =
      static_cast<double>(recorder().messages.filter("could not be opened").size());
  state.counters["reports"] = static_cast<double>(recorder().reports.size());
}

// One opening of the series and a step to each of its pictures with the right arrow key, the
// neighbours decoded ahead and the thumbnails made meanwhile.
void BM_SteppingBombSeries(benchmark::State& state) {
  openAndStep(makeSeries(static_cast<int>(state.range(0))), kHuge + kNormal - 1, state);
}
BENCHMARK(BM_SteppingBombSeries)
    ->Arg(16000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

QTemporaryDir& hostileDir() {
  static QTemporaryDir dir;
  return dir;
}

// Eight icon files that hide the size of the PNG they hold: grey zeros of 16000 x 16000, or
// RGBA zeros of 8000 x 8000.
void BM_SteppingIconSeries(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  const QString folder = hostileDir().filePath(QStringLiteral("Icon_Series_%1").arg(side));
  if (!QDir(folder).exists()) {
    QDir().mkpath(folder);
    const QByteArray icon = IconAroundPng::bytes(ZeroPng::bytes(side, side, side > 10000 ? 1 : 4));
    for (int i = 0; i < 8; ++i) {
      QFile f(QDir(folder).filePath(QStringLiteral("p%1a.png").arg(i + 1, 3, 10, QChar('0'))));
      if (f.open(QIODevice::WriteOnly)) f.write(icon);
    }
  }
  openAndStep(folder, 7, state);
}
BENCHMARK(BM_SteppingIconSeries)
    ->Arg(16000)
    ->Arg(8000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Eight links to one 9999 x 9999 progressive JPEG whose components are all at full resolution,
// opened with its thumbnails and a few steps. Padded: 1,100 empty comment segments after its
// start marker put its frame's header past the segments read before it.
void BM_SteppingProgressiveSeries(benchmark::State& state) {
  const bool padded = state.range(0) != 0;
  const QString name = padded ? QStringLiteral("padded") : QStringLiteral("plain");
  const QString folder = hostileDir().filePath("Progressive_Series_" + name);
  if (!QDir(folder).exists()) {
    QDir().mkpath(folder);
    const QString file = hostileDir().filePath("progressive_" + name + ".jpg");
    QByteArray jpeg = GreyProgressiveJpeg::bytes(9999, 9999);
    if (padded) jpeg = GreyProgressiveJpeg::padded(jpeg, GreyProgressiveJpeg::emptyComments(1100));
    QFile f(file);
    if (f.open(QIODevice::WriteOnly)) f.write(jpeg);
    f.close();
    for (int i = 0; i < 8; ++i)
      QFile::link(file, QDir(folder).filePath(QStringLiteral("p%1.jpg").arg(i + 1)));
  }
  openAndStep(folder, 3, state);
}
BENCHMARK(BM_SteppingProgressiveSeries)
    ->ArgName("padded")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) { return runMainWindowBenchmarks(argc, argv, recorder()); }
