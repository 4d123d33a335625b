// The series chooser on the demo atlas: refilling and re-ranking the list after a click on a
// filter box, beside the bare query that the refill runs (the floor).
#include <benchmark/benchmark.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <memory>

#include "BenchAtlas.h"
#include "app/App.h"
#include "app/ReadWriteMemory.h"
#include "chooser/SeriesListBox.h"
#include "chooser/winChooseAna.h"
#include "database/DatabaseMethods.h"
#include "database/SQL_Strings.h"
#include "platform/UiServices.h"

namespace {

// One click on "CT": the list is refilled by its query and sorted by score.
void BM_ChooserFilter(benchmark::State& state) {
  winChooseAna* w = winChooseAna::instance();
  qsizetype rows = 0;
  for (auto _ : state) {
    w->cbCT->setChecked(!w->cbCT->isChecked());
    rows += w->lbFolder->rowCount();
  }
  state.counters["rows"] = benchmark::Counter(static_cast<double>(rows) / state.iterations());
  w->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
BENCHMARK(BM_ChooserFilter)->Unit(benchmark::kMillisecond);

// The floor: the same query read whole, without the list.
void BM_ChooserFilterQueryOnly(benchmark::State& state) {
  bool ct = false;
  for (auto _ : state) {
    ct = !ct;
    QSqlQuery q = (ct ? SQL_Strings::sqlRecordsAllFieldsNotRowID_CT()
                      : SQL_Strings::sqlAllRecordsAllFieldsNotRowID("FolderInfo"))
                      .exec();
    int n = 0;
    while (q.next()) n += q.value(0).toInt();
    benchmark::DoNotOptimize(n);
  }
}
BENCHMARK(BM_ChooserFilterQueryOnly)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  App app(argc, argv);
  return runBenchmarksOnAtlas(
      argc, argv,
      [&app](const BenchAtlas& atlas) {
        app.appSupportFolder = atlas.folder();
        app.recentMemory = std::make_shared<ReadWriteMemory>();
      },
      [&app] { app.recentMemory.reset(); });
}
