// QtCanvas.h — the board's canvas painted with QPainter into an image, without antialiasing.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPoint>
#include <functional>
#include <memory>

#include "draw/Canvas.h"

inline QColor ToQColor(TColor c) { return QColor(c.r, c.g, c.b); }

class LineStamps;

// Paints on a persistent image, one whole drawing at a time: Draw() opens a painter on the image
// for exactly one call, so a board costs one painter and the image is complete when Draw returns.
// The pen, brush and pen position carry over from one drawing to the next.
class QtCanvas : public TCanvas {
 public:
  // How short lines reach the image: written as the pixel runs QPainter covers for them
  // (LineStamps.h), or each one drawn by QPainter. Both give the same pixels.
  enum class ShortLines { Stamped, Painted };

  QtCanvas(QImage& image, const QFont& font, QColor textColor,
           ShortLines shortLines = ShortLines::Stamped);
  ~QtCanvas() override;

  void Draw(const std::function<void(TCanvas&)>& paint);

  void SetPenWidth(int width) override;
  void SetPenColor(TColor color) override;
  void SetBrushColor(TColor color) override;
  void Rectangle(int x1, int y1, int x2, int y2) override;
  void MoveTo(int x, int y) override;
  void LineTo(int x, int y) override;
  void TextOut(int x, int y, const std::string& text) override;

 private:
  qreal Ratio() const;
  // Where a stroke of the current pen through the logical pixel (x, y) is centred.
  QPointF StrokePoint(int x, int y) const;
  QPen Pen() const;

  QImage& image_;
  QFont font_;
  QColor textColor_;
  QPainter* painter_ = nullptr;  // open only during Draw()
  int penWidth_ = 1;
  TColor penColor_ = clBlack;
  TColor brush_ = clWhite;
  QPoint position_{0, 0};
  std::unique_ptr<LineStamps> stamps_;  // null when every line is painted
};
