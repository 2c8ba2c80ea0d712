// BoardDescription.h — the board in plain words, for a screen reader: the threads and their
// pieces, whose turn it is, where the keyboard cursor is, and what a cut just did.
#pragma once

#include <string>

#include "board/Board.h"
#include "board/KeyboardCursor.h"
#include "play/Game.h"

// A number with two decimals ("1.04"), rounded to the nearest hundredth.
std::string TwoDecimals(Extended value);

// A length or a place in words: two decimals, with the user's decimal separator ("1,04" where
// that is ","), and more decimals where two would round a length below 2 up to "2.00": a piece
// of 1.999 cannot be cut, and is never said to be 2.
std::string SpokenNumber(Extended value);

// "Computer cut thread 5 at 1.04", "You cut thread 4 at 3.40", "First player cut thread 1 at
// 1.00": who made a cut (a press is always a person's; with two people, Turn as it stands right
// after the cut names which one).
std::string CutAnnouncement(Mode mode, bool byComputer, int turn, int thread, double position);

// Whose turn it is, or that the game is over or waits for PLAY: the description's first sentence.
std::string TurnSentence(const Board& board, Mode mode, int sideToMove);

// Everything a player sees on the board, in sentences. sideToMove is the Turn of the player to
// move next (0 or 1); the cursor must have followed the board.
std::string DescribeBoard(const Board& board, Mode mode, int sideToMove,
                          const KeyboardCursor& cursor);
