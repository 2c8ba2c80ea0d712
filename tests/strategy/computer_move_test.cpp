// The computer's move: which piece, which pin, and the exact position of the cut.
#include <gtest/gtest.h>

#include <random>

#include "strategy/ComputerMove.h"
#include "strategy/Nim.h"
#include "support/TestBoards.h"

TEST(ComputerMove, CutsWherePositionsAreComputedInExtendedPrecision) {
  const struct {
    const char* name;
    std::vector<std::vector<double>> threads;
    int thread;
    double position;
    int valueAfter;
  } cases[] = {
      {"default board: one-pin move m = 2",
       {{0, 7.5}, {0, 4.5}, {0, 6.5}, {0, 11.5}, {0, 13.5}},
       0,
       3.2142857142857144,
       0},
      {"second piece, m = 0", {{0, 3.2142857142857144, 7.5}}, 0, 4.285714285714286, 0},
      {"two-pin move a = 0", {{0, 4.5}, {0, 2.5}}, 0, 1.6875, 0},
      {"two-pin move on the second thread", {{0, 2.5}, {0, 4.5}}, 1, 1.6875, 0},
      {"last cut of 3.5", {{0, 3.5}}, 0, 1.75, 0},
      {"last cut of 2", {{0, 2}}, 0, 1.0, 0},
      {"fallback on the biggest piece", {{0, 3.5}, {0, 8.5}}, 1, 1.0625, 1},
      {"fallback tie: the first piece", {{0, 7.5}, {0, 7.5}}, 0, 1.0714285714285714, 7},
      {"two-pin move that takes one pin", {{0, 4.9}, {0, 2.5}}, 0, 1.8375000000000001, 3},
      // Plain double arithmetic rounds the length first and gives 3.1363636363636367.
      {"fallback share of an unrounded length",
       {{0, 2.090909090909091, 11.5}},
       0,
       3.1363636363636362,
       -1},
  };
  for (const auto& c : cases) {
    Board b = BoardWithThreads(c.threads);
    const auto move = FindComputerMove(b);
    ASSERT_TRUE(move) << c.name;
    EXPECT_EQ(move->thread, c.thread) << c.name;
    EXPECT_EQ(move->position, c.position) << c.name;

    ApplyComputerMove(b);
    std::vector<double> expected = c.threads[c.thread];
    expected.insert(std::upper_bound(expected.begin(), expected.end(), c.position), c.position);
    EXPECT_EQ(b.CutPoints[c.thread], expected) << c.name;
    if (c.valueAfter >= 0) {
      EXPECT_EQ(PositionValue(b), c.valueAfter) << c.name;
    }
  }
}

TEST(ComputerMove, LastCutsEndTheGame) {
  for (double length : {2.0, 3.5}) {
    Board b = BoardWithThreads({{0, length}});
    ApplyComputerMove(b);
    EXPECT_TRUE(IsGameOver(b)) << length;
  }
}

TEST(ComputerMove, NoLivePieceNoCut) {
  const std::vector<std::vector<std::vector<double>>> boards = {
      {}, {{0, 1.999}}, {{0, 1, 2}, {0, 1.5}}, {{0, 1.75, 3.5}}};
  for (const auto& threads : boards) {
    Board b = BoardWithThreads(threads);
    const Board before = b;
    EXPECT_FALSE(FindComputerMove(b));
    ApplyComputerMove(b);
    EXPECT_EQ(b.CutPoints, before.CutPoints);
  }
}

// Boards whose pieces all have a fractional part of at most 0.5: there, every move the search
// evaluates is the move it makes, so a winning position is always left at value 0, and a losing
// one falls back to a move that cannot reach 0.
TEST(ComputerMove, LeavesValueZeroWheneverItCanAndFallsBackOtherwise) {
  std::mt19937 random(20261215);
  int zeroMoves = 0, fallbacks = 0;
  for (int round = 0; round < 3000; ++round) {
    const int threads = std::uniform_int_distribution<int>(1, 7)(random);
    std::vector<std::vector<double>> lists;
    for (int i = 0; i < threads; ++i) {
      const int whole = std::uniform_int_distribution<int>(1, 30)(random);
      const double length = whole + std::uniform_int_distribution<int>(0, 4)(random) / 8.0;
      std::vector<double> points{0};
      // Cuts at whole positions keep every piece's fraction at most 0.5.
      for (int c = 1; c < whole; ++c)
        if (std::uniform_int_distribution<int>(0, 4)(random) == 0) points.push_back(c);
      points.push_back(length);
      lists.push_back(points);
    }
    Board b = BoardWithThreads(lists);
    if (IsGameOver(b)) continue;
    const int before = PositionValue(b);
    const auto move = FindComputerMove(b);
    ASSERT_TRUE(move);
    if (before != 0) {
      ApplyComputerMove(b);
      EXPECT_EQ(PositionValue(b), 0) << "round " << round;
      ++zeroMoves;
    } else {
      // No move reaches 0 from 0; which fallback is taken is stated by the table above.
      ApplyComputerMove(b);
      EXPECT_NE(PositionValue(b), 0) << "round " << round;
      ++fallbacks;
    }
  }
  EXPECT_GT(zeroMoves, 1000);
  EXPECT_GT(fallbacks, 50);
}
