// Whole repaints of the drawn controls, as a drag repaints them, beside their floor: the same
// render of a plain widget of the same size into the same picture.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QWidget>

#include "controls/OrdinalOne.h"
#include "controls/TransparentControl.h"

namespace {
void renderInto(QWidget& w, QImage& img) {
  img.fill(Qt::white);
  w.render(&img);
  benchmark::DoNotOptimize(img.constBits());
}

void BM_Floor_RenderPlainWidget(benchmark::State& state) {
  QWidget w;
  w.resize(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  QImage img(w.size(), QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) renderInto(w, img);
}

// The main window's strip (472 x 30) with the given cell count; each repaint moves the selection
// one cell, as a drag does.
void BM_OrdinalOnePaint(benchmark::State& state) {
  OrdinalOne strip;
  strip.applyDesignValues();
  strip.resize(472, 30);
  const int cells = static_cast<int>(state.range(0));
  strip.AssignTop(cells);
  strip.AssignSelected(1);
  QImage img(strip.size(), QImage::Format_ARGB32_Premultiplied);
  int n = 0;
  for (auto _ : state) {
    strip.selectCell = 1 + n++ % cells;
    renderInto(strip, img);
  }
}

// The main window's slider (17 x 99); each repaint moves the circle one pixel, as a drag does.
void BM_TransparentControlPaint(benchmark::State& state) {
  TransparentControl slider;
  slider.resize(17, 99);
  slider.Event_Open();
  QImage img(slider.size(), QImage::Format_ARGB32_Premultiplied);
  const int span = slider.mvCrcMaxLeftTop - slider.mvCrcMinLeftTop + 1;
  int n = 0;
  for (auto _ : state) {
    slider.mvCrcTop = slider.mvCrcMinLeftTop + n++ % span;
    renderInto(slider, img);
  }
}
}  // namespace

BENCHMARK(BM_Floor_RenderPlainWidget)->Args({472, 30})->Args({17, 99});
BENCHMARK(BM_OrdinalOnePaint)->Arg(10)->Arg(99)->Arg(987);
BENCHMARK(BM_TransparentControlPaint);

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
