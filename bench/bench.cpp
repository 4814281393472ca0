// The hot paths: printing, the shade fill, a flood fill over the whole screen, the terminal's
// picture of the buffer and its changed cells, one problem from screen to tally, and the
// window's scaling of the picture.
#include <benchmark/benchmark.h>

#include <deque>

#include "console/console.h"
#include "console/presenter.h"
#include "drills/drill.h"
#include "frontends/terminal/cell_choice.h"
#ifdef ALGEBRA_BENCH_WINDOW
#include "frontends/window/picture_scaler.h"
#include "frontends/window/window_pixels.h"
#endif
#include "screens/screens.h"
#include "state/program_state.h"
#include "testing/memory_files.h"

namespace qa {
namespace {

// Keys from a list, nothing kept: only the program's own work is measured.
class BenchDevice : public Device {
 public:
  std::deque<Key> keys;
  void present(const ScreenBuffer&, const CursorView&) override {}
  std::optional<Key> readKey(int) override {
    if (keys.empty()) return Key::character('\r');
    Key k = keys.front();
    keys.pop_front();
    return k;
  }
  void sleepMicros(std::int64_t) override {}
  void play(const Tune&) override {}
  std::int64_t nowMicros() override { return 0; }
};

// Every draw gives 0.5: the addition problem 6 + 6.
class HalfRandom : public RandomSource {
 public:
  void seed(std::uint64_t) override {}
  float next() override { return 0.5f; }
};

struct Bench {
  BenchDevice dev;
  MemoryFiles files;
  HalfRandom rnd;
  Console con{dev, files, rnd};
};

void PrintFullScreen(benchmark::State& state) {
  Bench b;
  if (state.range(0)) b.con.selectGraphicsScreen(0);
  const std::string row(80, 'x');
  for (auto _ : state) {
    b.con.locate(1, 1);
    for (int r = 1; r <= 25; ++r) {
      b.con.locate(r, 1);
      b.con.print(row);
    }
    benchmark::DoNotOptimize(b.con.screen().cell(25, 80));
  }
}
BENCHMARK(PrintFullScreen)->Arg(0)->Arg(1)->ArgName("graphics");

void FillShade(benchmark::State& state) {
  Bench b;
  if (state.range(0)) b.con.selectGraphicsScreen(0);
  for (auto _ : state) {
    b.con.cls();
    fillShade(b.con);
  }
}
BENCHMARK(FillShade)->Arg(0)->Arg(1)->ArgName("graphics");

void FloodFillWholeScreen(benchmark::State& state) {
  Bench b;
  b.con.selectGraphicsScreen(0);
  int color = 0;
  for (auto _ : state) {
    color = (color + 1) % 15;
    b.con.fill(320, 175, color, 15);
  }
}
BENCHMARK(FloodFillWholeScreen);

void TerminalChangedCells(benchmark::State& state) {
  Bench b;
  b.con.selectGraphicsScreen(0);
  b.con.color(15, 1);
  b.con.cls();
  fillShade(b.con);
  Presenter presenter;
  term::ShownCells frame{};
  presenter.present(b.con.screen(), {});
  int n = 0;
  for (auto _ : state) {
    b.con.locate(14, 42);
    b.con.print(std::string(1, static_cast<char>('0' + (++n % 10))));
    const ScreenBuffer& screen = b.con.screen();
    for (int i : term::cellsToChoose(screen, presenter.present(screen, {}).cells)) {
      frame[i] = term::chooseCell(screen, i / kColumns + 1, i % kColumns + 1);
    }
    benchmark::DoNotOptimize(frame);
  }
}
BENCHMARK(TerminalChangedCells);

void OneAdditionProblem(benchmark::State& state) {
  Bench b;
  Program program(b.con);
  program.adapterType = kEgaVga;
  b.con.selectGraphicsScreen(0);
  b.con.color(15, 1);
  for (auto _ : state) {
    // One problem, answered right on the first try (6 + 6), then back to the menu.
    for (char c : std::string("1\r12\ry\r")) b.dev.keys.push_back(Key::character(c));
    benchmark::DoNotOptimize(runDrill(program, DrillKind::Addition));
  }
  state.counters["tally"] = program.tally.at(DrillKind::Addition, 1);
}
BENCHMARK(OneAdditionProblem);

#ifdef ALGEBRA_BENCH_WINDOW
void WindowPaint(benchmark::State& state) {
  Bench b;
  b.con.selectGraphicsScreen(0);
  fillShade(b.con);
  window::WindowPixels picture;
  window::drawWindowPixels(b.con.screen(), CursorView{}, picture);
  const window::PictureScaler scaler(static_cast<int>(state.range(0)),
                                     static_cast<int>(state.range(1)));
  std::vector<std::uint32_t> out(static_cast<std::size_t>(scaler.width()) * scaler.height());
  const PixelRect area = state.range(2) ? PixelRect{72, 95, kCellWidth, 2}
                                        : PixelRect{0, 0, kPixelWidth, kPixelHeight};
  for (auto _ : state) {
    scaler.paint(picture, area, out.data(), scaler.width());
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(WindowPaint)
    ->Args({1280, 960, 0})
    ->Args({1920, 1080, 0})
    ->Args({640, 480, 0})
    ->Args({1280, 960, 1})
    ->ArgNames({"w", "h", "blink"});
#endif

}  // namespace
}  // namespace qa

// The window's scaling of a whole main menu into a window of width x height, and of one blink
// of the cursor's underline.

BENCHMARK_MAIN();
