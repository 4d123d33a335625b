// The thumbnails of a series: one whole pass of the main window's thumbnail maker.
//   bench_thumbs                          Google Benchmark: a pass over 99 JPEG pictures
//   bench_thumbs --make-pictures=DIR N S  writes N JPEG pictures of S x S into DIR
//   bench_thumbs --thumbs-folder=DIR      one pass over DIR's pictures; prints its wall time
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>

#include "BenchDrawing.h"
#include "BenchHang.h"
#include "BenchMainWindow.h"
#include "mainwindow/SeriesThumbnails.h"
#include "platform/UiServices.h"

namespace {

QStringList makePictures(const QString& folder, int count, int side) {
  QDir().mkpath(folder);
  QStringList paths;
  for (int i = 0; i < count; ++i) {
    const QString path =
        QDir(folder).filePath(QStringLiteral("p%1.jpg").arg(i + 1, 3, 10, QLatin1Char('0')));
    if (!QFileInfo::exists(path)) benchDrawing(side, i).save(path, "JPG", 90);
    paths << path;
  }
  return paths;
}

QStringList picturesIn(const QString& folder) {
  QStringList paths;
  for (const QString& name : QDir(folder).entryList({"*.jpg"}, QDir::Files, QDir::Name))
    paths << QDir(folder).filePath(name);
  return paths;
}

// One pass, first thumbnail asked to last one received, on the main thread's event loop.
double passSeconds(SeriesThumbnails& thumbs, const QStringList& paths) {
  QElapsedTimer clock;
  clock.start();
  thumbs.create(paths);
  HangWatch watch("a thumbnail pass");
  while (thumbs.thumbRunning()) {
    watch.check(thumbnailsMade(thumbs));
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  }
  return clock.nsecsElapsed() / 1e9;
}

QTemporaryDir& tempDir() {
  static QTemporaryDir dir;
  return dir;
}

void ThumbnailPass(benchmark::State& state) {
  const QStringList paths =
      makePictures(tempDir().path() + "/series", 99, static_cast<int>(state.range(0)));
  SeriesThumbnails thumbs;
  for (auto _ : state) state.SetIterationTime(passSeconds(thumbs, paths));
  state.counters["pictures"] = 99;
}
BENCHMARK(ThumbnailPass)->Arg(2048)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  RecordingUiServices quiet;
  UiServices::setInstance(&quiet);
  const QString first = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
  int code = 0;
  if (first.startsWith("--make-pictures=") && argc > 3) {
    makePictures(first.section('=', 1), atoi(argv[2]), atoi(argv[3]));
  } else if (first.startsWith("--thumbs-folder=")) {
    SeriesThumbnails thumbs;
    const QStringList paths = picturesIn(first.section('=', 1));
    const double s = passSeconds(thumbs, paths);
    int made = 0;
    for (const QImage& t : thumbs.apThumb()) made += t.isNull() ? 0 : 1;
    std::printf("%.3f %d\n", s, made);
    code = made == paths.size() ? 0 : 1;
  } else {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
  }
  UiServices::setInstance(nullptr);
  return code;
}
