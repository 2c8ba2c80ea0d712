// Form1.h — the main window: the panel with its controls, the board view below it, and the
// routing of their events to the game. The controls are laid out in Form1.ui.
#pragma once

#include <QFrame>
#include <QImage>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>

#include "app/BoardView.h"
#include "play/FrontEndCore.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace Ui {
class Form1;  // made by uic from Form1.ui
}

class TForm1 : public QWidget, private FrontEnd {
  Q_OBJECT

 public:
  // Every text in the given language (the default's, Japanese, without one).
  explicit TForm1(Language language = {}, QWidget* parent = nullptr);
  ~TForm1() override;

  // The controls, made by Form1.ui, under the names the game and its tests know them by.
  QFrame* Panel1;
  QLabel* Label1;
  QLabel* Label2;
  QPushButton* Button1;
  std::array<QRadioButton*, 3> RadioButtons;  // RadioButton1 .. RadioButton3
  QPushButton* Button2;
  std::array<QLineEdit*, 8> Edits;  // Edit1 .. Edit8
  // The board area left of the panel: the board's image, its cursor and its spoken text. Reached
  // by Tab after Edit8, never by a click; its presses and keys go to the core.
  BoardView* BoardArea;

  QRadioButton* RadioButton(Mode mode) const { return RadioButtons[static_cast<int>(mode) - 1]; }

  const Board& board() const { return core_.board(); }
  const QImage& BoardImage() const { return BoardArea->Image(); }
  const KeyboardCursor& Cursor() { return core_.Cursor(); }
  // "How to play" in a modal box over the window (F1).
  void ShowRules();

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void ShowCaptions();  // the panel's captions in the core's language
  std::string EditText(int number) const override;
  std::string DecimalSeparator() const override;
  Mode CheckedMode() const override;
  void SetHint(const std::string& caption) override;
  void ShowMessage(MessageKind kind, const std::string& text) override;
  void Draw(const std::function<void(TCanvas&)>& paint) override;
  void ShowBoard() override;
  void MarkerChanged(const std::optional<Marker>& was, const std::optional<Marker>& now) override;
  void BoardTextChanged(bool news) override;

  std::unique_ptr<Ui::Form1> ui_;
  FrontEndCore core_;
  QString hintName_;  // the hint's accessible name as Form1.ui gives it; its value follows
};
