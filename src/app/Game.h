// Game.h — the form's event handlers and play control, free of any window system: the form
// routes its events here and supplies what the game reads and shows through FormPort.
#pragma once

#include <string>

#include "board/Board.h"
#include "draw/Canvas.h"

// What the game needs of the window.
class FormPort {
 public:
  virtual ~FormPort() = default;
  virtual std::string EditText(int number) const = 0;     // Edit1 .. Edit8
  virtual bool RadioChecked(int number) const = 0;        // RadioButton1 .. RadioButton3
  virtual void SetHint(const std::string& caption) = 0;   // Label2
  virtual void ShowMessage(const std::string& text) = 0;  // modal, returns when closed
  virtual TCanvas& Canvas() = 0;
  // Shows at once what was just drawn on the canvas outside a paint event.
  virtual void ShowDrawing() = 0;
};

class Game {
 public:
  explicit Game(FormPort& form) : form_(form) {}

  void FormCreate();
  void FormPaint();
  void FormMouseDown(int x, int y);
  void Button1Click();  // PLAY
  void Button2Click();  // SET; lets EConvertError through to the error display

  const Board& board() const { return board_; }
  Board& board() { return board_; }

 private:
  void DrawBoard();
  bool EndTest();  // true when the game is over; the winner's message has then been shown
  void FlipTurn() { board_.Turn = board_.Turn == 0 ? 1 : 0; }
  void ShowPositionValue();

  FormPort& form_;
  Board board_;
};
