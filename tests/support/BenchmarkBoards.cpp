// BenchmarkBoards.cpp — the cuts of the benchmark boards.
#include "support/BenchmarkBoards.h"

namespace bench {

namespace {
const std::vector<double> kSevenLongest(7, 100);
}  // namespace

Board SevenUncutThreads() { return BoardWithCuts(kSevenLongest, {}); }

Board ZeroValueMostPieces() {
  std::vector<Cut> cuts;
  for (int i = 0; i < 7; ++i)
    for (int k = 1; k < 50; ++k) cuts.push_back({i, 2.0 * k});
  return BoardWithCuts(kSevenLongest, cuts);
}

// The two halves of 50 units have equal nim values and cancel, as do the six uncut threads in
// pairs.
Board ZeroValueLongestSearch() { return BoardWithCuts(kSevenLongest, {{6, 50}}); }

// Shifting the cuts by i moves length from a thread's last piece to its first: thread i has pieces
// of 20+i, 25, 25 and 30-i units, so its pins stay at 96.
std::vector<Cut> HeaviestCuts() {
  std::vector<Cut> cuts;
  for (int i = 0; i < 7; ++i)
    for (double position : {20.0 + i, 45.0 + i, 70.0 + i}) cuts.push_back({i, position});
  return cuts;
}

Board HeaviestBoard() { return BoardWithCuts(kSevenLongest, HeaviestCuts()); }

namespace {
std::vector<Cut> EveryUnitBut(int skipThread, int skipUnit) {
  std::vector<Cut> cuts;
  for (int i = 0; i < 7; ++i)
    for (int k = 1; k < 100; ++k)
      if (i != skipThread || k != skipUnit) cuts.push_back({i, static_cast<double>(k)});
  return cuts;
}
}  // namespace

// No thread has index -1, so nothing is skipped.
Board FullyCutBoard() { return BoardWithCuts(kSevenLongest, EveryUnitBut(-1, 0)); }

Board FullyCutButOne() { return BoardWithCuts(kSevenLongest, EveryUnitBut(3, 50)); }

Board SevenThreadsOneCut() { return BoardWithCuts(kSevenLongest, {{3, 50}}); }

Board EveryUnitButThirdsBoard() {
  std::vector<Cut> cuts;
  // The last cut is at 98, so the final live piece runs from there to the thread's end at 100.
  for (int i = 0; i < 7; ++i)
    for (int k = 1; k < 100; ++k)
      if (k % 3 != 0) cuts.push_back({i, static_cast<double>(k)});
  return BoardWithCuts(kSevenLongest, cuts);
}

BoardCounts Count(const Board& board) {
  BoardCounts counts;
  for (int i = 0; i < board.ThreadCount; ++i) {
    // The point list holds both thread ends too, and these are not crosses.
    counts.crosses += board.PointCount(i) - 2;
    for (int j = 0; j + 1 < board.PointCount(i); ++j) {
      const Extended d = board.PieceLength(i, j);
      if (!IsLive(d)) continue;
      ++counts.livePieces;
      // A piece of 100 units has 99 pins and one of 3.5 has 2; pieces too short to be live must be
      // skipped first, since a length of 0.5 would give -1.
      counts.pins += Trunc(d) - 1;
    }
  }
  return counts;
}

}  // namespace bench
