// Start-up on an atlas already in place: the open event (checks, database, settings memory) and
// the main window made and shown, as one launch does them after the process has started.
// Usage: bench_startup [--atlas=FOLDER]  (FOLDER holds ZorData.sqlite and Rar_Azodav; without
// it a small atlas of 32 empty series is made).
#include <benchmark/benchmark.h>

#include <QDir>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QWindow>

#include "app/App.h"
#include "app/SupportPlaces.h"
#include "database/AtlasSchema.h"
#include "mainwindow/winSeeAna.h"

namespace {
QString atlasFolder;

void makeSmallAtlas(const QString& support) {
  QDir().mkpath(support + "/Rar_Azodav");
  for (int i = 0; i < 32; ++i) QDir(support + "/Rar_Azodav").mkpath(QString("S%1").arg(i));
  {
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "bench");
    db.setDatabaseName(support + "/ZorData.sqlite");
    db.open();
    // Start-up takes only a database with every table and column the viewer reads.
    AtlasSchema::create(db, true);
    db.close();
  }
  QSqlDatabase::removeDatabase("bench");
}

void BM_OpenEventAndMainWindow(benchmark::State& state) {
  App* app = App::instance();
  for (auto _ : state) {
    app->appSupportFolder.clear();
    const App::OpenResult r = app->Event_Open();
    if (!r.completed) {
      state.SkipWithError("the open event did not complete");
      break;
    }
    winSeeAna* window = winSeeAna::instance();
    while (!window->windowHandle() || !window->windowHandle()->isExposed())
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    state.PauseTiming();
    delete window;
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OpenEventAndMainWindow)->Unit(benchmark::kMillisecond)->MinTime(2.0);
}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (QString(argv[i]).startsWith("--atlas=")) atlasFolder = QString(argv[i]).mid(8);
  QTemporaryDir home;
  qputenv("XDG_DATA_HOME", home.path().toUtf8());
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  benchmark::Initialize(&argc, argv);
  App app(argc, argv);
  const QString support = SupportPlaces::supportFolder();
  QDir().mkpath(support);
  if (atlasFolder.isEmpty()) {
    makeSmallAtlas(support);
  } else {
    // The atlas is linked in, never moved.
    QFile::link(QDir(atlasFolder).absoluteFilePath("ZorData.sqlite"), support + "/ZorData.sqlite");
    QFile::link(QDir(atlasFolder).absoluteFilePath("Rar_Azodav"), support + "/Rar_Azodav");
  }
  SupportPlaces::setAppFolder(home.path());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
