// QtCanvas.h — the board's canvas painted with QPainter into an image, without antialiasing.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPoint>
#include <memory>

#include "draw/Canvas.h"

inline QColor ToQColor(TColor c) { return QColor(c.r, c.g, c.b); }

// Paints on a persistent image. A painter is opened on the first call and kept until Finish(),
// so a whole board costs one painter; call Finish() before the image is read.
class QtCanvas : public TCanvas {
 public:
  QtCanvas(QImage& image, const QFont& font, QColor textColor);
  ~QtCanvas() override;

  void SetPenWidth(int width) override;
  void SetPenColor(TColor color) override;
  void SetBrushColor(TColor color) override;
  void Rectangle(int x1, int y1, int x2, int y2) override;
  void MoveTo(int x, int y) override;
  void LineTo(int x, int y) override;
  void TextOut(int x, int y, const std::string& text) override;

  void Finish();
  TColor BrushColor() const { return brush_; }

 private:
  QPainter& Painter();
  QPen Pen() const;

  QImage& image_;
  QFont font_;
  QColor textColor_;
  std::unique_ptr<QPainter> painter_;
  int penWidth_ = 1;
  TColor penColor_ = clBlack;
  TColor brush_ = clWhite;
  QPoint position_{0, 0};
};
