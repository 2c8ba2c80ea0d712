// Game.h — the form's event handlers and play control, free of any window system: the form
// routes its events here and supplies what the game reads and shows through FormPort.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>

#include "board/Board.h"
#include "draw/Canvas.h"

// The three modes, numbered like the radio buttons RadioButton1 .. RadioButton3 that choose them.
enum class Mode {
  UserFirst = 1,   // "先手": the user moves first against the computer
  UserSecond = 2,  // "後手": the computer moves first
  TwoPeople = 3,   // "両方": two people share the mouse
};

// The program's name, which titles its message boxes where no executable names it (the web
// page), and the window's title.
inline constexpr const char* kProgramName = "Vardel";
inline constexpr const char* kWindowTitle = "Vardel (Vardel) ver.1.0";

// What the edit boxes hold at start-up: Edit1 the thread count, Edit2 .. Edit8 the lengths.
inline constexpr std::array<const char*, 8> kDefaultEditTexts = {"5",    "7.5",  "4.5", "6.5",
                                                                 "11.5", "13.5", "9.5", "5.5"};

// What the game needs of the window.
class FormPort {
 public:
  virtual ~FormPort() = default;
  virtual std::string EditText(int number) const = 0;     // Edit1 .. Edit8
  virtual bool RadioChecked(Mode mode) const = 0;         // the mode's radio button
  virtual void SetHint(const std::string& caption) = 0;   // Label2
  virtual void ShowMessage(const std::string& text) = 0;  // modal, returns when closed
  // One whole drawing on the board's canvas. The canvas (pen, brush, pen position) keeps its
  // state from one drawing to the next; it can be drawn on only inside this call.
  virtual void Draw(const std::function<void(TCanvas&)>& paint) = 0;
  // Shows at once what was last drawn, outside a paint event.
  virtual void ShowDrawing() = 0;
  // A cut has been made and shown, by a player's press or by the computer. sideToMove is the Turn
  // of the side that moves next (0 or 1), the other side than the one that cut; when the cut ends
  // the game it names the side that would have. Told before the end test and the turn flip that
  // follow the cut, so Turn itself still names the side that cut. Nothing by default.
  virtual void CutMade(bool /*byComputer*/, int /*thread*/, double /*position*/,
                       int /*sideToMove*/) {}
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

 private:
  // Draws the whole board, on a new background colour when one is given, and shows it.
  void DrawBoard(std::optional<TColor> background = std::nullopt);
  bool EndTest();       // true when the game is over; the winner's message has then been shown
  void ComputerCuts();  // the computer's cut, drawn and told
  void FlipTurn() { board_.Turn = board_.Turn == 0 ? 1 : 0; }
  void ShowPositionValue();

  FormPort& form_;
  Board board_;
};
