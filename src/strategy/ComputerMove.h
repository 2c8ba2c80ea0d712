// ComputerMove.h — the computer's cut: the first move to position value 0, else a pin off the
// left end of the biggest piece.
#pragma once

#include <optional>

#include "board/Board.h"

struct ComputerMove {
  int thread = 0;
  double position = 0;  // length units from the thread's left end
};

// The computer's choice, or nothing when the board has no live piece.
std::optional<ComputerMove> FindComputerMove(const Board& board);

// Makes the computer's cut and returns it; on a board without a live piece it changes nothing.
std::optional<ComputerMove> ApplyComputerMove(Board& board);
