// core_bench.cpp — the computer's move on the boards that make it work hardest.
#include <benchmark/benchmark.h>

#include <stdexcept>

#include "board/KeyboardCursor.h"
#include "strategy/ComputerMove.h"
#include "strategy/Nim.h"
#include "support/BenchmarkBoards.h"

namespace {

void Report(benchmark::State& state, const Board& board) {
  const bench::BoardCounts counts = bench::Count(board);
  state.counters["live_pieces"] = counts.livePieces;
  state.counters["pins"] = counts.pins;
  state.counters["position_value"] = PositionValue(board);
}

void RunFindComputerMove(benchmark::State& state, const Board& board) {
  for (auto _ : state) {
    std::optional<ComputerMove> move = FindComputerMove(board);
    benchmark::DoNotOptimize(move);
  }
  Report(state, board);
}

void BM_FindComputerMove_SevenUncutThreads(benchmark::State& state) {
  RunFindComputerMove(state, bench::SevenUncutThreads());
}

Board RequireZero(Board board) {
  if (PositionValue(board) != 0) throw std::logic_error("board is not of position value 0");
  return board;
}

void BM_FindComputerMove_ZeroValueMostPieces(benchmark::State& state) {
  RunFindComputerMove(state, RequireZero(bench::ZeroValueMostPieces()));
}

void BM_FindComputerMove_ZeroValueLongestSearch(benchmark::State& state) {
  RunFindComputerMove(state, RequireZero(bench::ZeroValueLongestSearch()));
}

void BM_FindComputerMove_Heaviest(benchmark::State& state) {
  RunFindComputerMove(state, bench::HeaviestBoard());
}

void BM_FindComputerMove_EveryUnitButThirds(benchmark::State& state) {
  RunFindComputerMove(state, bench::EveryUnitButThirdsBoard());
}

// No live piece: every one of the 700 pieces is read and none is kept.
void BM_FindComputerMove_FullyCut(benchmark::State& state) {
  RunFindComputerMove(state, bench::FullyCutBoard());
}

}  // namespace

// The places a press can cut on one thread, swept along its row: what the keyboard cursor does
// once for each thread whose points changed (an uncut thread of 100 units has the most places).
void RunReachableCuts(benchmark::State& state, const Board& board) {
  std::size_t places = 0;
  for (auto _ : state) {
    places = ReachableCuts(board, 0).size();
    benchmark::DoNotOptimize(places);
  }
  state.counters["places"] = static_cast<double>(places);
}
void BM_ReachableCuts_SevenUncutThreads(benchmark::State& state) {
  RunReachableCuts(state, bench::SevenUncutThreads());
}
void BM_ReachableCuts_FullyCut(benchmark::State& state) {
  RunReachableCuts(state, bench::FullyCutBoard());
}

// What the board does when it takes the focus: every thread's places, on a fresh cursor.
void BM_KeyboardCursorPrepare_SevenUncutThreads(benchmark::State& state) {
  const Board board = bench::SevenUncutThreads();
  for (auto _ : state) {
    KeyboardCursor cursor;
    cursor.Prepare(board);
    benchmark::DoNotOptimize(cursor);
  }
}

BENCHMARK(BM_KeyboardCursorPrepare_SevenUncutThreads)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReachableCuts_SevenUncutThreads)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReachableCuts_FullyCut)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindComputerMove_SevenUncutThreads);
BENCHMARK(BM_FindComputerMove_Heaviest);
BENCHMARK(BM_FindComputerMove_EveryUnitButThirds);
BENCHMARK(BM_FindComputerMove_FullyCut);
BENCHMARK(BM_FindComputerMove_ZeroValueMostPieces);
BENCHMARK(BM_FindComputerMove_ZeroValueLongestSearch);

BENCHMARK_MAIN();
