// BoardNarration.h — the board in words for a screen reader: its name, which carries the cuts of
// the last event that cut, and its description; and the accessible interface that reads them.
#pragma once

#include <QString>
#include <optional>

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
  // True when the event set the board up anew: the board is then announced.
  bool EventEnds();

  QString Name() const;
  QString Description(const Board& board, Mode mode, const KeyboardCursor& cursor) const;

 private:
  QString lastCut_;  // the cuts of the last event that cut, in words
  bool setsUp_ = false;
  bool shown_ = false;
  bool cutInEvent_ = false;
  std::optional<int> sideToMove_;  // from the last cut of the event under way
};

// Makes the board view's accessible interface (role Canvas; name and description from the view)
// the one Qt gives out for it.
void InstallBoardAccessibility();
