// BoardView.h — the board area of the window: the board's backing image and what the window
// system's repaints do to it, the cursor's marker, and the board as a screen reader reads it. Its
// mouse presses, keys and focus go to the front-end core; it shows what the core tells it. The
// form file places it (a promoted widget); the form then hands it the core.
#pragma once

#include <QImage>
#include <QRegion>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "draw/Canvas.h"
#include "platform/KeyRepeats.h"
#include "platform/SystemRepaints.h"
#include "play/FrontEndCore.h"

class QtCanvas;

class BoardView : public QWidget, private SystemRepaintRule {
  Q_OBJECT

 public:
  explicit BoardView(QWidget* parent = nullptr);
  ~BoardView() override;

  // The core whose board the view shows, with the font of the board's texts. Called once, right
  // after the view is made and before it is shown: every event of the view goes to the core.
  void Attach(FrontEndCore& core, const QFont& textFont);

  // What the board area holds: the last drawing, or the form's colour where a system repaint
  // cleared it; in device pixels (its devicePixelRatio maps them to logical pixels), over the
  // raster's own memory. Null until the first frame is out or the board is first drawn.
  const QImage& Image() const;
  // The board's spoken name, or its description.
  QString SpokenText(bool description);
  // What the board has to say now, short: as the core said it when it was last told to speak.
  const QString& News() const { return news_; }

  // What the core shows on the board area, through the form.
  void Draw(const std::function<void(TCanvas&)>& paint);
  void ShowBoard();
  void MarkerChanged(const std::optional<Marker>& was, const std::optional<Marker>& now);
  void BoardTextChanged(bool news);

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
  void DensityChanged() override;
  bool FitBackingImage();
  void PaintMarker(QPainter& painter, const Marker& marker);

  FrontEndCore* core_ = nullptr;
  std::unique_ptr<QtCanvas> canvas_;  // the board's image, its only writer
  bool imageQueued_ = false;
  QString news_;
  KeyRepeats cutKeyRepeats_;  // tells a held Enter's or Space's repeats from its press
};
