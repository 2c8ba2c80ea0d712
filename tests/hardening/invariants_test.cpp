// invariants_test.cpp — the invariant checker itself: it accepts boards the game builds, and it
// flags each kind of corruption, so a quiet random run means something.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "strategy/Nim.h"
#include "support/BoardInvariants.h"
#include "support/TestBoards.h"

namespace hardening {
namespace {

// Threads of 7.5, 4.5 and 13.5 units; the first is cut at 3 and 5.
Board SampleBoard() {
  // The first text is the thread count and the next three are the lengths; the four unused slots
  // stay empty.
  Board board = ConfiguredBoard({"3", "7.5", "4.5", "13.5", "", "", "", ""});
  // Written directly instead of through a player's cut, so it must keep the checker's rules
  // itself: start at 0, end at the thread's length, strictly increasing.
  board.CutPoints[0] = {0, 3, 5, 7.5};
  board.Playing = true;
  return board;
}

TEST(InvariantChecker, RowValuesFollowTheKnownSequence) {
  // 0 1 2 3 1 4 3 2 1 4 2 6, then period 12 from 71 on.
  const std::vector<int> start = {0, 1, 2, 3, 1, 4, 3, 2, 1, 4, 2, 6};
  for (std::size_t k = 0; k < start.size(); ++k) EXPECT_EQ(NimValuesByMexRule()[k], start[k]) << k;
  // The bound keeps k + 12 inside the table. The period also ties the value below to earlier
  // entries: 99, 87 and 75 must agree.
  for (int k = 71; k + 12 < kNimTableSize; ++k)
    EXPECT_EQ(NimValuesByMexRule()[k], NimValuesByMexRule()[k + 12]) << k;
  EXPECT_EQ(NimValuesByMexRule()[99], 8);
}

TEST(InvariantChecker, AcceptsGameBoards) {
  EXPECT_EQ(BoardViolation(SampleBoard()), "");
  // A board with no threads is valid, but its nim table has to be filled in, because a wrong entry
  // counts as corruption.
  Board empty;
  empty.NimTable = BuildNimTable();
  EXPECT_EQ(BoardViolation(empty), "");
  // Pieces of 3, 2 and 2.5 units on the first thread (pins 2, 1, 1), then 3 and 12 pins: row
  // values 2, 1, 1, 3 and 4.
  const Board cut = SampleBoard();
  // The two 1s cancel, 2 ^ 3 is 1 and 1 ^ 4 is 5, so the position's value is 5.
  EXPECT_EQ(ExpectedPositionValue(cut), 2 ^ 1 ^ 1 ^ 3 ^ 4);
  EXPECT_EQ(TotalPins(cut), 2 + 1 + 1 + 3 + 12);
}

TEST(InvariantChecker, FlagsEachCorruption) {
  struct Case {
    const char* what;
    std::function<void(Board&)> corrupt;
  };
  // Each entry damages a valid board in one respect. The overlong thread moves its last cut point
  // to 150 as well, so the end point still matches and only the limit is broken.
  const std::vector<Case> cases = {
      {"count above 7", [](Board& b) { b.ThreadCount = 8; }},
      {"negative count", [](Board& b) { b.ThreadCount = -1; }},
      {"Turn 2", [](Board& b) { b.Turn = 2; }},
      {"nim table entry", [](Board& b) { b.NimTable[40] ^= 1; }},
      {"row spacing", [](Board& b) { b.RowSpacing += 1; }},
      {"origin", [](Board& b) { b.OriginX = 31; }},
      {"scale", [](Board& b) { b.UnitPixels += 1; }},
      {"length above 100", [](Board& b) { b.ThreadLength[1] = b.CutPoints[1].back() = 150; }},
      {"first point", [](Board& b) { b.CutPoints[0].front() = 0.5; }},
      {"last point", [](Board& b) { b.CutPoints[2].back() = 13; }},
      {"one point", [](Board& b) { b.CutPoints[1] = {0}; }},
      {"out of order",
       [](Board& b) {
         // The ends stay at 0 and 7.5, so only the inner order is wrong.
         b.CutPoints[0] = {0, 5, 3, 7.5};
       }},
      {"repeated point",
       [](Board& b) {
         b.CutPoints[0] = {0, 3, 3, 7.5};
       }},
      {"missing thread", [](Board& b) { b.ThreadCount = 4; }},
  };
  for (const Case& c : cases) {
    // A fresh board per case keeps one corruption from hiding the next.
    Board board = SampleBoard();
    c.corrupt(board);
    EXPECT_NE(BoardViolation(board), "") << c.what;
  }
}

TEST(InvariantChecker, BoardDifferenceSeesEveryField) {
  // Slots 5 and 6 lie beyond the three threads in use, yet must be compared. 3.0000000000000004 is
  // the next double after 3, so a comparison with a tolerance would miss it.
  const std::vector<std::function<void(Board&)>> changes = {
      [](Board& b) { b.ThreadCount = 2; },
      [](Board& b) { b.ThreadLength[6] = 1; },
      [](Board& b) { b.CutPoints[5] = {0, 1}; },
      [](Board& b) { b.CutPoints[0][1] = 3.0000000000000004; },
      [](Board& b) { b.OriginY += 1; },
      [](Board& b) { b.UnitPixels += 1; },
      [](Board& b) { b.Playing = !b.Playing; },
      [](Board& b) { b.Turn = 1; },
      [](Board& b) { b.NimTable[479] = 0; },
  };
  const Board before = SampleBoard();
  EXPECT_EQ(BoardDifference(before, before), "");
  for (std::size_t k = 0; k < changes.size(); ++k) {
    Board after = before;
    changes[k](after);
    EXPECT_NE(BoardDifference(before, after), "") << "change " << k;
  }
}

}  // namespace
}  // namespace hardening
