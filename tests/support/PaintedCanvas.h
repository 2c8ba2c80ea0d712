// PaintedCanvas.h — the board's canvas drawn by QPainter alone, without antialiasing, into a given
// image: the reference the desktop's raster is compared with, pixel for pixel. Texts as the
// desktop's canvas sets them.
#pragma once

#include <QImage>
#include <QPainter>
#include <QPen>
#include <QtMath>
#include <cmath>
#include <functional>

#include "draw/Canvas.h"
#include "platform/QtCanvas.h"

class PaintedCanvas : public TCanvas {
 public:
  PaintedCanvas(QImage& image, const QFont& font, QColor textColor)
      : image_(image), font_(font), textColor_(textColor) {}

  // One drawing, on a painter open for exactly this call.
  void Draw(const std::function<void(TCanvas&)>& paint) {
    QPainter painter(&image_);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter_ = &painter;
    paint(*this);
    painter_ = nullptr;
  }

  void SetPenWidth(int width) override { penWidth_ = width; }
  void SetPenColor(TColor color) override { penColor_ = color; }
  void SetBrushColor(TColor color) override { brush_ = color; }
  void Rectangle(int x1, int y1, int x2, int y2) override {
    painter_->fillRect(QRect(x1, y1, x2 - x1, y2 - y1), ToQColor(brush_));
    painter_->setPen(Pen());
    painter_->setBrush(Qt::NoBrush);
    painter_->drawRect(QRectF(StrokePoint(x1, y1), StrokePoint(x2 - 1, y2 - 1)));
  }
  void MoveTo(int x, int y) override { position_ = QPoint(x, y); }
  void LineTo(int x, int y) override {
    painter_->setPen(Pen());
    painter_->drawLine(StrokePoint(position_.x(), position_.y()), StrokePoint(x, y));
    position_ = QPoint(x, y);
  }
  void TextOut(int x, int y, const std::string& text) override {
    PaintCanvasText(*painter_, font_, textColor_, x, y, text, brush_);
  }

 private:
  qreal Ratio() const { return image_.devicePixelRatio(); }
  // Pens are a whole number of device pixels wide: the pen's width at the ratio, rounded.
  int DeviceWidth() const { return qMax(1, qRound(qMax(1, penWidth_) * Ratio())); }
  // The centre line of a stroke through logical pixel p, moved by at most half a device pixel so
  // that the stroke begins and ends on whole device pixels.
  qreal StrokeCentre(int p) const {
    const qreal centre = (p + 0.5) * Ratio();
    const qreal snapped = DeviceWidth() % 2 == 0 ? std::round(centre) : std::floor(centre) + 0.5;
    return snapped / Ratio();
  }
  QPointF StrokePoint(int x, int y) const { return QPointF(StrokeCentre(x), StrokeCentre(y)); }
  QPen Pen() const {
    QPen pen(ToQColor(penColor_));
    pen.setWidthF(DeviceWidth() / Ratio());
    // Thick strokes get round ends and joins; a 1-pixel pen covers exactly the pixels it passes.
    pen.setCapStyle(penWidth_ > 1 ? Qt::RoundCap : Qt::SquareCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
  }

  QImage& image_;
  QFont font_;
  QColor textColor_;
  QPainter* painter_ = nullptr;
  int penWidth_ = 1;
  TColor penColor_ = clBlack;
  TColor brush_ = clWhite;
  QPoint position_{0, 0};
};
