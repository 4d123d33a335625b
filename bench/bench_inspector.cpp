// Filling the Inspector's twelve category lists on the demo atlas (the window's opening, "Show
// All" and every rarity box), beside its floor: the same twelve queries read without the lists.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

#include "BenchAtlas.h"
#include "database/DatabaseMethods.h"
#include "database/SpecificMethods.h"
#include "inspector/AnaListBox.h"
#include "inspector/Inspector.h"
#include "platform/UiServices.h"

namespace {

void BM_InspectorFillLists(benchmark::State& state) {
  Inspector* w = Inspector::instance();
  qint64 rows = 0;
  for (auto _ : state) {
    w->fillAllAnatomyListbox();
    rows = 0;
    for (AnaListBox* list : w->categoryLists()) rows += list->RowCount();
  }
  state.counters["rows"] = double(rows);
}

// The floor: the twelve queries of a fill, every row's id and name read, no list touched.
void BM_InspectorListQueriesFloor(benchmark::State& state) {
  qint64 rows = 0;
  for (auto _ : state) {
    rows = 0;
    for (int category = 7; category <= 18; ++category) {
      QSqlQuery q = DatabaseMethods::rsSQL_GetAllRecordsOfOneType(
                        SpecificMethods::rsTableNum2Name(category), 110)
                        .exec();
      while (q.next()) {
        benchmark::DoNotOptimize(q.value(1).toString());
        benchmark::DoNotOptimize(q.value(2).toString());
        ++rows;
      }
    }
  }
  state.counters["rows"] = double(rows);
}

BENCHMARK(BM_InspectorListQueriesFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InspectorFillLists)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  return runBenchmarksOnAtlas(argc, argv, {}, [] { delete Inspector::exists(); });
}
