// Boards.cpp — SET and presses for the benchmark boards.
#include "Boards.h"

#include <stdexcept>

#include "board/Configure.h"
#include "board/PlayerCut.h"
#include "platform/Conversions.h"
#include "strategy/Nim.h"

namespace bench {

// Builds benchmark boards by going through the game's own set-up and cut routines, and measures
// what they hold. Lengths become edit-box texts, Configure reads those texts into a board, and
// each cut is turned into pixel coordinates and pressed in list order. The named boards differ
// only in the cuts they pass to MakeBoard; Count then reads a finished board without changing it.
std::vector<std::string> EditTexts(const std::vector<double>& lengths) {
  std::vector<std::string> texts{IntToStr(static_cast<std::int64_t>(lengths.size()))};
  for (double length : lengths) texts.push_back(FloatToStr(length));
  return texts;
}

int PressX(const Board& board, double position) {
  return board.OriginX + Trunc(static_cast<Extended>(position) * board.UnitPixels);
}

int PressY(const Board& board, int thread) { return board.RowY(thread); }

Board MakeBoard(const std::vector<double>& lengths, const std::vector<Cut>& cuts) {
  const std::vector<std::string> texts = EditTexts(lengths);
  Board board;
  board.NimTable = BuildNimTable();
  // Numbers start at 1: text 1 is the thread count and text 2 the first length. Numbers past the
  // list get "1", so with seven lengths number 9 does.
  const ConfigureOutcome outcome = Configure(board, [&](int number) {
    return number - 1 < static_cast<int>(texts.size()) ? texts[number - 1] : std::string("1");
  });
  if (!outcome.accepted) throw std::runtime_error("SET refused: " + outcome.message);
  board.Playing = true;
  for (const Cut& cut : cuts) {
    if (!ApplyPlayerCut(board, PressX(board, cut.position), PressY(board, cut.thread)))
      throw std::runtime_error("a press made no cut");
  }
  return board;
}

Board SevenUncutThreads() { return MakeBoard(std::vector<double>(7, 100), {}); }

Board ZeroValueMostPieces() {
  std::vector<Cut> cuts;
  // k ends at 49, so cuts at 2 to 98 leave 50 pieces per thread, 7 × 50 = 350.
  for (int i = 0; i < 7; ++i)
    for (int k = 1; k < 50; ++k) cuts.push_back({i, 2.0 * k});
  return MakeBoard(std::vector<double>(7, 100), cuts);
}

// Equal pieces cancel in a nim sum: six of 100 and two of 50 pair off to 0.
Board ZeroValueLongestSearch() { return MakeBoard(std::vector<double>(7, 100), {{6, 50}}); }

std::vector<Cut> HeaviestCuts() {
  std::vector<Cut> cuts;
  // The shift by i staggers the threads, yet each keeps 96 pins: thread 0 has pieces 20, 25, 25
  // and 30, giving 19 + 24 + 24 + 29.
  for (int i = 0; i < 7; ++i)
    for (double position : {20.0 + i, 45.0 + i, 70.0 + i}) cuts.push_back({i, position});
  return cuts;
}

Board HeaviestBoard() { return MakeBoard(std::vector<double>(7, 100), HeaviestCuts()); }

BoardCounts Count(const Board& board) {
  BoardCounts counts;
  for (int i = 0; i < board.ThreadCount; ++i) {
    // A thread's two ends are points but not crosses: three cuts make five points.
    counts.crosses += board.PointCount(i) - 2;
    for (int j = 0; j + 1 < board.PointCount(i); ++j) {
      const Extended d = board.PieceLength(i, j);
      if (!IsLive(d)) continue;
      ++counts.livePieces;
      // Pins lie strictly inside a piece, so 100 units hold 99.
      counts.pins += Trunc(d) - 1;
    }
  }
  return counts;
}

}  // namespace bench
