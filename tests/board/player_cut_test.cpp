// A player's press: which row, which piece, where the cut lands, and the presses that cut nothing.
#include <gtest/gtest.h>

#include <array>

#include "board/Configure.h"
#include "board/PlayerCut.h"
#include "support/TestBoards.h"

namespace {

struct Press {
  int x, y;
};

}  // namespace

TEST(PlayerCut, SingleCutsOnTheDefaultBoard) {
  const struct {
    Press press;
    int thread;
    double value;
  } cases[] = {
      {{208, 355}, 3, 3.3977272727272725},  // interior rule: grid position 13 of 44
      {{57, 142}, 0, 1},                    // end rule near the start
      {{419, 142}, 0, 6.5},                 // end rule near the end
      {{30, 142}, 0, 1},                    // exactly at the start
      {{435, 142}, 0, 6.5},                 // exactly at the end
      {{40, 213}, 1, 1},
      {{147, 284}, 2, 2.1666666666666665},  // the snap lands exactly on the press
      {{200, 107}, 0, 3.2142857142857144},  // top pixel row of the first band
      {{200, 461}, 4, 3.1153846153846159},  // bottom pixel row of the last band
  };
  for (const auto& c : cases) {
    Board b = DefaultBoard();
    ASSERT_TRUE(ApplyPlayerCut(b, c.press.x, c.press.y)) << c.press.x << "," << c.press.y;
    for (int i = 0; i < 5; ++i) {
      std::vector<double> expected{0, b.ThreadLength[i]};
      if (i == c.thread) expected.insert(expected.begin() + 1, c.value);
      EXPECT_EQ(b.CutPoints[i], expected) << c.press.x << "," << c.press.y << " thread " << i;
    }
  }
}

TEST(PlayerCut, PressesThatCutNothing) {
  const Press presses[] = {
      {200, 106},         {200, 462},        {200, 0},           {200, -5},
      {200, 499},  // above or below every band
      {10, 142},   // left of the thread
      {300, 213},  // right of the 4.5 thread's end
      {-2147483647, 142}, {2147483647, 142}, {100, -2147483647}, {100, 2147483647},
  };
  for (const Press& p : presses) {
    Board b = DefaultBoard();
    const Board before = b;
    EXPECT_FALSE(ApplyPlayerCut(b, p.x, p.y)) << p.x << "," << p.y;
    EXPECT_EQ(b.CutPoints, before.CutPoints);
  }
}

TEST(PlayerCut, EvenRowSpacingLeavesSharedBandBoundsToNoRow) {
  // Three threads of 10 units: rows at 200, 300, 400; bands meet at 250 and 350.
  const Board fresh = ConfiguredBoard({"3", "10", "10", "10", "", "", "", ""});
  for (int y : {250, 350}) {
    Board b = fresh;
    EXPECT_FALSE(ApplyPlayerCut(b, 400, y)) << y;
  }
  Board top = fresh;
  ASSERT_TRUE(ApplyPlayerCut(top, 400, 249));
  EXPECT_EQ(top.PointCount(0), 3);
  Board second = fresh;
  ASSERT_TRUE(ApplyPlayerCut(second, 400, 251));
  EXPECT_EQ(second.PointCount(1), 3);
}

TEST(PlayerCut, DoubleClickCutsTwice) {
  Board b = DefaultBoard();
  ASSERT_TRUE(ApplyPlayerCut(b, 208, 355));
  // The same q now lies 0.10 below the new point: the end rule cuts one unit below it.
  ASSERT_TRUE(ApplyPlayerCut(b, 208, 355));
  EXPECT_EQ(b.CutPoints[3], (std::vector<double>{0, 2.3977272727272725, 3.3977272727272725, 11.5}));
}

TEST(PlayerCut, SnappingCanLeaveAPieceShorterThanAUnit) {
  Board b = DefaultBoard();
  ASSERT_TRUE(ApplyPlayerCut(b, 40, 213));
  ASSERT_TRUE(ApplyPlayerCut(b, 138, 213));  // q = 2 in the piece 1..4.5: 12 steps of 0.2916667
  EXPECT_EQ(b.CutPoints[1], (std::vector<double>{0, 1, 1.875, 4.5}));
  EXPECT_FALSE(ApplyPlayerCut(b, 80, 213));  // inside 1..1.875, shorter than 2 units
  EXPECT_FALSE(ApplyPlayerCut(b, 45, 213));  // inside 0..1
}

TEST(PlayerCut, APressExactlyOnACutPointCutsNothing) {
  Board b = DefaultBoard();
  ASSERT_TRUE(ApplyPlayerCut(b, 40, 213));
  EXPECT_FALSE(ApplyPlayerCut(b, 84, 213));  // q = 1 exactly
  EXPECT_EQ(b.CutPoints[1], (std::vector<double>{0, 1, 4.5}));

  ASSERT_TRUE(ApplyPlayerCut(b, 147, 284));
  for (int k = 0; k < 3; ++k) EXPECT_FALSE(ApplyPlayerCut(b, 147, 284));
  EXPECT_EQ(b.CutPoints[2], (std::vector<double>{0, 2.1666666666666665, 6.5}));
}

TEST(PlayerCut, APressOnTheBoundOfTwoSnapIntervalsTakesTheLowerPosition) {
  // Lengths 4 and 9.25: 80 pixels a unit, top row at 250. q = 1.125 lies midway between the
  // grid positions 1 and 1.25 of the piece 0..4.
  Board b = ConfiguredBoard({"2", "4", "9.25", "", "", "", "", ""});
  ASSERT_EQ(b.UnitPixels, 80);
  ASSERT_TRUE(ApplyPlayerCut(b, 120, 250));
  EXPECT_EQ(b.CutPoints[0], (std::vector<double>{0, 1, 4}));
}

TEST(PlayerCut, NothingBeforeTheFirstSet) {
  Board b;
  EXPECT_FALSE(ApplyPlayerCut(b, 100, 100));
  EXPECT_FALSE(ApplyPlayerCut(b, 0, 0));
}
