// raster_bench.cpp — the board drawn by PixelRaster (no Qt, so the same program builds for the
// web): a whole drawing written, a redraw after one cut (the board of a game as it goes: the
// board, then the same with one cut more, in turn), and the same board drawn again.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "Boards.h"
#include "board/Geometry.h"
#include "draw/DrawBoard.h"
#include "draw/PixelRaster.h"

namespace {

// A front end's text: an opaque box on the brush colour, 6 logical pixels a character wide and
// 12 high.
void BoxText(PixelRaster& r, int x, int y, const std::string& text, TColor brush) {
  const double ratio = r.ratio();
  const int x0 = static_cast<int>(std::ceil(x * ratio - 0.5));
  const int y0 = static_cast<int>(std::ceil(y * ratio - 0.5));
  const int x1 = std::min(r.width(), x0 + static_cast<int>(6 * ratio * text.size()));
  const int y1 = std::min(r.height(), y0 + static_cast<int>(12 * ratio));
  const std::uint32_t value = brush.r | brush.g << 8 | brush.b << 16 | 0xFF000000u;
  for (int py = y0; py < y1; ++py) {
    auto* row = reinterpret_cast<std::uint32_t*>(r.data() + py * r.bytesPerLine());
    std::fill(row + x0, row + x1, value);
  }
}

// The image a front end keeps: 900 × 500 logical pixels at the ratio.
struct Image {
  explicit Image(int ratio)
      : ratio(ratio),
        width(kClientWidth * ratio),
        height(kClientHeight * ratio),
        bits(static_cast<std::size_t>(width) * height, 0xFFEFEFEFu) {}
  void AttachTo(PixelRaster& raster) {
    raster.Attach(bits.data(), width, height, static_cast<std::ptrdiff_t>(width) * 4, ratio);
  }
  int ratio, width, height;
  std::vector<std::uint32_t> bits;
};

void Draw(PixelRaster& raster, const Board& board) {
  raster.Draw([&board](TCanvas& c) {
    c.SetBrushColor(clYellow);
    DrawBoard(board, c);
  });
}

void Report(benchmark::State& state, const Board& board) {
  const bench::BoardCounts counts = bench::Count(board);
  state.counters["crosses"] = counts.crosses;
  state.counters["ticks"] = counts.pins;
  state.counters["ratio"] = static_cast<double>(state.range(0));
}

// A fresh raster each time on the front end's image: every pixel written, every stroke's runs
// made.
void RunCold(benchmark::State& state, const Board& board) {
  Image image(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    PixelRaster raster(BoxText);
    image.AttachTo(raster);
    Draw(raster, board);
    benchmark::DoNotOptimize(image.bits.data());
    benchmark::ClobberMemory();
  }
  Report(state, board);
}

// Board a, then board b, then a again...: each drawing differs from the last by one cut.
void RunAlternating(benchmark::State& state, const Board& a, const Board& b) {
  Image image(static_cast<int>(state.range(0)));
  PixelRaster raster(BoxText);
  image.AttachTo(raster);
  Draw(raster, a);
  bool second = true;
  for (auto _ : state) {
    Draw(raster, second ? b : a);
    benchmark::ClobberMemory();
    second = !second;
  }
  Report(state, b);
}

std::vector<Cut> EveryUnitBut(int skipThread, int skipUnit) {
  std::vector<Cut> cuts;
  for (int i = 0; i < 7; ++i)
    for (int k = 1; k < 100; ++k)
      if (i != skipThread || k != skipUnit) cuts.push_back({i, static_cast<double>(k)});
  return cuts;
}
const std::vector<double> kSevenLongest(7, 100);

void BM_Raster_Cold_FullyCut(benchmark::State& state) { RunCold(state, bench::FullyCutBoard()); }
void BM_Raster_Cold_SevenUncut(benchmark::State& state) {
  RunCold(state, bench::SevenUncutThreads());
}
// The fully cut board and the same without the cut at unit 50 of thread 3.
void BM_Raster_OneCut_FullyCut(benchmark::State& state) {
  RunAlternating(state, BoardWithCuts(kSevenLongest, EveryUnitBut(3, 50)),
                 bench::FullyCutBoard());
}
// Seven uncut threads, and the same cut at unit 50 of thread 3 (its 99 tick marks change).
void BM_Raster_OneCut_SevenUncut(benchmark::State& state) {
  RunAlternating(state, bench::SevenUncutThreads(), BoardWithCuts(kSevenLongest, {{3, 50}}));
}
void BM_Raster_Same_FullyCut(benchmark::State& state) {
  const Board board = bench::FullyCutBoard();
  RunAlternating(state, board, board);
}
void BM_Raster_Same_SevenUncut(benchmark::State& state) {
  const Board board = bench::SevenUncutThreads();
  RunAlternating(state, board, board);
}

}  // namespace

BENCHMARK(BM_Raster_Cold_FullyCut)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Raster_Cold_SevenUncut)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Raster_OneCut_FullyCut)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Raster_OneCut_SevenUncut)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Raster_Same_FullyCut)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Raster_Same_SevenUncut)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);
