// QtCanvas.cpp — whole-pixel lines and rectangles by PixelRaster, opaque text by QPainter, both
// into the raster's image.
#include "platform/QtCanvas.h"

#include <QFontMetrics>
#include <QString>
#include <cmath>

#include "platform/FormFonts.h"

QtCanvas::QtCanvas(const QFont& font, QColor textColor, std::shared_ptr<StrokeShapes> shapes)
    : font_(font),
      textColor_(textColor),
      raster_([this](PixelRaster& r, int x, int y, const std::string& text,
                     TColor brush) { SetText(r, x, y, text, brush); },
              PixelRaster::Packing::Xrgb,
              [this](const PixelRaster& r, int x, int y, const std::string& text) {
                return TextArea(r.ratio(), x, y, text);
              },
              std::move(shapes)) {}

void QtCanvas::Fit(qreal ratio, QColor fill) {
  raster_.Fit(ratio, ToTColor(fill));
  image_ = QImage(raster_.data(), raster_.width(), raster_.height(), raster_.bytesPerLine(),
                  QImage::Format_RGB32);
  image_.setDevicePixelRatio(ratio);
}

void QtCanvas::Clear(const std::vector<QRect>& areas, QColor fill) {
  std::vector<PixelRaster::Rect> logical;
  for (const QRect& r : areas)
    logical.push_back({r.x(), r.y(), r.x() + r.width(), r.y() + r.height()});
  raster_.Clear(logical, ToTColor(fill));
}

void QtCanvas::Draw(const std::function<void(TCanvas&)>& paint) { raster_.Draw(paint); }

// The device pixels a text may touch: its opaque box and its glyphs' bounds (a Japanese face's
// glyphs reach below the canvas font's line), with a device pixel to spare all round.
PixelRaster::Rect QtCanvas::TextArea(qreal ratio, int x, int y, const std::string& text) const {
  const QString s = QString::fromStdString(text);
  const QFontMetrics metrics(font_);
  const QFont face = IsJapaneseOnly(s) ? JapaneseFace(font_) : font_;
  const QFontMetrics faceMetrics(face);
  const QRect box(x, y, faceMetrics.horizontalAdvance(s), metrics.height());
  const QRectF area =
      QRectF(box).united(QRectF(faceMetrics.boundingRect(s)).translated(x, y + metrics.ascent()));
  return {static_cast<int>(std::floor(area.left() * ratio)) - 2,
          static_cast<int>(std::floor(area.top() * ratio)) - 2,
          static_cast<int>(std::ceil(area.right() * ratio)) + 2,
          static_cast<int>(std::ceil(area.bottom() * ratio)) + 2};
}

// The raster hands over its image, drawn up to the text.
void QtCanvas::SetText(PixelRaster& r, int x, int y, const std::string& text, TColor brush) {
  QImage target(r.data(), r.width(), r.height(), r.bytesPerLine(), QImage::Format_RGB32);
  target.setDevicePixelRatio(r.ratio());
  QPainter p(&target);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setRenderHint(QPainter::TextAntialiasing, true);
  PaintCanvasText(p, font_, textColor_, x, y, text, brush);
}

void PaintCanvasText(QPainter& p, const QFont& font, QColor textColor, int x, int y,
                     const std::string& text, TColor brush) {
  const QString s = QString::fromStdString(text);
  const QFontMetrics metrics(font);
  // A Japanese-only text ("基準線") is set in the Japanese face on the line of the canvas font.
  const QFont face = IsJapaneseOnly(s) ? JapaneseFace(font) : font;
  const int advance = QFontMetrics(face).horizontalAdvance(s);
  p.fillRect(QRect(x, y, advance, metrics.height()), ToQColor(brush));
  p.setPen(textColor);
  p.setFont(face);
  p.drawText(x, y + metrics.ascent(), s);
}
