// LineStamps.cpp — the runs of device pixels of short lines, made once and written many times.
#include "platform/LineStamps.h"

#include <QTransform>
#include <algorithm>
#include <cstdlib>

namespace {

constexpr std::size_t kMaxStrokes = 16;
constexpr int kShort = 64;  // the longest line stamped, in logical pixels each way

// The middle of a logical pixel: where a stroke through that pixel runs at a whole ratio.
constexpr QPointF kPixelCentre(0.5, 0.5);

}  // namespace

// Searches by offset, width and ratio, and calls pen() only on a miss. Nothing else of the pen is
// in the key, so its caps must follow from those values. The reference holds only until the next
// call, which may clear or grow the vector.
const LineStamps::Stroke& LineStamps::Get(int dx, int dy, int width,
                                          const std::function<QPen()>& pen, int ratio) {
  for (const Stroke& s : strokes_)
    if (s.dx == dx && s.dy == dy && s.width == width && s.ratio == ratio) return s;
  if (strokes_.size() >= kMaxStrokes) strokes_.clear();
  strokes_.push_back(Make(dx, dy, width, pen(), ratio));
  return strokes_.back();
}

LineStamps::Stroke LineStamps::Make(int dx, int dy, int width, const QPen& pen, int ratio) {
  // Unusable strokes are cached too, so a shape that fails is refused again without a new drawing.
  Stroke stroke{dx, dy, width, ratio, true, {}};
  const int margin = width + 2;  // logical pixels around the line on every side
  // A negative offset shifts the start so that the end keeps its margin: with dx = -5 and width 1
  // the margin is 3, the start lies at x = 8, the end at 3, and the scratch is 11 wide.
  const QPoint start(margin + std::max(0, -dx), margin + std::max(0, -dy));
  QImage scratch((std::abs(dx) + 2 * margin) * ratio, (std::abs(dy) + 2 * margin) * ratio,
                 QImage::Format_ARGB32_Premultiplied);
  scratch.setDevicePixelRatio(ratio);
  scratch.fill(Qt::transparent);
  {
    QPainter p(&scratch);
    p.setRenderHint(QPainter::Antialiasing, false);
    QPen black(pen);
    // Opaque black on transparent lets alpha alone tell coverage: 255 is covered, 0 is not, and a
    // value between rules the stroke out.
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
      // A run at the edge may have been cut off by the scratch image.
      if (y == 0 || y == scratch.height() - 1 || x0 == 0 || x == scratch.width())
        stroke.usable = false;
      stroke.runs.push_back({y - originY, x0 - originX, x - originX});
    }
  }
  return stroke;
}

bool LineStamps::Stamp(const QPainter& painter, QImage& image, QPoint from, QPoint to, int penWidth,
                       TColor colour, const std::function<QPen()>& pen) {
  const int dx = to.x() - from.x(), dy = to.y() - from.y();
  if (std::abs(dx) > kShort || std::abs(dy) > kShort) return false;
  const QImage::Format format = image.format();
  if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32 &&
      format != QImage::Format_ARGB32_Premultiplied)
    return false;
  const QTransform device = painter.deviceTransform();
  const qreal scale = device.m11();
  const int ratio = static_cast<int>(scale);
  // The cast truncates, so a scale of 1.5 gives 1 and the comparison refuses it.
  if (ratio < 1 || ratio != scale || device.type() > QTransform::TxScale || device.m22() != scale ||
      painter.hasClipping() || painter.opacity() != 1 ||
      painter.compositionMode() != QPainter::CompositionMode_SourceOver)
    return false;

  const Stroke& stroke = Get(dx, dy, penWidth, pen, ratio);
  if (!stroke.usable) return false;
  // qRgb sets alpha to 255, for which the three accepted formats store the same value.
  const QRgb rgb = qRgb(colour.r, colour.g, colour.b);
  const int originX = from.x() * ratio, originY = from.y() * ratio;
  const int width = image.width(), height = image.height();
  uchar* bits = image.bits();
  const qsizetype stride = image.bytesPerLine();
  for (const Run& run : stroke.runs) {
    const int y = originY + run.dy;
    if (y < 0 || y >= height) continue;
    // Clips to the image: at width 100, origin 98 and a run from -1 to 4, pixels 97 to 99 are
    // filled. A run wholly outside ends with x0 >= x1.
    const int x0 = std::max(0, originX + run.x0), x1 = std::min(width, originX + run.x1);
    if (x0 < x1) std::fill_n(reinterpret_cast<QRgb*>(bits + y * stride) + x0, x1 - x0, rgb);
  }
  return true;
}
