// ReferenceQtCanvas.h — the board's canvas as it first was: every line and rectangle handed to
// QPainter one by one. Tests hold QtCanvas's drawing to this one, pixel for pixel.
#pragma once

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <functional>

#include "platform/QtCanvas.h"

class ReferenceQtCanvas : public TCanvas {
 public:
  ReferenceQtCanvas(QImage& image, const QFont& font, QColor textColor)
      : image_(image), font_(font), textColor_(textColor) {}

  void Draw(const std::function<void(TCanvas&)>& paint) {
    QPainter painter(&image_);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setFont(font_);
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
    painter_->drawRect(QRectF(QPointF(x1, y1) + kCentre, QSizeF(x2 - x1 - 1, y2 - y1 - 1)));
  }

  void MoveTo(int x, int y) override { position_ = QPoint(x, y); }

  void LineTo(int x, int y) override {
    painter_->setPen(Pen());
    painter_->drawLine(QPointF(position_) + kCentre, QPointF(x, y) + kCentre);
    position_ = QPoint(x, y);
  }

  void TextOut(int x, int y, const std::string& text) override {
    const QString s = QString::fromStdString(text);
    const QFontMetrics metrics(font_);
    painter_->fillRect(QRect(x, y, metrics.horizontalAdvance(s), metrics.height()),
                       ToQColor(brush_));
    painter_->setPen(textColor_);
    painter_->drawText(x, y + metrics.ascent(), s);
  }

 private:
  static constexpr QPointF kCentre{0.5, 0.5};

  QPen Pen() const {
    QPen pen(ToQColor(penColor_));
    pen.setWidth(penWidth_);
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
