#include <benchmark/benchmark.h>

#include <QString>
#include <random>

#include "tables/Int1Str1Array.h"
#include "tables/Int2Array.h"
#include "tables/Str1Int6Array.h"

// The label engine's (key, index) sort over a picture's dots or grid cells.
static void Int2ArraySortAi1(benchmark::State& state) {
  std::mt19937 random(7);
  Int2Array source;
  for (qint64 i = 0; i < state.range(0); ++i) source.append(qint64(random() % 1000), i);
  for (auto _ : state) {
    Int2Array t = source;
    t.sort_ai1();
    benchmark::DoNotOptimize(t.ai1.data());
  }
}
BENCHMARK(Int2ArraySortAi1)->Arg(100)->Arg(1000)->Arg(10000);

// One margin of a label rebuild: append the names, sort by home, read every row back.
static void Str1Int6ArrayMargin(benchmark::State& state) {
  std::mt19937 random(11);
  for (auto _ : state) {
    Str1Int6Array margin;
    for (qint64 i = 0; i < state.range(0); ++i) {
      margin.append(QStringLiteral("Musculus %1").arg(i), qint64(random() % 900), 10, 20, 30, 40,
                    i);
    }
    margin.sort2();
    qint64 sum = 0;
    for (qint64 r = 0; r <= margin.uBound(); ++r) {
      sum += margin.get1(r).size() + margin.get2(r) + margin.get3(r) + margin.get4(r) +
             margin.get5(r) + margin.get6(r) + margin.get7(r);
    }
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(Str1Int6ArrayMargin)->Arg(60);

// Ordering the pictures of a series by name.
static void Int1Str1ArraySortStr1(benchmark::State& state) {
  std::mt19937 random(3);
  Int1Str1Array source;
  for (qint64 i = 0; i < state.range(0); ++i) {
    source.AddRow(i + 1, QStringLiteral("S01_%1.png").arg(random() % 100000, 6, 10, QChar('0')));
  }
  for (auto _ : state) {
    Int1Str1Array t = source;
    t.SortStr1();
    benchmark::DoNotOptimize(t.as1.data());
  }
}
BENCHMARK(Int1Str1ArraySortStr1)->Arg(1000);

BENCHMARK_MAIN();
