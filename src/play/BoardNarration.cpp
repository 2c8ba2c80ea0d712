// BoardNarration.cpp — the board's spoken name and description.
#include "play/BoardNarration.h"

#include "play/BoardDescription.h"
#include "strategy/Nim.h"

void BoardNarration::EventStarts(bool setsUpBoard) {
  setsUp_ = setsUpBoard;
  cutInEvent_ = false;
  sideToMove_.reset();
}

void BoardNarration::BoardShown() {
  if (setsUp_ && !cutInEvent_) lastCut_.clear();
}

void BoardNarration::CutMade(Mode mode, bool byComputer, int thread, double position,
                             int sideToMove) {
  // The side that cut is the other one; with two people it names who cut.
  const std::string cut = CutAnnouncement(mode, byComputer, 1 - sideToMove, thread, position);
  // A screen reader reads the board when the event is over: the name keeps every cut of it.
  lastCut_ = cutInEvent_ ? lastCut_ + ". " + cut : cut;
  cutInEvent_ = true;
  sideToMove_ = sideToMove;
}

void BoardNarration::EventEnds() { sideToMove_.reset(); }

std::string BoardNarration::Name() const {
  // A full stop at the end: a screen reader says the role straight after the name.
  return lastCut_.empty() ? "Board" : "Board. " + lastCut_ + ".";
}

std::string BoardNarration::News(const Board& board, Mode mode,
                                 const KeyboardCursor& cursor) const {
  const std::string turn = TurnSentence(board, mode, sideToMove_.value_or(board.Turn));
  if (cutInEvent_)
    return lastCut_ + ". " + turn + (IsGameOver(board) ? "" : " " + CursorPlace(board, cursor));
  const int n = board.ThreadCount;
  return std::to_string(n) + (n == 1 ? " thread. " : " threads. ") + turn;
}

std::string BoardNarration::Description(const Board& board, Mode mode,
                                        const KeyboardCursor& cursor) const {
  return DescribeBoard(board, mode, sideToMove_.value_or(board.Turn), cursor);
}

std::string BoardNarration::Summary(const Board& board, Mode mode,
                                    const KeyboardCursor& cursor) const {
  return BoardSummary(board, mode, sideToMove_.value_or(board.Turn), cursor);
}
