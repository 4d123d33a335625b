// The key of a delivery's picture folder that every start beside it makes: the walk that reads no
// file (ItemTree::countSeen) and its digest (ItemTree::quickDigest), for the same number of
// pictures in three layouts: spread over 43 series folders, all in one series folder, and in one
// series folder's subfolders of 17 pictures each.
// Usage: bench_walk [--pictures=N]  (50000 without it)
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <QByteArray>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdlib>
#include <cstring>
#include <string>

#include "atlasmove/ItemTree.h"

namespace {
int pictures = 50000;
constexpr int kSeries = 43;
constexpr int kPerSubfolder = 17;

enum Layout { kSpread, kOneSeries, kSubfolders };

// An empty file at path: a walk that reads no file sees it as any picture.
void touch(const std::string& path) {
  const int fd = ::open(path.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
  if (fd >= 0) ::close(fd);
}

// A picture folder at folder of pictures pictures in layout.
void makePictures(const std::string& folder, Layout layout) {
  ::mkdir(folder.c_str(), 0755);
  for (int s = 0; s < kSeries; ++s) ::mkdir((folder + "/series" + std::to_string(s)).c_str(), 0755);
  for (int p = 0; p < pictures; ++p) {
    std::string at = folder + "/series";
    if (layout == kSpread) {
      at += std::to_string(p % kSeries);
    } else {
      at += '0';
      if (layout == kSubfolders) {
        at += "/part" + std::to_string(p / kPerSubfolder);
        if (p % kPerSubfolder == 0) ::mkdir(at.c_str(), 0755);
      }
    }
    touch(at + "/p" + std::to_string(p) + ".jpg");
  }
}

// The picture folder of layout, made on first use and written to disk: its writing done, no
// walk waits on the disk.
QString picturesIn(Layout layout) {
  static QTemporaryDir dir;
  const QString folder = dir.path() + "/Rar_Azodav" + QString::number(layout);
  if (!QFileInfo::exists(folder)) {
    makePictures(folder.toStdString(), layout);
    ::sync();
  }
  return folder;
}

// The walk alone (0), the digest of one walk (1), or both as a start does them (2).
void BM_DeliveryKey(benchmark::State& state) {
  const Layout layout = Layout(state.range(0));
  const int part = int(state.range(1));
  const QString folder = picturesIn(layout);
  ItemTree::Counted seen;
  if (ItemTree::countSeen(folder, seen) != 0) state.SkipWithError("the walk failed");
  for (auto _ : state) {
    if (part != 1) {
      // A start walks into a tree of its own; the last one goes first, untimed.
      state.PauseTiming();
      seen = ItemTree::Counted();
      state.ResumeTiming();
      if (ItemTree::countSeen(folder, seen) != 0) state.SkipWithError("the walk failed");
    }
    if (part != 0) benchmark::DoNotOptimize(ItemTree::quickDigest(seen));
  }
  state.SetLabel(std::string(layout == kSpread      ? "spread"
                             : layout == kOneSeries ? "one series"
                                                    : "subfolders") +
                 (part == 0   ? ", walk"
                  : part == 1 ? ", digest"
                              : ", both"));
  state.counters["pictures"] = pictures;
}
BENCHMARK(BM_DeliveryKey)
    ->ArgNames({"layout", "part"})
    ->ArgsProduct({{kSpread, kOneSeries, kSubfolders}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.5)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (std::strncmp(argv[i], "--pictures=", 11) == 0)
      pictures = std::max(1, std::atoi(argv[i] + 11));
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
