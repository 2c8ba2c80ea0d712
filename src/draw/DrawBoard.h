// DrawBoard.h — paints the whole board: background, reference bar, threads, cuts, ticks, nim row.
#pragma once

#include "board/Board.h"
#include "draw/Canvas.h"
#include "runtime/MessageTexts.h"

// The background takes the canvas's current brush colour; the pen is left at width 1, black. The
// one-unit bar's label is in the given language.
void DrawBoard(const Board& board, TCanvas& canvas, Language language = {});
