// BoardView.h — the board area of the window: the board's backing image and what the window
// system's repaints do to it, the keyboard cursor and its marker, and the board as a screen reader
// reads it. Presses and cuts by key go out as pressed(); the form routes them to the game.
#pragma once

#include <QImage>
#include <QRegion>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "board/Board.h"
#include "board/KeyboardCursor.h"
#include "draw/Canvas.h"
#include "platform/KeyRepeats.h"
#include "platform/SystemRepaints.h"
#include "play/BoardNarration.h"
#include "play/Game.h"

class QtCanvas;

class BoardView : public QWidget, private SystemRepaintRule {
  Q_OBJECT

 public:
  BoardView(const Board& board, const QFont& textFont, QWidget* parent);
  ~BoardView() override;

  // What the board area holds: the last drawing, or the form's colour where a system repaint
  // cleared it; in device pixels (its devicePixelRatio maps them to logical pixels). Null until
  // the first frame is out or the board is first drawn.
  const QImage& Image() const { return image_; }
  // Where the keyboard cursor is, followed up to the board as it stands.
  const KeyboardCursor& Cursor();
  // The board's spoken name, or its description.
  QString SpokenText(bool description);

  // The mode the radio buttons show, for the spoken text.
  void SetMode(Mode mode) { mode_ = mode; }
  // What the game does to the board area, through the form.
  void Draw(const std::function<void(TCanvas&)>& paint);
  void ShowDrawing();
  void CutMade(bool byComputer, int thread, double position, int sideToMove);
  // A user's event (SET, PLAY, a press, a cut by key) goes to the game between these two.
  void EventStarts(bool setsUpBoard);
  void EventEnds();

 signals:
  // A press on the board, or Enter or Space at the cursor: the pixel a press cuts at.
  void pressed(int x, int y);
  // The window system asked for part of the board again: the game draws it if a game runs.
  void repaintAsked();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  void RepaintAsked(const QRegion& area) override;
  void FitBackingImage();
  QRect MarkerArea();
  bool MarkerShown();
  void Announce(bool name);

  const Board& board_;
  QImage image_;
  std::unique_ptr<QtCanvas> canvas_;
  QRegion cleared_;  // where the image is in the form's colour, no board drawn there since
  bool imageQueued_ = false;
  KeyboardCursor cursor_;
  bool cursorStale_ = true;   // the board changed since the cursor last followed it
  KeyRepeats cutKeyRepeats_;  // a held Enter or Space cuts once
  Mode mode_ = Mode::TwoPeople;
  BoardNarration narration_;
};
