// Form1.h — the main window: the panel with its controls, and the board area whose events it
// routes to the game.
#pragma once

#include <QFrame>
#include <QImage>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>

#include "board/Geometry.h"
#include "board/KeyboardCursor.h"
#include "platform/QtCanvas.h"
#include "play/Game.h"

class QKeyEvent;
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
  // The board area below the panel, as a keyboard user and a screen reader meet it: reached by
  // Tab after Edit8, never by a click; presses pass through it to the form.
  QWidget* BoardArea;

  QRadioButton* RadioButton(Mode mode) const { return RadioButtons[static_cast<int>(mode) - 1]; }

  const Board& board() const { return game_.board(); }
  // What the board area holds: the last drawing, or the form's colour where a repaint cleared it;
  // in device pixels (its devicePixelRatio maps them to the form's logical pixels). Null until
  // the board is first drawn.
  const QImage& BoardImage() const { return image_; }
  // Where the keyboard cursor is, followed up to the board as it stands.
  const KeyboardCursor& Cursor();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  void BuildControls();
  void DescribeForAssistiveTechnology();
  void FitBackingImage();
  void RepaintAsAsked(const QRect& area);
  void CopyBoardImage(const QRect& area);
  // Runs a handler; an error it lets escape goes to the error display, then the program goes on.
  void Route(const std::function<void()>& handler);
  void FormMouseDown(QMouseEvent* event);

  // The keyboard cursor: keys on the board area, its marker, and what a screen reader is told.
  bool BoardKeyPress(QKeyEvent* event);
  void CutAtCursor();
  void BoardFocusChanged();
  QRect CursorMarkerArea();
  void DrawCursorMarker(const QRect& area);
  void ShowBoardArea(const QRegion& area);
  QString BoardText(bool description);
  Mode CheckedMode() const;
  void AnnounceBoard();

  std::string EditText(int number) const override;
  bool RadioChecked(Mode mode) const override;
  void SetHint(const std::string& caption) override;
  void ShowMessage(const std::string& text) override;
  void Draw(const std::function<void(TCanvas&)>& paint) override;
  void ShowDrawing() override;
  void CutMade(bool byComputer, int thread, double position) override;

  QImage image_;
  std::unique_ptr<QtCanvas> canvas_;
  bool showingDrawing_ = false;      // the paint under way shows a drawing, not a system repaint
  bool backingImageQueued_ = false;  // the image is made once the first frame is out
  Game game_;
  KeyboardCursor cursor_;
  bool cursorStale_ = true;  // the board changed since the cursor last followed it
  QString lastCut_;  // the cuts of the last event that cut, in words; empty after SET and PLAY
  bool cutsInThisEvent_ = false;
  bool cutJustMade_ = false;  // inside CutMade: the turn flip has not happened yet
};
