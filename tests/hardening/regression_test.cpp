// regression_test.cpp — minimal cases of faults that the random runs and the fuzz targets found.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "board/PlayerCut.h"
#include "strategy/Nim.h"
#include "support/BoardInvariants.h"
#include "support/TestBoards.h"

namespace hardening {
namespace {

// One thread of 7.5 units: OriginX 30, its row at y = 332.
Board OneThread() { return ConfiguredBoard({"1", "7.5", "", "", "", "", "", ""}); }

// A press within 30 pixels of the lowest int x lies far left of the thread and cuts nothing.
// The player's cut once took x - OriginX in int before making it a real, which overflows here:
// undefined behaviour that only the sanitizer build reports (and makes fatal).
TEST(PlayerCutRegression, PressNearTheLowestXCutsNothing) {
  for (const int x : {INT32_MIN, INT32_MIN + 29}) {
    Board board = OneThread();
    const Board before = board;
    EXPECT_FALSE(ApplyPlayerCut(board, x, board.RowY(0))) << x;
    EXPECT_EQ(BoardDifference(before, board), "") << x;
  }
}

}  // namespace
}  // namespace hardening
