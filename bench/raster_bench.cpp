// raster_bench.cpp — the board drawn by PixelRaster (no Qt, so the same program builds for the
// web): a whole drawing written, a redraw after one cut (the board of a game as it goes: the
// board, then the same with one cut more, in turn), and the same board drawn again.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "board/Geometry.h"
#include "draw/DrawBoard.h"
#include "draw/PixelRaster.h"
#include "support/BenchmarkBoards.h"
#include "support/RasterText.h"

namespace {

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

// A fresh raster each time, its image made outside the timing: every pixel written, every
// stroke's runs made.
void RunCold(benchmark::State& state, const Board& board) {
  const int ratio = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    std::unique_ptr<PixelRaster> raster = bench::BoxTextRaster(ratio);
    state.ResumeTiming();
    Draw(*raster, board);
    benchmark::DoNotOptimize(raster->data());
    benchmark::ClobberMemory();
  }
  Report(state, board);
}

// Board a, then board b, then a again...: each drawing differs from the last by one cut.
void RunAlternating(benchmark::State& state, const Board& a, const Board& b) {
  const std::unique_ptr<PixelRaster> owned = bench::BoxTextRaster(static_cast<int>(state.range(0)));
  PixelRaster& raster = *owned;
  Draw(raster, a);
  bool second = true;
  for (auto _ : state) {
    Draw(raster, second ? b : a);
    benchmark::ClobberMemory();
    second = !second;
  }
  Report(state, b);
}

void BM_Raster_Cold_FullyCut(benchmark::State& state) { RunCold(state, bench::FullyCutBoard()); }
void BM_Raster_Cold_SevenUncut(benchmark::State& state) {
  RunCold(state, bench::SevenUncutThreads());
}
// The fully cut board and the same without the cut at unit 50 of thread 3.
void BM_Raster_OneCut_FullyCut(benchmark::State& state) {
  RunAlternating(state, bench::FullyCutButOne(), bench::FullyCutBoard());
}
// Seven uncut threads, and the same cut at unit 50 of thread 3 (its 99 tick marks change).
void BM_Raster_OneCut_SevenUncut(benchmark::State& state) {
  RunAlternating(state, bench::SevenUncutThreads(), bench::SevenThreadsOneCut());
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
