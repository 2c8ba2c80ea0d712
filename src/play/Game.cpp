// Game.cpp — SET, PLAY, the press handler and the end-of-game messages.
#include "play/Game.h"

#include "board/Configure.h"
#include "board/PlayerCut.h"
#include "draw/DrawBoard.h"
#include "runtime/Conversions.h"
#include "strategy/ComputerMove.h"
#include "strategy/Nim.h"

void Game::FormCreate() {
  board_.NimTable = BuildNimTable();
  board_.Playing = false;
}

// A repaint asked for by the system draws the board only while a game runs.
void Game::FormPaint() {
  if (board_.Playing) form_.Draw([this](TCanvas& canvas) { ::DrawBoard(board_, canvas); });
}

void Game::DrawBoard(std::optional<TColor> background) {
  form_.Draw([this, background](TCanvas& canvas) {
    if (background) canvas.SetBrushColor(*background);
    ::DrawBoard(board_, canvas);
  });
  form_.ShowDrawing();
}

void Game::ShowPositionValue() { form_.SetHint(IntToStr(PositionValue(board_))); }

bool Game::EndTest() {
  if (!IsGameOver(board_)) return false;
  // Turn still names the side that made the last cut; the mode is read as it stands now.
  const bool first = board_.Turn == 0;
  if (form_.RadioChecked(Mode::UserFirst))
    form_.ShowMessage(first ? "Congratulation!! You win!!" : "Computer win!!");
  else if (form_.RadioChecked(Mode::UserSecond))
    form_.ShowMessage(first ? "Computer win!!" : "Congratulation!! You win!!");
  else
    form_.ShowMessage(first ? "Congratulation!! 先手 win!!" : "Congratulation!! 後手 win!!");
  return true;
}

void Game::Button2Click() {
  const ConfigureOutcome outcome =
      Configure(board_, [this](int number) { return form_.EditText(number); });
  if (!outcome.accepted) {
    form_.ShowMessage(outcome.message);
    return;
  }
  DrawBoard(clWhite);
  board_.Playing = false;
}

void Game::Button1Click() {
  board_.Playing = true;
  DrawBoard(clYellow);
  board_.Turn = 0;
  ShowPositionValue();
  if (form_.RadioChecked(Mode::UserSecond)) {
    ComputerCuts();
    if (EndTest()) return;
    FlipTurn();
  }
  ShowPositionValue();
}

void Game::FormMouseDown(int x, int y) {
  if (!board_.Playing) return;
  const std::optional<PlayerCut> cut = ApplyPlayerCut(board_, x, y);
  if (!cut) return;
  DrawBoard();
  form_.CutMade(false, cut->thread, cut->position, 1 - board_.Turn);
  if (EndTest()) return;
  FlipTurn();
  if (form_.RadioChecked(Mode::TwoPeople)) {
    ShowPositionValue();  // two people: no computer reply
    return;
  }
  ComputerCuts();
  if (EndTest()) return;
  FlipTurn();
  ShowPositionValue();
}

void Game::ComputerCuts() {
  const std::optional<ComputerMove> move = ApplyComputerMove(board_);
  DrawBoard();
  if (move) form_.CutMade(true, move->thread, move->position, 1 - board_.Turn);
}
