// Picture transforms beside their floor (a plain copy of the same pixels) and their peer (Qt's
// own transformed/mirrored), and one full paint of a busy pane.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QRandomGenerator>
#include <QTransform>
#include <cstring>
#include <map>

#include "canvas/AnaCanvas.h"
#include "canvas/ImageTools.h"

namespace {
// A picture of random opaque pixels of the benchmark's size (width, height), made once.
const QImage& picture(int w, int h) {
  static std::map<std::pair<int, int>, QImage> made;
  QImage& p = made[{w, h}];
  if (p.isNull()) {
    p = QImage(w, h, QImage::Format_RGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < p.height(); ++y) {
      auto* row = reinterpret_cast<quint32*>(p.scanLine(y));
      for (int x = 0; x < p.width(); ++x) row[x] = 0xFF000000u | (random.generate() & 0xFFFFFF);
    }
  }
  return p;
}
const QImage& picture(const benchmark::State& state) {
  return picture(int(state.range(0)), int(state.range(1)));
}
const QImage& picture() { return picture(2048, 2048); }

void setPixels(benchmark::State& state) {
  state.SetBytesProcessed(state.iterations() * qint64(picture(state).sizeInBytes()));
}

// The floor: the same pixels copied into a picture made and touched before timing starts, so
// that neither making nor first touching memory is measured.
void BM_Floor_PlainCopy(benchmark::State& state) {
  const QImage& source = picture(state);
  QImage target(source.size(), source.format());
  target.fill(0);
  for (auto _ : state) {
    std::memcpy(target.bits(), source.constBits(), size_t(source.sizeInBytes()));
    benchmark::ClobberMemory();
  }
  setPixels(state);
}

template <QImage (*Transform)(const QImage&)>
void BM_Ours(benchmark::State& state) {
  const QImage& source = picture(state);
  for (auto _ : state) benchmark::DoNotOptimize(Transform(source));
  setPixels(state);
}

void BM_Peer_Rotate90cw(benchmark::State& state) {
  const QImage& source = picture(state);
  for (auto _ : state) benchmark::DoNotOptimize(source.transformed(QTransform().rotate(90)));
  setPixels(state);
}
void BM_Peer_Rotate90ccw(benchmark::State& state) {
  const QImage& source = picture(state);
  for (auto _ : state) benchmark::DoNotOptimize(source.transformed(QTransform().rotate(-90)));
  setPixels(state);
}
void BM_Peer_Rotate180(benchmark::State& state) {
  const QImage& source = picture(state);
  for (auto _ : state) benchmark::DoNotOptimize(source.mirrored(true, true));
  setPixels(state);
}
void BM_Peer_Hmirror(benchmark::State& state) {
  const QImage& source = picture(state);
  for (auto _ : state) benchmark::DoNotOptimize(source.mirrored(true, false));
  setPixels(state);
}
void BM_Peer_Vmirror(benchmark::State& state) {
  const QImage& source = picture(state);
  for (auto _ : state) benchmark::DoNotOptimize(source.mirrored(false, true));
  setPixels(state);
}

// Each picture transform at both sizes: a square of a power of two, and a common photo size.
void sizes(benchmark::internal::Benchmark* b) {
  b->Args({2048, 2048})->Args({2000, 1500})->Unit(benchmark::kMillisecond);
}

// A 1400 × 900 pane with 150 dots and 30 labels, composed whole as every paint does.
void BM_PaneFullRedraw(benchmark::State& state) {
  AnaCanvas pane;
  pane.resize(1401, 901);
  pane.scaledShowPict = picture().copy(0, 0, 1401, 901);
  QRandomGenerator random(3);
  for (int i = 0; i < 150; ++i) {
    auto d = std::make_shared<Dot>(Dot::kLadder[i % 8], 0, 0, 0, 0, 7 + i % 12, i);
    d->x = random.bounded(1401);
    d->y = random.bounded(901);
    d->createRoutinePic(132);
    pane.aDot.append(d);
  }
  for (int i = 0; i < 30; ++i) {
    auto t = std::make_shared<Dtxt>(121, 19, "System", Qt::white, QString("Label %1").arg(i), 0, 0,
                                    0, 0);
    t->x = random.bounded(1401);
    t->y = random.bounded(901);
    pane.aDtxt.append(t);
  }
  pane.PrepareBuffer();
  for (auto _ : state) pane.redraw_ac(0, 0, pane.width(), pane.height());
}
}  // namespace

BENCHMARK(BM_Floor_PlainCopy)->Apply(sizes);
BENCHMARK(BM_Ours<ImageTools::Rotate90cw>)->Name("BM_Ours_Rotate90cw")->Apply(sizes);
BENCHMARK(BM_Peer_Rotate90cw)->Apply(sizes);
BENCHMARK(BM_Ours<ImageTools::Rotate90ccw>)->Name("BM_Ours_Rotate90ccw")->Apply(sizes);
BENCHMARK(BM_Peer_Rotate90ccw)->Apply(sizes);
BENCHMARK(BM_Ours<ImageTools::Rotate180QJZ>)->Name("BM_Ours_Rotate180QJZ")->Apply(sizes);
BENCHMARK(BM_Peer_Rotate180)->Apply(sizes);
BENCHMARK(BM_Ours<ImageTools::HmirrorQJZ>)->Name("BM_Ours_HmirrorQJZ")->Apply(sizes);
BENCHMARK(BM_Peer_Hmirror)->Apply(sizes);
BENCHMARK(BM_Ours<ImageTools::VmirrorQJZ>)->Name("BM_Ours_VmirrorQJZ")->Apply(sizes);
BENCHMARK(BM_Peer_Vmirror)->Apply(sizes);
BENCHMARK(BM_PaneFullRedraw)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
