// Game.cpp — SET, PLAY, the press handler and the end-of-game messages, each returning what it
// did.
#include "play/Game.h"

#include "board/Configure.h"
#include "board/PlayerCut.h"
#include "draw/DrawBoard.h"
#include "runtime/Conversions.h"
#include "runtime/MessageTexts.h"
#include "strategy/ComputerMove.h"
#include "strategy/Nim.h"

namespace {

// The box that ends a game, by the mode checked at the end and the side that made the last cut.
MessageId EndOfGameMessage(Mode mode, int lastCutter) {
  // Side 0 is whoever cuts first, because Button1Click starts Turn at 0. In UserSecond that is the
  // computer, so a last cut by side 0 gives ComputerWins there and YouWin in UserFirst.
  const bool first = lastCutter == 0;
  switch (mode) {
    case Mode::UserFirst:
      return first ? MessageId::YouWin : MessageId::ComputerWins;
    case Mode::UserSecond:
      return first ? MessageId::ComputerWins : MessageId::YouWin;
    case Mode::TwoPeople:
      break;
  }
  return first ? MessageId::FirstPlayerWins : MessageId::SecondPlayerWins;
}

}  // namespace

TColor BoardBackground(const Board& board) { return board.Playing ? clYellow : clWhite; }

void PaintDrawing(const BoardDrawing& drawing, TCanvas& canvas) {
  canvas.SetBrushColor(drawing.background);
  ::DrawBoard(drawing.board, canvas, drawing.language);
}

void Game::FormCreate() {
  board_.NimTable = BuildNimTable();
  board_.Playing = false;
}

GameOutcome Game::FormPaint() const {
  GameOutcome outcome;
  if (board_.Playing) DrawBoard(outcome);
  return outcome;
}

// The drawing holds its own copy of the board, so a later cut in the same handler leaves it
// unchanged. The background comes from Playing at this moment, so callers set Playing before
// calling.
void Game::DrawBoard(GameOutcome& outcome) const {
  outcome.emplace_back(BoardDrawing{board_, BoardBackground(board_), language_});
}

void Game::ShowPositionValue(GameOutcome& outcome) const {
  outcome.emplace_back(HintChanged{IntToStr(PositionValue(board_))});
}

// Must run after a cut and before FlipTurn, since the winner is read from Turn.
bool Game::EndTest(Mode mode, GameOutcome& outcome) const {
  if (!IsGameOver(board_)) return false;
  // Turn still names the side that made the last cut.
  outcome.emplace_back(
      MessageShown{MessageText(EndOfGameMessage(mode, board_.Turn), {}, language_)});
  return true;
}

GameOutcome Game::Button2Click(const SetInput& input) {
  // Configure asks for edit boxes by number from 1, while the array counts from 0: box 8 is
  // edits[7].
  const ConfigureOutcome configured = Configure(
      board_, [&input](int number) { return input.edits.at(number - 1); }, input.decimalSeparator,
      language_);
  GameOutcome outcome;
  // A refusal returns before Playing is cleared, so this handler does not stop a running game.
  if (!configured.accepted) {
    outcome.emplace_back(MessageShown{configured.message});
    return outcome;
  }
  board_.Playing = false;
  DrawBoard(outcome);
  return outcome;
}

GameOutcome Game::Button1Click(Mode mode) {
  GameOutcome outcome;
  board_.Playing = true;
  DrawBoard(outcome);
  // Turn must be 0 before the first cut, because ComputerCuts and EndTest both read it to tell the
  // sides apart.
  board_.Turn = 0;
  ShowPositionValue(outcome);
  if (mode == Mode::UserSecond) {
    ComputerCuts(outcome);
    if (EndTest(mode, outcome)) return outcome;
    FlipTurn();
  }
  ShowPositionValue(outcome);
  return outcome;
}

GameOutcome Game::FormMouseDown(int x, int y, Mode mode) {
  GameOutcome outcome;
  if (!board_.Playing) return outcome;
  // A press that makes no cut returns an empty outcome and leaves the turn where it was.
  const std::optional<PlayerCut> cut = ApplyPlayerCut(board_, x, y);
  if (!cut) return outcome;
  DrawBoard(outcome);
  // Turn is flipped only after the end test, so the next side is worked out here: 1 - 0 = 1 after
  // side 0 cuts.
  outcome.emplace_back(CutMade{false, cut->thread, cut->position, 1 - board_.Turn});
  if (EndTest(mode, outcome)) return outcome;
  FlipTurn();
  if (mode == Mode::TwoPeople) {
    ShowPositionValue(outcome);  // two people: no computer reply
    return outcome;
  }
  ComputerCuts(outcome);
  if (EndTest(mode, outcome)) return outcome;
  FlipTurn();
  ShowPositionValue(outcome);
  return outcome;
}

// Leaves Turn alone; the caller runs EndTest and then FlipTurn, in that order.
void Game::ComputerCuts(GameOutcome& outcome) {
  const std::optional<ComputerMove> move = ApplyComputerMove(board_);
  DrawBoard(outcome);
  if (move) outcome.emplace_back(CutMade{true, move->thread, move->position, 1 - board_.Turn});
}
