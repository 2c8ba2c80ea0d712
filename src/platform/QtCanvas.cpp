// QtCanvas.cpp — whole-pixel lines and rectangles, opaque text.
#include "platform/QtCanvas.h"

#include <QFontMetrics>
#include <QPen>
#include <QScopeGuard>
#include <QString>
#include <QTransform>
#include <QtMath>
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/SystemLook.h"

namespace {

// Pens are a whole number of device pixels wide, the pen's width at the device pixel ratio
// rounded (at 1.5 a one-pixel line is two device pixels wide, at 1.25 one), so a line has the
// same width wherever it lies.
int DeviceWidth(int penWidth, qreal ratio) { return qMax(1, qRound(qMax(1, penWidth) * ratio)); }

// The logical coordinate of the centre line of a stroke through logical pixel p, moved by at most
// half a device pixel so that a stroke `deviceWidth` device pixels wide begins and ends on whole
// device pixels. At a whole ratio this is the middle of the logical pixel, as it always was.
qreal StrokeCentre(int p, qreal ratio, int deviceWidth) {
  const qreal centre = (p + 0.5) * ratio;
  const qreal snapped = deviceWidth % 2 == 0 ? std::round(centre) : std::floor(centre) + 0.5;
  return snapped / ratio;
}

// The middle of a logical pixel: where a stroke through that pixel runs at a whole ratio.
constexpr QPointF kPixelCentre(0.5, 0.5);

}  // namespace

// Short lines drawn once by QPainter on a scratch image and kept as the device pixels they
// cover. Without antialiasing a line covers its pixels wholly or not at all, and moving it by
// whole device pixels moves those pixels with it, so writing them in the pen's colour at another
// place gives exactly what QPainter draws there. The board's crosses (693 on a fully cut board,
// two 5-pixel round-capped strokes each) and tick marks are a handful of shapes.
class QtCanvas::StrokeCache {
 public:
  // A run of covered device pixels in one row, relative to the device pixel of the line's start.
  struct Run {
    int dy, x0, x1;  // x1 exclusive
  };
  struct Stroke {
    int dx, dy, width, ratio;
    bool usable;  // false when the scratch drawing was not whole pixels inside its margin
    std::vector<Run> runs;
  };

  // The line from the origin to (dx, dy) with a pen of this width (its colour does not matter).
  const Stroke& Get(int dx, int dy, int width, const std::function<QPen()>& pen, int ratio) {
    for (const Stroke& s : strokes_)
      if (s.dx == dx && s.dy == dy && s.width == width && s.ratio == ratio) return s;
    if (strokes_.size() >= kMaxStrokes) strokes_.clear();
    strokes_.push_back(Make(dx, dy, width, pen(), ratio));
    return strokes_.back();
  }

 private:
  static constexpr std::size_t kMaxStrokes = 16;

  static Stroke Make(int dx, int dy, int width, const QPen& pen, int ratio) {
    Stroke stroke{dx, dy, width, ratio, true, {}};
    const int margin = width + 2;  // logical pixels around the line on every side
    const QPoint start(margin + std::max(0, -dx), margin + std::max(0, -dy));
    QImage scratch((std::abs(dx) + 2 * margin) * ratio, (std::abs(dy) + 2 * margin) * ratio,
                   QImage::Format_ARGB32_Premultiplied);
    scratch.setDevicePixelRatio(ratio);
    scratch.fill(Qt::transparent);
    {
      QPainter p(&scratch);
      p.setRenderHint(QPainter::Antialiasing, false);
      QPen black(pen);
      black.setColor(Qt::black);
      p.setPen(black);
      p.drawLine(QPointF(start) + kPixelCentre, QPointF(start + QPoint(dx, dy)) + kPixelCentre);
    }
    const int originX = start.x() * ratio, originY = start.y() * ratio;
    for (int y = 0; y < scratch.height(); ++y) {
      const auto* row = reinterpret_cast<const QRgb*>(scratch.constScanLine(y));
      for (int x = 0; x < scratch.width();) {
        if (qAlpha(row[x]) == 0) {
          ++x;
          continue;
        }
        const int x0 = x;
        for (; x < scratch.width() && qAlpha(row[x]) != 0; ++x)
          if (qAlpha(row[x]) != 255) stroke.usable = false;
        if (y == 0 || y == scratch.height() - 1 || x0 == 0 || x == scratch.width())
          stroke.usable = false;
        stroke.runs.push_back({y - originY, x0 - originX, x - originX});
      }
    }
    return stroke;
  }

  std::vector<Stroke> strokes_;
};

QtCanvas::QtCanvas(QImage& image, const QFont& font, QColor textColor)
    : image_(image),
      font_(font),
      textColor_(textColor),
      strokes_(std::make_unique<StrokeCache>()) {}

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
  if (!StampLine(QPoint(x, y))) {
    QPainter& p = *painter_;
    p.setPen(Pen());
    p.drawLine(StrokePoint(position_.x(), position_.y()), StrokePoint(x, y));
  }
  position_ = QPoint(x, y);
}

// A short line from the pen position, written straight into the image from the cache when the
// painter would draw it at whole device pixels in plain opaque colour; false leaves it to QPainter.
bool QtCanvas::StampLine(QPoint to) {
  constexpr int kShort = 64;  // logical pixels each way
  const int dx = to.x() - position_.x(), dy = to.y() - position_.y();
  if (std::abs(dx) > kShort || std::abs(dy) > kShort) return false;
  const QImage::Format format = image_.format();
  if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32 &&
      format != QImage::Format_ARGB32_Premultiplied)
    return false;
  const QPainter& p = *painter_;
  const QTransform device = p.deviceTransform();
  const qreal scale = device.m11();
  const int ratio = static_cast<int>(scale);
  if (ratio < 1 || ratio != scale || device.type() > QTransform::TxScale || device.m22() != scale ||
      p.hasClipping() || p.opacity() != 1 ||
      p.compositionMode() != QPainter::CompositionMode_SourceOver)
    return false;

  const StrokeCache::Stroke& stroke = strokes_->Get(
      dx, dy, penWidth_, [this] { return Pen(); }, ratio);
  if (!stroke.usable) return false;
  const QRgb colour = qRgb(penColor_.r, penColor_.g, penColor_.b);
  const int originX = position_.x() * ratio, originY = position_.y() * ratio;
  const int width = image_.width(), height = image_.height();
  uchar* bits = image_.bits();
  const qsizetype stride = image_.bytesPerLine();
  for (const StrokeCache::Run& run : stroke.runs) {
    const int y = originY + run.dy;
    if (y < 0 || y >= height) continue;
    const int x0 = std::max(0, originX + run.x0), x1 = std::min(width, originX + run.x1);
    if (x0 < x1) std::fill_n(reinterpret_cast<QRgb*>(bits + y * stride) + x0, x1 - x0, colour);
  }
  return true;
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
