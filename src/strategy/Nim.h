// Nim.h — the nim-value table of pin rows, the nim-sum, the position value and the end test.
#pragma once

#include <array>
#include <cstdint>

#include "board/Board.h"

// Nim values of a row of k pins (k = 0..479), where a move removes one pin or two adjacent ones.
std::array<std::int32_t, kNimTableSize> BuildNimTable();

// Nim-sum (bitwise exclusive or) of two values from 0 to 2^20 - 1.
inline std::int32_t NimSum(std::int32_t a, std::int32_t b) { return (a ^ b) & 0xFFFFF; }

// Nim-sum over every live piece of the board: 0 means the player to move loses with best play.
std::int32_t PositionValue(const Board& board);

// True when no piece of 2 units or more is left.
bool IsGameOver(const Board& board);
