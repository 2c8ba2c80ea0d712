// PlayerCut.h — turning a mouse press on the board into at most one new cut point.
#pragma once

#include <cstdint>
#include <optional>

#include "board/Board.h"

// Where a press cuts: the thread, the index of the point just below the cut in the thread's list
// (the piece it splits), and the new point's position in length units.
struct PlayerCut {
  int thread = 0;
  std::int32_t loIndex = 0;
  double position = 0;
};

// Finds the row band that holds Y and the piece under X, and the cut on the snap grid (interior
// rule) or one unit from the nearer end (end rule); nothing when the press cuts nothing. Does not
// look at Playing or Turn, and changes nothing.
std::optional<PlayerCut> FindPlayerCut(const Board& board, int X, int Y);

// Makes the cut FindPlayerCut finds; returns it, or nothing when no point was inserted.
std::optional<PlayerCut> ApplyPlayerCut(Board& board, int X, int Y);
