// QtCanvas.cpp — whole-pixel lines and rectangles, opaque text.
#include "platform/QtCanvas.h"

#include <QFontMetrics>
#include <QPen>
#include <QScopeGuard>
#include <QString>

namespace {
// Strokes run through the middle of their pixels, so a one-pixel line at x covers exactly the
// logical pixel x at any device pixel ratio.
constexpr QPointF kPixelCentre(0.5, 0.5);
}  // namespace

QtCanvas::QtCanvas(QImage& image, const QFont& font, QColor textColor)
    : image_(image), font_(font), textColor_(textColor) {}

void QtCanvas::Draw(const std::function<void(TCanvas&)>& paint) {
  QPainter painter(&image_);
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setRenderHint(QPainter::TextAntialiasing, true);
  painter.setFont(font_);
  painter_ = &painter;
  const auto closed = qScopeGuard([this] { painter_ = nullptr; });
  paint(*this);
}

QPen QtCanvas::Pen() const {
  QPen pen(ToQColor(penColor_));
  pen.setWidth(penWidth_);
  // Thick strokes get round ends and joins; a 1-pixel pen covers exactly the pixels it passes.
  pen.setCapStyle(penWidth_ > 1 ? Qt::RoundCap : Qt::SquareCap);
  pen.setJoinStyle(Qt::RoundJoin);
  return pen;
}

void QtCanvas::SetPenWidth(int width) { penWidth_ = width; }
void QtCanvas::SetPenColor(TColor color) { penColor_ = color; }
void QtCanvas::SetBrushColor(TColor color) { brush_ = color; }

void QtCanvas::Rectangle(int x1, int y1, int x2, int y2) {
  Q_ASSERT(painter_);
  QPainter& p = *painter_;
  p.fillRect(QRect(x1, y1, x2 - x1, y2 - y1), ToQColor(brush_));
  p.setPen(Pen());
  p.setBrush(Qt::NoBrush);
  p.drawRect(QRectF(QPointF(x1, y1) + kPixelCentre, QSizeF(x2 - x1 - 1, y2 - y1 - 1)));
}

void QtCanvas::MoveTo(int x, int y) { position_ = QPoint(x, y); }

void QtCanvas::LineTo(int x, int y) {
  Q_ASSERT(painter_);
  QPainter& p = *painter_;
  p.setPen(Pen());
  p.drawLine(QPointF(position_) + kPixelCentre, QPointF(x, y) + kPixelCentre);
  position_ = QPoint(x, y);
}

void QtCanvas::TextOut(int x, int y, const std::string& text) {
  Q_ASSERT(painter_);
  QPainter& p = *painter_;
  const QString s = QString::fromStdString(text);
  const QFontMetrics metrics(font_);
  p.fillRect(QRect(x, y, metrics.horizontalAdvance(s), metrics.height()), ToQColor(brush_));
  p.setPen(textColor_);
  p.drawText(x, y + metrics.ascent(), s);
}
