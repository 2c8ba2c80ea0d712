// Game.h — the form's event handlers and play control as a rules step, free of any window
// system: each handler takes what it reads of the window (the edit texts and the user's decimal
// separator, the checked mode) and returns what happened, in order, for the front end to show.
// The handlers keep the form's names (Form1's Button1Click for PLAY, Button2Click for SET,
// FormMouseDown, FormPaint).
#pragma once

#include <array>
#include <string>
#include <variant>
#include <vector>

#include "board/Board.h"
#include "draw/Canvas.h"
#include "play/Messages.h"
#include "runtime/MessageTexts.h"

// The three modes, numbered like the radio buttons RadioButton1 .. RadioButton3 that choose them.
enum class Mode {
  UserFirst = 1,   // "先手": the user moves first against the computer
  UserSecond = 2,  // "後手": the computer moves first
  TwoPeople = 3,   // "両方": two people share the mouse
};

// The texts of the edit boxes, Edit1 (the thread count) .. Edit8 (the lengths).
using EditTexts = std::array<std::string, 8>;

// What SET reads of the window.
struct SetInput {
  EditTexts edits;
  std::string decimalSeparator = ".";  // the user's, to read the lengths and write them back
};

// The board is drawn whole: as it stood at that point of the handler, on its background (white
// for a board set up, yellow while a game runs).
struct BoardDrawing {
  Board board;
  TColor background;
  Language language;  // of the board's label: the game's
};

// A cut was made, by a player's press or by the computer. sideToMove is the Turn of the side that
// moves next (0 or 1), the other side than the one that cut; when the cut ends the game it names
// the side that would have.
struct CutMade {
  bool byComputer = false;
  int thread = 0;
  double position = 0;
  int sideToMove = 0;
};

// The position value's caption changed (Label2).
struct HintChanged {
  std::string caption;
};

// A message box with one OK button; always the last thing a handler does.
struct MessageShown {
  std::string text;
};

using Happening = std::variant<BoardDrawing, CutMade, HintChanged, MessageShown>;
// What one handler did, in the order a player sees it.
using GameOutcome = std::vector<Happening>;

// A drawing's background for the board as it stands: yellow while a game runs, white otherwise.
TColor BoardBackground(const Board& board);

// The drawing on a canvas: the brush set to its background, then the whole board.
void PaintDrawing(const BoardDrawing& drawing, TCanvas& canvas);

class Game {
 public:
  // The messages are in the given language (the default's without one).
  explicit Game(Language language = {}) : language_(language) { FormCreate(); }

  void FormCreate();
  // A repaint asked for by the system: the board drawn again only while a game runs.
  GameOutcome FormPaint() const;
  GameOutcome FormMouseDown(int x, int y, Mode mode);
  GameOutcome Button1Click(Mode mode);  // PLAY
  // SET; lets EConvertError through to the error display, the board untouched.
  GameOutcome Button2Click(const SetInput& input);

  const Board& board() const { return board_; }

 private:
  void DrawBoard(GameOutcome& outcome) const;
  // true when the game is over; the winner's message has then been added
  bool EndTest(Mode mode, GameOutcome& outcome) const;
  void ComputerCuts(GameOutcome& outcome);  // the computer's cut, drawn and told
  void FlipTurn() { board_.Turn = board_.Turn == 0 ? 1 : 0; }
  void ShowPositionValue(GameOutcome& outcome) const;

  Board board_;
  Language language_;
};
