// QtCanvas.h — the desktop's board image: PixelRaster's own pixels, with the texts set by
// QPainter in the form's fonts, and a QImage over the raster's memory for the window to show.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <functional>
#include <memory>
#include <vector>

#include "draw/Canvas.h"
#include "draw/PixelRaster.h"

inline QColor ToQColor(TColor c) { return QColor(c.r, c.g, c.b); }
inline TColor ToTColor(QColor c) {
  return {static_cast<std::uint8_t>(c.red()), static_cast<std::uint8_t>(c.green()),
          static_cast<std::uint8_t>(c.blue())};
}

class QtCanvas {
 public:
  QtCanvas(const QFont& font, QColor textColor, std::shared_ptr<StrokeShapes> shapes = nullptr);

  // The image made anew for this many device pixels per logical pixel, in the given colour.
  void Fit(qreal ratio, QColor fill);
  // The window system lost what these logical areas showed: they show the colour, and the next
  // drawing writes them again.
  void Clear(const std::vector<QRect>& areas, QColor fill);
  // One whole drawing, through the raster.
  void Draw(const std::function<void(TCanvas&)>& paint);

  // The raster's pixels as the window shows them (null until the first Fit): read only, and
  // valid until the next Fit.
  const QImage& Image() const { return image_; }
  // The device pixels changed since the last call, and forgets them.
  std::vector<PixelRaster::Rect> TakeDamage() { return raster_.TakeDamage(); }

 private:
  // The raster's text: the opaque box and the glyphs, by QPainter on the raster's image.
  void SetText(PixelRaster& raster, int x, int y, const std::string& text, TColor brush);
  PixelRaster::Rect TextArea(qreal ratio, int x, int y, const std::string& text) const;

  QFont font_;
  QColor textColor_;
  PixelRaster raster_;
  QImage image_;
};

// A text as the canvas sets it, by a painter in the canvas font: its opaque box on the brush and
// its glyphs, a Japanese-only text in the Japanese face on the line of the canvas font.
void PaintCanvasText(QPainter& p, const QFont& font, QColor textColor, int x, int y,
                     const std::string& text, TColor brush);
