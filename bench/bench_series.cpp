// Showing a picture of a series: the first show and a step to a neighbour, beside the bare
// decode of the same file, whole and at the pane's size (the floors), and the dot-data file's
// import and export.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <map>
#include <memory>

#include "BenchDrawing.h"
#include "canvas/AnaCanvas.h"
#include "canvas/AnaCanvasHost.h"
#include "canvas/DotDataFile.h"
#include "canvas/DotDataImport.h"
#include "canvas/PictureCache.h"
#include "canvas/PictureFile.h"
#include "common/Dp.h"
#include "platform/UiServices.h"

namespace {

// Gives the pane fixed answers in place of a main window. BareScaledRead takes its room from the
// same canvasWindowSize, so a change of 1280 x 1024 here moves that floor along with the panes.
class BenchHost : public AnaCanvasHost {
 public:
  bool winDeityOpen() const override { return false; }
  QList<QImage> apThumb() const override { return {}; }
  QSize canvasWindowSize() const override { return {1280, 1024}; }
};

struct Series {
  QString folder;
  QStringList files;
};

// Made at the first call and removed with its content when the process ends; the picture series
// and the dot-data series both live below it.
QTemporaryDir& tempDir() {
  static QTemporaryDir dir;
  return dir;
}

// Makes three pictures once per side and format and keeps them under a key such as "2048_png". A
// std::map never moves its elements, so a reference returned earlier stays valid when another
// series is added.
const Series& series(int side, const char* format) {
  static std::map<QString, Series> made;
  const QString key = QStringLiteral("%1_%2").arg(side).arg(QLatin1String(format));
  auto it = made.find(key);
  if (it != made.end()) return it->second;
  Series s;
  s.folder = tempDir().path() + "/" + key;
  QDir().mkpath(s.folder);
  for (int i = 0; i < 3; ++i) {
    const QString file = s.folder + QStringLiteral("/p%1.%2").arg(i).arg(QLatin1String(format));
    benchDrawing(side, i).save(file, format, 90);
    s.files << file;
  }
  return made.emplace(key, s).first->second;
}

// The caller must set indexPictInfo before the first show, as it is not set here. Callers declare
// the host before the pane, so that it is destroyed after it.
std::unique_ptr<AnaCanvas> openPane(BenchHost& host, const Series& s) {
  auto pane = std::make_unique<AnaCanvas>(&host);
  pane->acFolderItem = s.folder;
  pane->FindAndOrderPictInfo();
  pane->orientation = 1;
  pane->transparencyDot = 60;
  // The records exist only after FindAndOrderPictInfo. The 30 dots form a grid of 6 columns and 5
  // rows, at sevenths across and sixths down: i = 8 gives 3/7 and 2/6, so no dot lies on an edge.
  for (const PictInfoPtr& rec : pane->aPictInfo)
    for (int i = 0; i < 30; ++i)
      rec->appendDotWithThesePropertiesTo_aDotPI(Dot::kLadder[i % 8], (i % 6 + 1) / 7.0,
                                                 (i / 6 + 1) / 6.0, 0, 0, 7 + i % 12, 1000 + i);
  return pane;
}

// What the user sees: the show, then the paint's composition of the buffer.
void showAndPaint(AnaCanvas& pane) {
  pane.showPicture_indexPriPict();
  pane.PrepareBuffer();
  pane.redraw_ac(0, 0, pane.width(), pane.height());
  benchmark::DoNotOptimize(pane.mBuffer.constBits());
}

// PictureArgs passes indexes into this array as its second argument, so the order here and the 0
// and 1 there belong together.
const char* kFormats[] = {"jpg", "png"};

void BareRead(benchmark::State& state) {
  const Series& s = series(static_cast<int>(state.range(0)), kFormats[state.range(1)]);
  for (auto _ : state) {
    QImageReader reader(s.files[1]);
    // Pixels are taken as stored, without the turn an orientation tag in the file may ask for.
    reader.setAutoTransform(false);
    reader.setAllocationLimit(PictureFile::kAllocationLimitMB);
    QImage img = reader.read();
    benchmark::DoNotOptimize(img.constBits());
  }
}

// The floor of a first show: the same file decoded straight to the size the pane shows it.
void BareScaledRead(benchmark::State& state) {
  const Series& s = series(static_cast<int>(state.range(0)), kFormats[state.range(1)]);
  BenchHost host;
  PaneGeometry::Room room;
  room.windowWidth = host.canvasWindowSize().width();
  room.windowHeight = host.canvasWindowSize().height();
  room.labelStatus = static_cast<int>(Dp::labelStatus);
  room.widthForLabels = static_cast<int>(Dp::widthForLabels);
  // Worked out once, before the timed loop, from the stored size and the label settings that main
  // puts into Dp.
  const PaneGeometry::Fit fit = PaneGeometry::fit(PictureLoader::storedSize(s.files[1]), room);
  for (auto _ : state) {
    QImageReader reader(s.files[1]);
    reader.setAutoTransform(false);
    reader.setAllocationLimit(PictureFile::kAllocationLimitMB);
    reader.setScaledSize(QSize(fit.width, fit.height));
    QImage img = reader.read();
    benchmark::DoNotOptimize(img.constBits());
  }
  state.counters["paneWidth"] = fit.width;
}

void FirstShow(benchmark::State& state) {
  BenchHost host;
  const Series& s = series(static_cast<int>(state.range(0)), kFormats[state.range(1)]);
  auto pane = openPane(host, s);
  for (auto _ : state) {
    state.PauseTiming();
    // Events and background decoding of the previous round are finished before the cache is
    // emptied, so neither runs on into the timed show and picture 1 has to be fetched anew.
    QCoreApplication::processEvents();
    pane->pictureCache().waitForIdle();
    pane->pictureCache().clear();
    pane->indexPictInfo = 1;
    state.ResumeTiming();
    showAndPaint(*pane);
  }
  // No background decode may still be running when the pane is destroyed at the end of the scope.
  pane->pictureCache().waitForIdle();
}

void StepToNeighbour(benchmark::State& state) {
  BenchHost host;
  const Series& s = series(static_cast<int>(state.range(0)), kFormats[state.range(1)]);
  auto pane = openPane(host, s);
  for (auto _ : state) {
    state.PauseTiming();
    // Without this, picture 1 could still be cached from the round before, and the step would not
    // depend on what was decoded ahead during this round.
    pane->pictureCache().clear();
    pane->indexPictInfo = 0;
    showAndPaint(*pane);
    QCoreApplication::processEvents();  // the user looks at the picture a moment
    // Waits after the events have run, so that work they start is also done before the clock goes
    // on.
    pane->pictureCache().waitForIdle();
    pane->indexPictInfo = 1;
    state.ResumeTiming();
    showAndPaint(*pane);
  }
  pane->pictureCache().waitForIdle();
}

// Registers four runs, each side with each format: {2048, 1} is the 2048 pixel PNG.
void PictureArgs(benchmark::internal::Benchmark* b) {
  for (int side : {1024, 2048})
    for (int format : {0, 1}) b->Args({side, format});
  b->Unit(benchmark::kMillisecond);
}

BENCHMARK(BareRead)->Apply(PictureArgs);
// Wall time also counts waiting for work on other threads, which the CPU time of the benchmark's
// own thread would leave out.
BENCHMARK(BareScaledRead)->Apply(PictureArgs)->UseRealTime();
BENCHMARK(FirstShow)->Apply(PictureArgs)->UseRealTime();
// A set count: each step is timed alone after untimed work many times its length, which an
// open-ended count would repeat for minutes.
BENCHMARK(StepToNeighbour)->Apply(PictureArgs)->UseRealTime()->Iterations(200);

// ---------------------------------------------------------------- dot-data file

struct DotDataSeries {
  QString folder;
  QString file;
  qint64 bytes = 0;
};

// Built by the first caller, with the folder name as the sign that it is done. A pane is filled
// with 99 x 30 = 2970 dots and 99 x 2 = 198 labels and then exports them itself, so the file
// measured is one the program wrote.
const DotDataSeries& dotDataSeries() {
  static DotDataSeries s;
  if (!s.folder.isEmpty()) return s;
  s.folder = tempDir().path() + "/Big";
  QDir().mkpath(s.folder);
  // The pictures only have to be found as records, so 8 x 8 pixels do. Their number, 99, is also
  // passed to DotDataFile::read further down; change them together.
  QImage tiny(8, 8, QImage::Format_RGB32);
  tiny.fill(Qt::gray);
  for (int i = 0; i < 99; ++i)
    tiny.save(s.folder + QStringLiteral("/p%1.png").arg(i, 3, 10, QLatin1Char('0')));
  BenchHost host;
  AnaCanvas pane(&host);
  pane.acFolderItem = s.folder;
  pane.FindAndOrderPictInfo();
  // A fixed seed gives the same positions in every run, which keeps results comparable.
  QRandomGenerator rng(7);
  for (const PictInfoPtr& rec : pane.aPictInfo) {
    rec->pictCaption = QStringLiteral("Caption of ") + rec->pictName;
    for (int i = 0; i < 30; ++i)
      rec->appendDotWithThesePropertiesTo_aDotPI(Dot::kLadder[i % 8], rng.generateDouble(),
                                                 rng.generateDouble(), 0, 0, 7 + i % 12, 1000 + i);
    for (int i = 0; i < 2; ++i)
      rec->appendDtxtWithThesePropertiesTo_aDtxtPI(
          80, 16, QStringLiteral("System"), Qt::black, QStringLiteral("Label %1").arg(i),
          rng.generateDouble(), rng.generateDouble(), 0, 0);
  }
  pane.saveDotDtxtDataXML();
  // The name is derived from "Big", which must stay the folder's own name; if no such file were
  // found, its size, and with it the reported throughput, would be 0.
  s.file = s.folder + "/" + DotDataFile::fileNameFor("Big");
  s.bytes = QFileInfo(s.file).size();
  return s;
}

void ExportDotData(benchmark::State& state) {
  const DotDataSeries& s = dotDataSeries();
  BenchHost host;
  AnaCanvas pane(&host);
  pane.acFolderItem = s.folder;
  pane.FindAndOrderPictInfo();
  // Fills the pane once, untimed, so that each round exports the dots and labels of the whole
  // series.
  DotDataImport::getDotDtxtDataFromXML_File(pane, s.file);
  for (auto _ : state) pane.saveDotDtxtDataXML();
  state.SetBytesProcessed(state.iterations() * s.bytes);
  state.counters["bytes"] = static_cast<double>(s.bytes);
}

// Each round takes in the file from its path and makes the dots and labels; set beside
// ParseDotData, it shows what the work beyond parsing costs.
void ImportDotData(benchmark::State& state) {
  const DotDataSeries& s = dotDataSeries();
  BenchHost host;
  AnaCanvas pane(&host);
  pane.acFolderItem = s.folder;
  pane.FindAndOrderPictInfo();
  for (auto _ : state)
    benchmark::DoNotOptimize(DotDataImport::getDotDtxtDataFromXML_File(pane, s.file));
  state.SetBytesProcessed(state.iterations() * s.bytes);
  state.counters["bytes"] = static_cast<double>(s.bytes);
}

// The file's text alone, without the dots and labels made from it.
void ParseDotData(benchmark::State& state) {
  const DotDataSeries& s = dotDataSeries();
  QFile f(s.file);
  f.open(QIODevice::ReadOnly);
  // Read before the loop, so that only parsing from memory is timed.
  const QByteArray bytes = f.readAll();
  for (auto _ : state) {
    const DotDataFile::ReadResult r = DotDataFile::read(bytes, QStringLiteral("Big"), 99);
    benchmark::DoNotOptimize(r.doc.pictures.size());
  }
  state.SetBytesProcessed(state.iterations() * s.bytes);
}

void WriteDotData(benchmark::State& state) {
  const DotDataSeries& s = dotDataSeries();
  QFile f(s.file);
  f.open(QIODevice::ReadOnly);
  const DotDataFile::ReadResult r = DotDataFile::read(f.readAll(), QStringLiteral("Big"), 99);
  // One time stamp for all rounds, so that fetching the clock is not measured and each round
  // writes the same document.
  const QDateTime when = QDateTime::currentDateTime();
  for (auto _ : state) {
    // A new array each round, so its growth is part of the time and the output does not pile up.
    QByteArray out;
    DotDataFile::write(r.doc, when, &out, nullptr);
    benchmark::DoNotOptimize(out.size());
  }
  state.SetBytesProcessed(state.iterations() * s.bytes);
}

BENCHMARK(ParseDotData)->Unit(benchmark::kMillisecond);
BENCHMARK(WriteDotData)->Unit(benchmark::kMillisecond);
BENCHMARK(ExportDotData)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ImportDotData)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  // Must come before QApplication, which picks its platform when constructed; a value set in the
  // environment is replaced.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  RecordingUiServices quiet;  // "Export complete" and the like must not block
  UiServices::setInstance(&quiet);
  Dp::labelStatus = 1;
  Dp::widthForLabels = 174;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // Unset while quiet still exists, so that UiServices is not left pointing to a destroyed object.
  UiServices::setInstance(nullptr);
  return 0;
}
