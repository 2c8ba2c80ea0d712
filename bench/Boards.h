// Boards.h — the boards the benchmarks run on, built the way a player builds them: SET through
// Configure, then cuts through the player's press handler.
#pragma once

#include <string>
#include <vector>

#include "board/Board.h"

namespace bench {

// A cut a player makes: the thread and the position on it in length units. Every position used
// here lies on the quarter-unit snap grid and on a whole pixel, so the press lands exactly on it.
struct Cut {
  int thread;
  double position;
};

// The edit-box texts of a SET: the thread count, then one length per thread.
std::vector<std::string> EditTexts(const std::vector<double>& lengths);

// The pixel a player presses to cut the given thread at the given position.
int PressX(const Board& board, double position);
int PressY(const Board& board, int thread);

// SET with these lengths, the nim table built, then every cut pressed in order. Throws when a
// SET is refused or a press makes no cut, so a benchmark never runs on a board it did not mean.
Board MakeBoard(const std::vector<double>& lengths, const std::vector<Cut>& cuts);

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

// Live pieces, pins (tick marks) and crosses of a board.
struct BoardCounts {
  int livePieces = 0;
  int pins = 0;
  int crosses = 0;
};
BoardCounts Count(const Board& board);

}  // namespace bench
