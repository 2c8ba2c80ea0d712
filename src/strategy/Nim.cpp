// Nim.cpp — the periodic nim table and the values computed from it.
#include "strategy/Nim.h"

std::array<std::int32_t, kNimTableSize> BuildNimTable() {
  // Past its first 71 entries the table repeats with period 12; the early exceptions follow.
  static constexpr std::int32_t kPeriod[12] = {4, 1, 2, 8, 1, 4, 7, 2, 1, 8, 2, 7};
  static constexpr struct {
    int entry;
    std::int32_t value;
  } kExceptions[] = {{0, 0},  {3, 3},  {6, 3},  {9, 4},  {11, 6}, {15, 7}, {18, 3},
                     {21, 4}, {22, 6}, {28, 5}, {34, 6}, {39, 3}, {57, 4}, {70, 6}};
  std::array<std::int32_t, kNimTableSize> table{};
  for (int k = 0; k < kNimTableSize; ++k) table[k] = kPeriod[k % 12];
  for (const auto& e : kExceptions) table[e.entry] = e.value;
  return table;
}

std::int32_t PositionValue(const Board& board) {
  std::int32_t value = 0;
  for (int i = 0; i < board.ThreadCount; ++i)
    for (int j = 0; j + 1 < board.PointCount(i); ++j) {
      const std::int32_t n = Trunc(board.PieceLength(i, j));
      if (n > 1) value = NimSum(value, board.NimTable[n - 1]);
    }
  return value;
}

bool IsGameOver(const Board& board) {
  for (int i = 0; i < board.ThreadCount; ++i)
    for (int j = 0; j + 1 < board.PointCount(i); ++j)
      if (IsLive(board.PieceLength(i, j))) return false;
  return true;
}
