// PlayerCut.h — turning a mouse press on the board into at most one new cut point.
#pragma once

#include "board/Board.h"

// Finds the row band that holds Y and the piece under X, and cuts it on the snap grid (interior
// rule) or one unit from the nearer end (end rule). Returns true when one point was inserted.
// Does not look at Playing or Turn.
bool ApplyPlayerCut(Board& board, int X, int Y);
