// QtCanvas.cpp — whole-pixel lines and rectangles, opaque text.
#include "platform/QtCanvas.h"

#include <QFontMetrics>
#include <QPen>
#include <QScopeGuard>
#include <QString>
#include <QtMath>
#include <cmath>

#include "platform/FormFonts.h"
#include "platform/LineStamps.h"

namespace {

// Pens are a whole number of device pixels wide, the pen's width at the device pixel ratio
// rounded (at 1.5 a one-pixel line is two device pixels wide, at 1.25 one), so a line has the
// same width wherever it lies.
int DeviceWidth(int penWidth, qreal ratio) { return qMax(1, qRound(qMax(1, penWidth) * ratio)); }

// The logical coordinate of the centre line of a stroke through logical pixel p, moved by at most
// half a device pixel so that a stroke `deviceWidth` device pixels wide begins and ends on whole
// device pixels. At a whole ratio this is the middle of the logical pixel.
qreal StrokeCentre(int p, qreal ratio, int deviceWidth) {
  const qreal centre = (p + 0.5) * ratio;
  const qreal snapped = deviceWidth % 2 == 0 ? std::round(centre) : std::floor(centre) + 0.5;
  return snapped / ratio;
}

}  // namespace

QtCanvas::QtCanvas(QImage& image, const QFont& font, QColor textColor, ShortLines shortLines)
    : image_(image),
      font_(font),
      textColor_(textColor),
      stamps_(shortLines == ShortLines::Stamped ? std::make_unique<LineStamps>() : nullptr) {}

QtCanvas::~QtCanvas() = default;

void QtCanvas::Draw(const std::function<void(TCanvas&)>& paint) {
  QPainter painter(&image_);
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setRenderHint(QPainter::TextAntialiasing, true);
  painter.setFont(font_);
  painter_ = &painter;
  const auto closed = qScopeGuard([this] { painter_ = nullptr; });
  paint(*this);
}

qreal QtCanvas::Ratio() const { return image_.devicePixelRatio(); }

QPointF QtCanvas::StrokePoint(int x, int y) const {
  const int device = DeviceWidth(penWidth_, Ratio());
  return QPointF(StrokeCentre(x, Ratio(), device), StrokeCentre(y, Ratio(), device));
}

QPen QtCanvas::Pen() const {
  QPen pen(ToQColor(penColor_));
  pen.setWidthF(DeviceWidth(penWidth_, Ratio()) / Ratio());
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
  p.drawRect(QRectF(StrokePoint(x1, y1), StrokePoint(x2 - 1, y2 - 1)));
}

void QtCanvas::MoveTo(int x, int y) { position_ = QPoint(x, y); }

void QtCanvas::LineTo(int x, int y) {
  Q_ASSERT(painter_);
  const QPoint to(x, y);
  if (!stamps_ || !stamps_->Stamp(*painter_, image_, position_, to, penWidth_, penColor_,
                                  [this] { return Pen(); })) {
    QPainter& p = *painter_;
    p.setPen(Pen());
    p.drawLine(StrokePoint(position_.x(), position_.y()), StrokePoint(x, y));
  }
  position_ = to;
}

void QtCanvas::TextOut(int x, int y, const std::string& text) {
  Q_ASSERT(painter_);
  QPainter& p = *painter_;
  const QString s = QString::fromStdString(text);
  const QFontMetrics metrics(font_);
  // A Japanese-only text ("基準線") is set in the Japanese face on the line of the canvas font.
  const bool japanese = IsJapaneseOnly(s);
  const QFont face = japanese ? JapaneseFace(font_) : font_;
  const int advance = QFontMetrics(face).horizontalAdvance(s);
  p.fillRect(QRect(x, y, advance, metrics.height()), ToQColor(brush_));
  p.setPen(textColor_);
  if (japanese) p.setFont(face);
  p.drawText(x, y + metrics.ascent(), s);
  if (japanese) p.setFont(font_);
}
