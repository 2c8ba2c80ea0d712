// Form1.h — the main window: the panel with its controls, the board view below it, and the
// routing of their events to the game.
#pragma once

#include <QFrame>
#include <QImage>
#include <QWidget>
#include <array>
#include <functional>

#include "app/BoardView.h"
#include "play/Game.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class TForm1 : public QWidget, private FormPort {
  Q_OBJECT

 public:
  explicit TForm1(QWidget* parent = nullptr);
  ~TForm1() override;

  // The controls, under the names the game and its tests know them by.
  QFrame* Panel1;
  QLabel* Label1;
  QLabel* Label2;
  QPushButton* Button1;
  std::array<QRadioButton*, 3> RadioButtons;  // RadioButton1 .. RadioButton3
  QPushButton* Button2;
  std::array<QLineEdit*, 8> Edits;  // Edit1 .. Edit8
  // The board area left of the panel: the board's image, its cursor and its spoken text. Reached
  // by Tab after Edit8, never by a click; its presses go to the game.
  BoardView* BoardArea;

  QRadioButton* RadioButton(Mode mode) const { return RadioButtons[static_cast<int>(mode) - 1]; }

  const Board& board() const { return game_.board(); }
  const QImage& BoardImage() const { return BoardArea->Image(); }
  const KeyboardCursor& Cursor() { return BoardArea->Cursor(); }

 private:
  void BuildControls();
  void DescribeForAssistiveTechnology();
  // Runs a handler of the game; an error it lets escape goes to the error display, then the
  // program goes on. A user's event (SET, PLAY, a press) is one event for the board's spoken text.
  enum class Event { Internal, SetUp, Press };
  void Route(Event event, const std::function<void()>& handler);
  Mode CheckedMode() const;

  std::string EditText(int number) const override;
  bool RadioChecked(Mode mode) const override;
  void SetHint(const std::string& caption) override;
  void ShowMessage(const std::string& text) override;
  void Draw(const std::function<void(TCanvas&)>& paint) override;
  void ShowDrawing() override;
  void CutMade(bool byComputer, int thread, double position, int sideToMove) override;

  Game game_;
};
