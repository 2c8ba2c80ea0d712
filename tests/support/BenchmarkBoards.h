// BenchmarkBoards.h — the boards the benchmarks run on, built the way a player builds them: SET,
// then cuts through the player's press handler (the shared builders of tests/support).
#pragma once

#include <vector>

#include "support/TestBoards.h"

namespace bench {

// Seven uncut threads of 100 units: 693 pins in seven pieces.
Board SevenUncutThreads();

// Seven threads of 100 units cut every 2 units: 350 live pieces of one pin each, the most a
// board can hold, and an even count of nim value 1, so the position value is 0.
Board ZeroValueMostPieces();

// Six uncut threads of 100 units and one of 100 cut in half: position value 0 with the longest
// search: all 1,376 one-pin and two-pin moves of its eight pieces are tried before the fallback.
Board ZeroValueLongestSearch();

// Seven threads of 100 units with three cuts each: 672 tick marks and 21 crosses.
std::vector<Cut> HeaviestCuts();
Board HeaviestBoard();

// Seven threads of 100 units cut at every unit: 693 crosses and no live piece, the most cuts a
// game can reach (every piece left is 1 unit long).
Board FullyCutBoard();

// Seven threads of 100 units cut at every unit that is not a multiple of 3: 462 crosses, with a
// live piece of 2 units (one tick mark) between each pair of neighbouring cuts that are 2 apart.
Board EveryUnitButThirdsBoard();

// The fully cut board but for the cut at unit 50 of thread 3: a drawing of it and one of the fully
// cut board differ by one cut.
Board FullyCutButOne();
// Seven uncut threads with one cut, at unit 50 of thread 3 (its 99 tick marks change).
Board SevenThreadsOneCut();

// Live pieces, pins (tick marks) and crosses of a board.
struct BoardCounts {
  int livePieces = 0;
  int pins = 0;
  int crosses = 0;
};
BoardCounts Count(const Board& board);

}  // namespace bench
