// Whole label builds: grid, routes, label rows and stacking, as the main window runs them.
#include <benchmark/benchmark.h>

#include <random>

#include "labels/LabelBuild.h"

namespace {

// Seeded dots spread over the pane with a few crowded spots, as an atlas picture has them.
QList<LabelDot> seededDots(int count, int width, int height, unsigned seed) {
  // A fixed seed gives the same dots on each run with the same standard library, so timings can be
  // compared.
  std::mt19937 rng(seed);
  auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  QList<LabelDot> dots;
  const int spotX = uniform(width / 4, 3 * width / 4);
  const int spotY = uniform(height / 4, 3 * height / 4);
  for (int k = 0; k < count; ++k) {
    LabelDot d;
    // Every third dot falls within a twelfth of the pane's size around one spot in its middle
    // half: 600 wide, the spot is at 150 to 450 and its dots at most 50 to either side.
    if (k % 3 == 0) {
      d.x = std::clamp(spotX + uniform(-width / 12, width / 12), 0, width - 1);
      d.y = std::clamp(spotY + uniform(-height / 12, height / 12), 0, height - 1);
    } else {
      d.x = uniform(0, width - 1);
      d.y = uniform(0, height - 1);
    }
    // Odd diameters from 7 to 15.
    d.dia = 2 * uniform(3, 7) + 1;
    d.recordID = k + 1;
    d.dotID = k + 1;
    dots.append(d);
  }
  return dots;
}

// Names come straight from the ID, so the build is timed without a database.
QString nameOf(qint64 recordID) { return QString::number(recordID); }

void BM_LabelBuild(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const int width = static_cast<int>(state.range(1));
  const int height = static_cast<int>(state.range(2));
  const QRect pane(174, 61, width, height);
  const QList<LabelDot> dots = seededDots(count, width, height, 20261214);
  LabelBuildResult last;
  for (auto _ : state) {
    // With the pane at (174, 61), this size leaves 174 to its right as to its left, and 59 below
    // it.
    last = LabelBuild::run(dots, pane, QSize(width + 348, height + 120), nameOf);
    benchmark::DoNotOptimize(last.left.numSlot);
  }
  state.counters["passesLeft"] = static_cast<double>(last.leftPasses);
  state.counters["passesRight"] = static_cast<double>(last.rightPasses);
  state.counters["named"] = static_cast<double>(last.left.numSlot + last.right.numSlot);
}
BENCHMARK(BM_LabelBuild)
    ->ArgNames({"dots", "w", "h"})
    ->Args({10, 600, 500})
    ->Args({30, 600, 500})
    ->Args({60, 600, 500})
    ->Args({10, 2000, 1600})
    ->Args({30, 2000, 1600})
    ->Args({60, 2000, 1600})
    ->Unit(benchmark::kMicrosecond);

// A resize: 100 builds of the same 60 dots while the pane grows from 600 x 500 to
// 2000 x 1600, the dots scaled with it.
void BM_LabelBuildResize100(benchmark::State& state) {
  const QList<LabelDot> base = seededDots(60, 2000, 1600, 7);
  qint64 passes = 0;
  for (auto _ : state) {
    // Reset here so that the counter tells the passes of one whole resize, however many iterations
    // run.
    passes = 0;
    for (int step = 0; step < 100; ++step) {
      // The last step, 99, gives 1986 x 1589, just short of the size the dots were made for.
      const int width = 600 + 14 * step;
      const int height = 500 + 11 * step;
      // Scaling starts from the unscaled dots at each step, so rounding does not add up.
      QList<LabelDot> dots = base;
      for (LabelDot& d : dots) {
        // Multiplied first, as x / 2000 alone would be 0 for every dot; x = 1999 at width 600
        // gives 599, still inside the pane.
        d.x = d.x * width / 2000;
        d.y = d.y * height / 1600;
      }
      const LabelBuildResult r = LabelBuild::run(dots, QRect(174, 61, width, height),
                                                 QSize(width + 348, height + 120), nameOf);
      passes += r.leftPasses + r.rightPasses;
      benchmark::DoNotOptimize(r.left.numSlot);
    }
  }
  state.counters["passes"] = static_cast<double>(passes);
}
BENCHMARK(BM_LabelBuildResize100)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
