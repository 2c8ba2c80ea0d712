// The table-driven search against the plain one (tests/support/ReferenceComputerMove.h): the same
// thread and the same position, bit for bit, on a million seeded random boards.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <random>

#include "runtime/BitCast.h"
#include "strategy/ComputerMove.h"
#include "strategy/Nim.h"
#include "support/ReferenceComputerMove.h"

namespace {

// Lengths and cut points of the kinds a game meets and a few it does not: whole and quarter
// units, tenths (whose differences round just above or below a whole number), any double, and
// points out of order or repeated.
class RandomBoards {
 public:
  explicit RandomBoards(std::uint64_t seed) : random_(seed) {}

  void Fill(Board& board) {
    board.ThreadCount = Uniform(0, 40) == 0 ? 0 : Uniform(1, 7);
    const int style = Uniform(0, 5);
    // Long threads reach pin counts far past what SET allows, up to the table's end.
    const double longest = Uniform(0, 20) == 0 ? 479.0 : 100.0;
    for (int i = 0; i < board.ThreadCount; ++i) {
      std::vector<double>& p = board.CutPoints[i];
      p.clear();
      const double length = Point(style, longest);
      board.ThreadLength[i] = length;
      p.push_back(0);
      const int cuts = Uniform(0, 3) == 0 ? Uniform(0, 40) : Uniform(0, 6);
      for (int c = 0; c < cuts; ++c) p.push_back(Point(style, length));
      p.push_back(length);
      if (style != 5) std::sort(p.begin(), p.end());
    }
    for (int i = board.ThreadCount; i < kMaxThreads; ++i) board.CutPoints[i].clear();
  }

  int Uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random_); }

 private:
  double Point(int style, double below) {
    const double u = std::uniform_real_distribution<double>(0, below)(random_);
    switch (style) {
      case 0:
        return static_cast<double>(static_cast<int>(u));
      case 1:
        return static_cast<int>(u * 4) / 4.0;
      case 2:
        return static_cast<int>(u * 10) * 0.1;
      default:
        return u;
    }
  }

  std::mt19937_64 random_;
};

std::uint64_t Bits(double d) { return BitCast<std::uint64_t>(d); }

}  // namespace

TEST(ComputerMoveEquivalence, SameMoveAsThePlainSearchOnAMillionRandomBoards) {
  RandomBoards boards(0x5eed13);
  Board board;
  board.NimTable = BuildNimTable();
  int none = 0, zeroValue = 0, afterMove = 0, moves = 0;
  for (int round = 0; round < 1'000'000; ++round) {
    boards.Fill(board);
    // A quarter of the boards are taken one computer's move further, which mostly leaves value 0.
    if (boards.Uniform(0, 3) == 0) {
      if (const auto move = reference::FindComputerMove(board)) {
        const Bracket b = board.FindBracket(move->thread, move->position);
        board.InsertCutPoint(move->thread, b.loIndex, move->position);
        ++afterMove;
      }
    }
    const auto expected = reference::FindComputerMove(board);
    const auto actual = FindComputerMove(board);
    ASSERT_EQ(actual.has_value(), expected.has_value()) << "round " << round;
    if (!expected) {
      ++none;
      continue;
    }
    // The value is counted on every fourth board only: it costs as much as the search.
    if (round % 4 == 0 && PositionValue(board) == 0) ++zeroValue;
    ++moves;
    ASSERT_EQ(actual->thread, expected->thread) << "round " << round;
    ASSERT_EQ(Bits(actual->position), Bits(expected->position)) << "round " << round;
  }
  // The boards cover every path: no live piece, value 0 (the fallback) and winning moves.
  EXPECT_GT(none, 10'000);
  EXPECT_GT(zeroValue, 12'500);
  EXPECT_GT(moves, 800'000);
  EXPECT_GT(afterMove, 200'000);
}

