// BoardDescription.h — the board in plain words, for a screen reader: the threads and their
// pieces, whose turn it is, where the keyboard cursor is, and what a cut just did.
#pragma once

#include <string>

#include "board/Board.h"
#include "board/KeyboardCursor.h"
#include "play/Game.h"

// A number with two decimals ("1.04"), rounded to the nearest hundredth.
std::string TwoDecimals(Extended value);

// A length or a place in words: two decimals after a point, whatever the user's decimal
// separator (the words are English, and a speech engine reads "1,04" as one hundred and four), and
// more decimals where two would round a length below 2 up to "2.00": a piece of 1.999 cannot be
// cut, and is never said to be 2.
std::string SpokenNumber(Extended value);

// "Computer cut thread 5 at 1.04", "You cut thread 4 at 3.40", "First player cut thread 1 at
// 1.00": who made a cut (a press is always a person's; with two people, Turn as it stands right
// after the cut names which one).
std::string CutAnnouncement(Mode mode, bool byComputer, int turn, int thread, double position);

// Whose turn it is, or that the game is over or not started: "Your turn.", "The computer's
// turn.", "The game is over: no piece can be cut.", "Press PLAY to start.".
std::string TurnSentence(const Board& board, Mode mode, int sideToMove);

// Where the keyboard cursor is, in short: "Thread 2, piece 1 of 3, at 4.49." or "Thread 2,
// nothing to cut." The cursor must have followed the board.
std::string CursorPlace(const Board& board, const KeyboardCursor& cursor);

// Why a key on the board did nothing, in short: a cut key where nothing is cut ("Nothing to cut
// on thread 2.", "Press PLAY to start.", "The game is over."), a move past the first or last
// thread or place ("Already at the first place of thread 1.").
std::string CutKeyRefusal(const Board& board, const KeyboardCursor& cursor);
std::string MoveRefusal(const Board& board, const KeyboardCursor& cursor, CursorMove move);

// The board in short, as a player arrives at it: whose turn it is and where the cursor is
// ("Your turn. Thread 1, piece 1 of 1, at 1.07."), or how to get threads onto it.
std::string BoardSummary(const Board& board, Mode mode, int sideToMove,
                         const KeyboardCursor& cursor);

// Everything a player sees on the board, in sentences. sideToMove is the Turn of the player to
// move next (0 or 1); the cursor must have followed the board.
std::string DescribeBoard(const Board& board, Mode mode, int sideToMove,
                          const KeyboardCursor& cursor);
