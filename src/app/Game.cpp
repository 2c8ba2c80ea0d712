// Game.cpp — SET, PLAY, the press handler and the end-of-game messages.
#include "app/Game.h"

#include "board/Configure.h"
#include "board/PlayerCut.h"
#include "draw/DrawBoard.h"
#include "platform/Conversions.h"
#include "strategy/ComputerMove.h"
#include "strategy/Nim.h"

namespace {
constexpr int kUserFirst = 1;   // RadioButton1 "先手": the user moves first against the computer
constexpr int kUserSecond = 2;  // RadioButton2 "後手": the computer moves first
constexpr int kTwoPeople = 3;   // RadioButton3 "両方": two people share the mouse
}  // namespace

void Game::FormCreate() {
  board_.NimTable = BuildNimTable();
  board_.Playing = false;
}

// A repaint asked for by the system draws the board only while a game runs.
void Game::FormPaint() {
  if (board_.Playing) ::DrawBoard(board_, form_.Canvas());
}

void Game::DrawBoard() {
  ::DrawBoard(board_, form_.Canvas());
  form_.ShowDrawing();
}

void Game::ShowPositionValue() { form_.SetHint(IntToStr(PositionValue(board_))); }

bool Game::EndTest() {
  if (!IsGameOver(board_)) return false;
  // Turn still names the side that made the last cut; the mode is read as it stands now.
  const bool first = board_.Turn == 0;
  if (form_.RadioChecked(kUserFirst))
    form_.ShowMessage(first ? "Congratulation!! You win!!" : "Computer win!!");
  else if (form_.RadioChecked(kUserSecond))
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
  form_.Canvas().SetBrushColor(clWhite);
  DrawBoard();
  board_.Playing = false;
}

void Game::Button1Click() {
  board_.Playing = true;
  form_.Canvas().SetBrushColor(clYellow);
  DrawBoard();
  board_.Turn = 0;
  ShowPositionValue();
  if (form_.RadioChecked(kUserSecond)) {
    ApplyComputerMove(board_);
    DrawBoard();
    if (EndTest()) return;
    FlipTurn();
  }
  ShowPositionValue();
}

void Game::FormMouseDown(int x, int y) {
  if (!board_.Playing) return;
  if (!ApplyPlayerCut(board_, x, y)) return;
  DrawBoard();
  if (EndTest()) return;
  FlipTurn();
  if (form_.RadioChecked(kTwoPeople)) {
    ShowPositionValue();  // two people: no computer reply
    return;
  }
  ApplyComputerMove(board_);
  DrawBoard();
  if (EndTest()) return;
  FlipTurn();
  ShowPositionValue();
}
