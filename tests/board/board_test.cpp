// The two point-list operations both cuts rely on.
#include "board/Board.h"

#include <gtest/gtest.h>

#include "support/TestBoards.h"

TEST(FindBracket, GivesTheNearestPointsStrictlyBelowAndAbove) {
  const Board b = BoardWithThreads({{0, 2.5, 6, 10}});
  const struct {
    double q, lo;
    int loIndex;
    double hi;
  } cases[] = {
      {4, 2.5, 1, 6},   // inside a piece
      {1, 0, 0, 2.5},   // inside the first piece
      {6, 2.5, 1, 10},  // exactly on a point: the bracket spans both pieces next to it
      {-1, 0, 0, 0},    // left of the thread
      {12, 10, 3, 10},  // right of the thread
      {0, 0, 0, 2.5},   // exactly at the start
      {10, 6, 2, 10},   // exactly at the end
  };
  for (const auto& c : cases) {
    const Bracket r = b.FindBracket(0, c.q);
    EXPECT_EQ(r.lo, c.lo) << c.q;
    EXPECT_EQ(r.loIndex, c.loIndex) << c.q;
    EXPECT_EQ(r.hi, c.hi) << c.q;
  }
}

TEST(FindBracket, TakesTheFirstOfRepeatedPoints) {
  const Bracket r = BoardWithThreads({{0, 3, 3, 10}}).FindBracket(0, 5);
  EXPECT_EQ(r.lo, 3);
  EXPECT_EQ(r.loIndex, 1);
  EXPECT_EQ(r.hi, 10);
}

TEST(InsertCutPoint, PutsTheValueRightAfterLoIndex) {
  Board b = BoardWithThreads({{0, 2.5, 6, 10}});
  b.InsertCutPoint(0, 1, 4);
  EXPECT_EQ(b.CutPoints[0], (std::vector<double>{0, 2.5, 4, 6, 10}));
  EXPECT_EQ(b.PointCount(0), 5);
}

TEST(InsertCutPoint, GrowsPastTheInitialRoom) {
  Board b = BoardWithThreads({{0, 2}});
  b.CutPoints[0].shrink_to_fit();
  for (int k = 0; k < 50; ++k) b.InsertCutPoint(0, 0, 1.0 / (k + 2));
  EXPECT_EQ(b.PointCount(0), 52);
  EXPECT_EQ(b.CutPoints[0].back(), 2);
}
