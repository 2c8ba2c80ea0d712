// BoardNarration.h — the board in words for a screen reader: its name, which carries the cuts of
// the last event that cut, and its description. The front-end core keeps it and tells it the
// events, drawings and cuts.
#pragma once

#include <optional>
#include <string>

#include "board/Board.h"
#include "board/KeyboardCursor.h"
#include "play/Game.h"

class BoardNarration {
 public:
  // Every user event starts here: what the last event left for this one is reset in this one
  // place. An event that sets the board up (SET, PLAY) forgets the last cuts once it draws the
  // board; one that draws nothing (a refused SET) leaves them.
  void EventStarts(bool setsUpBoard);
  void BoardShown();
  void CutMade(Mode mode, bool byComputer, int thread, double position, int sideToMove);
  // The game has passed the turn on: from now on Turn says who moves.
  void EventEnds();
  // Whether the event under way (or the last one) sets the board up.
  bool SetsUpBoard() const { return setsUp_; }

  std::string Name() const;
  // The last event that cut or set the board up, in short: its cuts, or the number of threads of
  // a board just set up, then whose turn it is.
  // After a cut that leaves the game going, the cursor's new place follows.
  std::string News(const Board& board, Mode mode, const KeyboardCursor& cursor) const;
  // Whose turn it is and the cursor's place: what a player arriving at the board hears first.
  std::string Summary(const Board& board, Mode mode, const KeyboardCursor& cursor) const;
  std::string Description(const Board& board, Mode mode, const KeyboardCursor& cursor) const;

 private:
  std::string lastCut_;  // the cuts of the last event that cut, in words
  bool setsUp_ = false;
  bool cutInEvent_ = false;
  std::optional<int> sideToMove_;  // from the last cut of the event under way
};
