// The database work a user waits on, measured on the demo atlas: filling the chosen object's
// record on a dot click, and the Inspector's category lists (all of a category, and a body click
// that runs all twelve categories at one position).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

#include "BenchAtlas.h"
#include "database/DatabaseMethods.h"
#include "database/SpecificMethods.h"
#include "database/oneAnaObjRecord.h"
#include "platform/UiServices.h"

namespace {

// Demo atlas objects with none, one and several linked persons and words (femur, heart,
// liver, inguinal ligament, auditory tube, ...).
const qint64 kObjects[] = {1012, 1701, 1610, 908, 1507, 1410, 710, 1801};

void FillUp_Univ(benchmark::State& state) {
  oneAnaObjRecord r;
  size_t i = 0;
  for (auto _ : state) {
    r.fillUp_Univ(kObjects[i++ % std::size(kObjects)]);
    benchmark::DoNotOptimize(r.aoHisPer);
  }
}

qint64 readList(const SqlStatement& statement) {
  QSqlQuery q = statement.exec();
  qint64 n = 0;
  while (q.next()) {
    benchmark::DoNotOptimize(q.value(1).toString());
    benchmark::DoNotOptimize(q.value(2).toString());
    ++n;
  }
  return n;
}

void CategoryList(benchmark::State& state) {
  qint64 rows = 0;
  for (auto _ : state)
    rows = readList(DatabaseMethods::rsSQL_GetAllRecordsOfOneType("Muscle", 111));
  state.counters["rows"] = double(rows);
}

void CategoryListAtPosition(benchmark::State& state) {
  qint64 rows = 0;
  for (auto _ : state)
    rows = readList(DatabaseMethods::rsSQL_GetRecordsPositionSpecified("Muscle", 60, 110));
  state.counters["rows"] = double(rows);
}

void BodyClickAllCategories(benchmark::State& state) {
  for (auto _ : state) {
    for (int category = 7; category <= 18; ++category)
      readList(DatabaseMethods::rsSQL_GetRecordsPositionSpecified(
          SpecificMethods::rsTableNum2Name(category), 150, 111));
  }
}

BENCHMARK(FillUp_Univ)->Unit(benchmark::kMicrosecond);
BENCHMARK(CategoryList)->Unit(benchmark::kMicrosecond);
BENCHMARK(CategoryListAtPosition)->Unit(benchmark::kMicrosecond);
BENCHMARK(BodyClickAllCategories)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  return runBenchmarksOnAtlas(argc, argv);
}
