// The margin names of the main window: a whole rebuild (name lookups, name controls, stacking
// and leader lines) in a 1400 x 1000 window, and a step to the next 2048 x 2048 picture of a
// series with 30 dots while the names are on. Beside them, as floors, the bare label engine
// (routing and stacking alone) and the step without names.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <memory>

#include "BenchDrawing.h"
#include "canvas/AnaCanvas.h"
#include "canvas/AnaCanvasHost.h"
#include "canvas/PictureCache.h"
#include "common/Dp.h"
#include "database/AtlasSchema.h"
#include "database/DatabaseMethods.h"
#include "labels/LabelPlacement.h"
#include "mainwindow/PaneLabelHost.h"
#include "platform/UiServices.h"

namespace {

constexpr QSize kWindow(1400, 1000);

class BenchHost : public AnaCanvasHost {
 public:
  bool winDeityOpen() const override { return false; }
  QList<QImage> apThumb() const override { return {}; }
  QSize canvasWindowSize() const override { return kWindow; }
};

QTemporaryDir& tempDir() {
  static QTemporaryDir dir;
  return dir;
}

// An anatomy database with 80 objects named in all four languages.
void makeDatabase() {
  const QString folder = tempDir().path();
  {
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "bench_writer");
    db.setDatabaseName(folder + "/ZorData.sqlite");
    db.open();
    AtlasSchema::create(db, false);
    QSqlQuery q(db);
    q.prepare(
        "INSERT INTO Universal (uID, u48, u24, uSpa24, uJap, uFre24, uType) "
        "VALUES (?, ?, ?, ?, ?, ?, 7)");
    for (int id = 1; id <= 80; ++id) {
      q.addBindValue(id);
      q.addBindValue(QStringLiteral("Musculus exemplaris numerus %1 longus").arg(id));
      q.addBindValue(QStringLiteral("Example muscle %1").arg(id));
      q.addBindValue(QStringLiteral("Músculo ejemplo %1").arg(id));
      q.addBindValue(QStringLiteral("例の筋%1").arg(id));
      q.addBindValue(QStringLiteral("Muscle exemple %1").arg(id));
      q.exec();
    }
    db.close();
  }
  QSqlDatabase::removeDatabase("bench_writer");
  DatabaseMethods::OpenDatabase(folder);
}

QString seriesFolder() {
  static QString folder;
  if (!folder.isEmpty()) return folder;
  folder = tempDir().path() + "/Rar_Azodav/bench";
  QDir().mkpath(folder);
  for (int i = 0; i < 3; ++i)
    benchDrawing(2048, i, false).save(folder + QStringLiteral("/p%1.jpg").arg(i), "jpg", 90);
  return folder;
}

// The main window's content: the pane showing a 2048 x 2048 picture with dots, and its names.
struct NamedWindow {
  BenchHost paneHost;
  QWidget window;
  AnaCanvas* pane;
  std::unique_ptr<PaneLabelHost> host;
  LabelPlacement* names;

  explicit NamedWindow(int dots) {
    Dp::labelStatus = 3;
    Dp::widthForLabels = 174;
    window.resize(kWindow);
    pane = new AnaCanvas(&paneHost, &window);
    pane->acFolderItem = seriesFolder();
    pane->FindAndOrderPictInfo();
    pane->orientation = 1;
    pane->clearAwayDots();
    pane->transparencyDot = 60;
    QRandomGenerator rng(20261214);
    for (const PictInfoPtr& rec : pane->aPictInfo)
      for (int i = 0; i < dots; ++i)
        rec->appendDotWithThesePropertiesTo_aDotPI(
            Dot::kLadder[i % 8], 0.05 + 0.9 * rng.generateDouble(),
            0.05 + 0.9 * rng.generateDouble(), 0, 0, 7 + i % 12, 1 + i % 80);
    pane->indexPictInfo = 0;
    pane->showPicture_indexPriPict();
    host = std::make_unique<PaneLabelHost>(pane, &window);
    host->language = 0;
    host->ticked = true;
    names = new LabelPlacement(*host, &window);
    names->squC_Label_Open();
    window.show();
    QCoreApplication::processEvents();
  }
  ~NamedWindow() { pane->pictureCache().waitForIdle(); }

  void showAndPaint() {
    pane->showPicture_indexPriPict();
    pane->PrepareBuffer();
    pane->redraw_ac(0, 0, pane->width(), pane->height());
    benchmark::DoNotOptimize(pane->mBuffer.constBits());
  }
};

void BM_LabelRebuild(benchmark::State& state) {
  NamedWindow w(static_cast<int>(state.range(0)));
  w.names->rebuildLabels();
  for (auto _ : state) {
    w.names->rebuildLabels();
    benchmark::DoNotOptimize(w.names->lastLineSegmentIndex);
  }
  state.counters["named"] =
      static_cast<double>(w.names->leftSlotWorld.numSlot + w.names->rightSlotWorld.numSlot);
  state.counters["segments"] = static_cast<double>(w.names->lastLineSegmentIndex + 1);
}
BENCHMARK(BM_LabelRebuild)->Arg(30)->Arg(60)->Unit(benchmark::kMicrosecond);

// The first build of a picture: every name read from the database.
void BM_LabelRebuildUnreadNames(benchmark::State& state) {
  NamedWindow w(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    w.names->nameLookup().forgetNames();
    w.names->rebuildLabels();
    benchmark::DoNotOptimize(w.names->lastLineSegmentIndex);
  }
}
BENCHMARK(BM_LabelRebuildUnreadNames)->Arg(30)->Arg(60)->Unit(benchmark::kMicrosecond);

// Floor: the label engine alone (grid, routes, rows and stacking) on the same dots.
void BM_LabelEngineFloor(benchmark::State& state) {
  NamedWindow w(static_cast<int>(state.range(0)));
  const QList<LabelDot> dots = w.host->shownDots();
  const QRect pane = w.host->paneRect();
  for (auto _ : state) {
    const LabelBuildResult r = LabelBuild::run(dots, pane, kWindow);
    benchmark::DoNotOptimize(r.left.numSlot);
  }
}
BENCHMARK(BM_LabelEngineFloor)->Arg(30)->Arg(60)->Unit(benchmark::kMicrosecond);

// A step to the next picture of the series: show and paint it, then its names.
void stepBench(benchmark::State& state, bool withNames) {
  NamedWindow w(30);
  int index = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // The user looks at the picture a moment: its neighbours are decoded ahead meanwhile.
    QCoreApplication::processEvents();
    w.pane->pictureCache().waitForIdle();
    index = (index + 1) % 3;
    w.pane->indexPictInfo = index;
    state.ResumeTiming();
    w.showAndPaint();
    if (withNames) w.names->afterPictureChange();
  }
}
void BM_StepWithNames(benchmark::State& state) { stepBench(state, true); }
void BM_StepWithoutNamesFloor(benchmark::State& state) { stepBench(state, false); }
BENCHMARK(BM_StepWithNames)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StepWithoutNamesFloor)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM",
          qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QApplication app(argc, argv);
  RecordingUiServices quiet;
  UiServices::setInstance(&quiet);
  makeDatabase();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  DatabaseMethods::CloseDatabase();
  UiServices::setInstance(nullptr);
  return 0;
}
