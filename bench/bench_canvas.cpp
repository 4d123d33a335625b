// Picture transforms beside their floor (a plain copy of the same pixels) and their peer (Qt's
// own transformed/mirrored), and one full paint of a busy pane.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QRandomGenerator>
#include <QTransform>

#include "canvas/AnaCanvas.h"
#include "canvas/ImageTools.h"

namespace {
const QImage& picture() {
  static const QImage image = [] {
    QImage p(2048, 2048, QImage::Format_RGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < p.height(); ++y) {
      auto* row = reinterpret_cast<quint32*>(p.scanLine(y));
      for (int x = 0; x < p.width(); ++x) row[x] = 0xFF000000u | (random.generate() & 0xFFFFFF);
    }
    return p;
  }();
  return image;
}

void setPixels(benchmark::State& state) {
  state.SetBytesProcessed(state.iterations() * qint64(picture().sizeInBytes()));
}

void BM_Floor_PlainCopy(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(picture().copy());
  setPixels(state);
}

template <QImage (*Transform)(const QImage&)>
void BM_Ours(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(Transform(picture()));
  setPixels(state);
}

void BM_Peer_Rotate90cw(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(picture().transformed(QTransform().rotate(90)));
  setPixels(state);
}
void BM_Peer_Rotate90ccw(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(picture().transformed(QTransform().rotate(-90)));
  setPixels(state);
}
void BM_Peer_Rotate180(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(picture().mirrored(true, true));
  setPixels(state);
}
void BM_Peer_Hmirror(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(picture().mirrored(true, false));
  setPixels(state);
}
void BM_Peer_Vmirror(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(picture().mirrored(false, true));
  setPixels(state);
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

BENCHMARK(BM_Floor_PlainCopy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ours<ImageTools::Rotate90cw>)
    ->Name("BM_Ours_Rotate90cw")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Peer_Rotate90cw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ours<ImageTools::Rotate90ccw>)
    ->Name("BM_Ours_Rotate90ccw")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Peer_Rotate90ccw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ours<ImageTools::Rotate180QJZ>)
    ->Name("BM_Ours_Rotate180QJZ")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Peer_Rotate180)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ours<ImageTools::HmirrorQJZ>)
    ->Name("BM_Ours_HmirrorQJZ")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Peer_Hmirror)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ours<ImageTools::VmirrorQJZ>)
    ->Name("BM_Ours_VmirrorQJZ")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Peer_Vmirror)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaneFullRedraw)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
