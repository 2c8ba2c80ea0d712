// QtCanvas.cpp — whole-pixel lines and rectangles by PixelRaster (or QPainter), opaque text by
// QPainter.
#include "platform/QtCanvas.h"

#include <QFontMetrics>
#include <QPen>
#include <QScopeGuard>
#include <QString>
#include <QtMath>
#include <cmath>

#include "platform/FormFonts.h"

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

QtCanvas::QtCanvas(QImage& image, const QFont& font, QColor textColor, Shapes shapes)
    : image_(image),
      font_(font),
      textColor_(textColor),
      shapes_(shapes),
      raster_(
          [this](PixelRaster& r, int x, int y, const std::string& text, TColor brush) {
            SetText(r, x, y, text, brush);
          },
          PixelRaster::Packing::Xrgb,
          [this](int x, int y, const std::string& text) { return TextArea(x, y, text); }) {}

QtCanvas::~QtCanvas() = default;

void QtCanvas::Draw(const std::function<void(TCanvas&)>& paint) {
  const QImage::Format format = image_.format();
  if (shapes_ == Shapes::Rastered && !image_.isNull() &&
      (format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 ||
       format == QImage::Format_ARGB32_Premultiplied)) {
    // Anyone else's painting since the raster's last drawing changed the image's cache key: the
    // raster then writes every pixel again.
    if (image_.cacheKey() != drawnKey_) raster_.Invalidate();
    uchar* bits = image_.bits();
    raster_.Attach(bits, image_.width(), image_.height(), image_.bytesPerLine(),
                   image_.devicePixelRatio());
    raster_.SetPenWidth(penWidth_);
    raster_.SetPenColor(penColor_);
    raster_.SetBrushColor(brush_);
    raster_.MoveTo(position_.x(), position_.y());
    rastering_ = true;
    const auto done = qScopeGuard([this] {
      rastering_ = false;
      drawnKey_ = image_.cacheKey();
      if (switched_) {
        // QPainter finished this drawing: the raster no longer knows the image.
        painter_ = nullptr;
        switched_.reset();
        raster_.Invalidate();
      }
    });
    raster_.Draw([&](TCanvas&) { paint(*this); });
    return;
  }
  QPainter painter(&image_);
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setRenderHint(QPainter::TextAntialiasing, true);
  painter.setFont(font_);
  painter_ = &painter;
  paintedSince_ = true;
  const auto closed = qScopeGuard([this] { painter_ = nullptr; });
  paint(*this);
}

std::vector<PixelRaster::Rect> QtCanvas::TakeDamage() {
  std::vector<PixelRaster::Rect> damage = raster_.TakeDamage();
  if (paintedSince_) damage = {{0, 0, image_.width(), image_.height()}};
  paintedSince_ = false;
  return damage;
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

void QtCanvas::SetPenWidth(int width) {
  penWidth_ = width;
  if (rastering_) raster_.SetPenWidth(width);
}
void QtCanvas::SetPenColor(TColor color) {
  penColor_ = color;
  if (rastering_) raster_.SetPenColor(color);
}
void QtCanvas::SetBrushColor(TColor color) {
  brush_ = color;
  if (rastering_) raster_.SetBrushColor(color);
}

void QtCanvas::Rectangle(int x1, int y1, int x2, int y2) {
  if (rastering_) return raster_.Rectangle(x1, y1, x2, y2);
  Q_ASSERT(painter_);
  QPainter& p = *painter_;
  p.fillRect(QRect(x1, y1, x2 - x1, y2 - y1), ToQColor(brush_));
  p.setPen(Pen());
  p.setBrush(Qt::NoBrush);
  p.drawRect(QRectF(StrokePoint(x1, y1), StrokePoint(x2 - 1, y2 - 1)));
}

void QtCanvas::MoveTo(int x, int y) {
  position_ = QPoint(x, y);
  if (rastering_) raster_.MoveTo(x, y);
}

// The raster's one-pixel lines are QPainter's when level or upright (the board draws no other):
// for one at a slant or of no length QPainter draws the rest of the drawing, after what the
// raster has written so far.
void QtCanvas::SwitchToPainter() {
  raster_.data();  // written up to here
  rastering_ = false;
  switched_ = std::make_unique<QPainter>(&image_);
  switched_->setRenderHint(QPainter::Antialiasing, false);
  switched_->setRenderHint(QPainter::TextAntialiasing, true);
  switched_->setFont(font_);
  painter_ = switched_.get();
  paintedSince_ = true;
}

void QtCanvas::LineTo(int x, int y) {
  if (rastering_ && penWidth_ <= 1 && (x != position_.x()) == (y != position_.y()))
    SwitchToPainter();
  if (rastering_) {
    raster_.LineTo(x, y);
  } else {
    Q_ASSERT(painter_);
    QPainter& p = *painter_;
    p.setPen(Pen());
    p.drawLine(StrokePoint(position_.x(), position_.y()), StrokePoint(x, y));
  }
  position_ = QPoint(x, y);
}

void QtCanvas::TextOut(int x, int y, const std::string& text) {
  if (rastering_) return raster_.TextOut(x, y, text);
  Q_ASSERT(painter_);
  PaintText(*painter_, x, y, text, brush_);
}

// The device pixels a text may touch: its opaque box and its glyphs' bounds (a Japanese face's
// glyphs reach below the canvas font's line), with a device pixel to spare all round.
PixelRaster::Rect QtCanvas::TextArea(int x, int y, const std::string& text) const {
  const QString s = QString::fromStdString(text);
  const QFontMetrics metrics(font_);
  const QFont face = IsJapaneseOnly(s) ? JapaneseFace(font_) : font_;
  const QFontMetrics faceMetrics(face);
  const QRect box(x, y, faceMetrics.horizontalAdvance(s), metrics.height());
  const QRectF area =
      QRectF(box).united(QRectF(faceMetrics.boundingRect(s)).translated(x, y + metrics.ascent()));
  const qreal ratio = Ratio();
  return {static_cast<int>(std::floor(area.left() * ratio)) - 2,
          static_cast<int>(std::floor(area.top() * ratio)) - 2,
          static_cast<int>(std::ceil(area.right() * ratio)) + 2,
          static_cast<int>(std::ceil(area.bottom() * ratio)) + 2};
}

// The raster hands over the image the text goes on, drawn up to the text.
void QtCanvas::SetText(PixelRaster& r, int x, int y, const std::string& text, TColor brush) {
  QImage target(r.data(), r.width(), r.height(), r.bytesPerLine(), image_.format());
  target.setDevicePixelRatio(r.ratio());
  QPainter p(&target);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setRenderHint(QPainter::TextAntialiasing, true);
  p.setFont(font_);
  PaintText(p, x, y, text, brush);
}

void QtCanvas::PaintText(QPainter& p, int x, int y, const std::string& text, TColor brush) const {
  const QString s = QString::fromStdString(text);
  const QFontMetrics metrics(font_);
  // A Japanese-only text ("基準線") is set in the Japanese face on the line of the canvas font.
  const bool japanese = IsJapaneseOnly(s);
  const QFont face = japanese ? JapaneseFace(font_) : font_;
  const int advance = QFontMetrics(face).horizontalAdvance(s);
  const QRect box(x, y, advance, metrics.height());
  p.fillRect(box, ToQColor(brush));
  p.setPen(textColor_);
  if (japanese) p.setFont(face);
  p.drawText(x, y + metrics.ascent(), s);
  if (japanese) p.setFont(font_);
}
