// The nim table, the nim-sum, the position value and the end test.
#include "strategy/Nim.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "support/MexRule.h"
#include "support/TestBoards.h"

TEST(NimTable, EveryEntryIsTheLeastValueNoMoveReaches) {
  const auto& mex = NimValuesByMexRule();
  const auto table = BuildNimTable();
  for (int n = 0; n < kNimTableSize; ++n) EXPECT_EQ(table[n], mex[n]) << "entry " << n;
}

TEST(NimTable, KnownEntries) {
  const auto t = BuildNimTable();
  const std::vector<int> first24 = {0, 1, 2, 3, 1, 4, 3, 2, 1, 4, 2, 6,
                                    4, 1, 2, 7, 1, 4, 3, 2, 1, 4, 6, 7};
  EXPECT_TRUE(std::equal(first24.begin(), first24.end(), t.begin()));
  EXPECT_EQ(t[70], 6);
  EXPECT_EQ(t[71], 7);
  EXPECT_EQ(t[72], 4);
  EXPECT_EQ(t[99], 8);
  EXPECT_EQ(t[479], 7);
}

TEST(NimSum, IsExclusiveOr) {
  EXPECT_EQ(NimSum(5, 3), 6);
  for (int v : {0, 1, 7, 15, 1048575}) {
    EXPECT_EQ(NimSum(v, 0), v);
    EXPECT_EQ(NimSum(v, v), 0);
  }
  EXPECT_EQ(NimSum(1048575, 1), 1048574);
}

TEST(PositionValue, CombinesTheLivePieces) {
  const struct {
    std::vector<std::vector<double>> threads;
    int value;
    bool over;
  } cases[] = {
      {{{0, 7.5}, {0, 4.5}, {0, 6.5}, {0, 11.5}, {0, 13.5}}, 2, false},  // the default board
      {{{0, 3.2142857142857144, 7.5}, {0, 4.5}, {0, 6.5}, {0, 11.5}, {0, 13.5}}, 0, false},
      {{{0, 2}}, 1, false},
      {{{0, 1, 2}}, 0, true},
      {{{0, 1.999}}, 0, true},
      {{{0, 7.5}, {0, 7.5}}, 0, false},
      {{{0, 3.5}, {0, 8.5}}, 0, false},
      {{{0, 1.5, 3}, {0, 0.5}}, 0, true},
      {{{0, 100}}, 8, false},
      {{{0, 3, 3, 10}}, 1, false},  // a repeated point: the piece of length 0 adds nothing
      {{{0, 6, 3, 10}}, 7, false},  // points out of order: the negative piece adds nothing
      {{}, 0, true},                // no threads
  };
  for (const auto& c : cases) {
    const Board b = BoardWithThreads(c.threads);
    EXPECT_EQ(PositionValue(b), c.value);
    EXPECT_EQ(IsGameOver(b), c.over);
  }
}

TEST(PositionValue, PieceLengthsAreNotRoundedBeforeTruncation) {
  // 2 - 1e-17 is below 2 in extended precision, but rounds to exactly 2 as a double.
  const double lo = 1e-17;
  const double hi = 2;
  ASSERT_EQ(hi - lo, 2.0);
  const Board b = BoardWithThreads({{0, lo, hi}});
  EXPECT_TRUE(IsGameOver(b));
  EXPECT_EQ(PositionValue(b), 0);
}
