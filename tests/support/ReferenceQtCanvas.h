// ReferenceQtCanvas.h — the board's canvas without its shortcuts: every line and rectangle handed
// to QPainter one by one, with pens a whole number of device pixels wide and strokes on whole
// device pixels. Tests hold QtCanvas's drawing to this one, pixel for pixel.
#pragma once

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QtMath>
#include <cmath>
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
    painter_->drawRect(QRectF(Centre(x1, y1), Centre(x2 - 1, y2 - 1)));
  }

  void MoveTo(int x, int y) override { position_ = QPoint(x, y); }

  void LineTo(int x, int y) override {
    painter_->setPen(Pen());
    painter_->drawLine(Centre(position_.x(), position_.y()), Centre(x, y));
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
  qreal Ratio() const { return image_.devicePixelRatio(); }
  int DeviceWidth() const { return qMax(1, qRound(qMax(1, penWidth_) * Ratio())); }

  // The middle of logical pixel (x, y), moved by under a device pixel so that the pen's stroke
  // begins and ends on whole device pixels.
  QPointF Centre(int x, int y) const {
    auto snap = [this](int p) {
      const qreal centre = (p + 0.5) * Ratio();
      return (DeviceWidth() % 2 == 0 ? std::round(centre) : std::floor(centre) + 0.5) / Ratio();
    };
    return QPointF(snap(x), snap(y));
  }

  QPen Pen() const {
    QPen pen(ToQColor(penColor_));
    pen.setWidthF(DeviceWidth() / Ratio());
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
