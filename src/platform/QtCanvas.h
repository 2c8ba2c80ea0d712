// QtCanvas.h — the board's canvas painted with QPainter into an image, without antialiasing.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPoint>
#include <functional>
#include <memory>

#include <vector>

#include "draw/Canvas.h"
#include "draw/PixelRaster.h"

inline QColor ToQColor(TColor c) { return QColor(c.r, c.g, c.b); }

// Paints on a persistent image, one whole drawing at a time: Draw() opens a painter on the image
// for exactly one call, so a board costs one painter and the image is complete when Draw returns.
// The pen, brush and pen position carry over from one drawing to the next.
class QtCanvas : public TCanvas {
 public:
  // How lines and rectangles reach the image: written by PixelRaster straight into its pixels
  // (where the image is 32-bit RGB), or drawn by QPainter. Both give the same pixels; the texts
  // are QPainter's either way.
  enum class Shapes { Rastered, Painted };

  QtCanvas(QImage& image, const QFont& font, QColor textColor,
           Shapes shapes = Shapes::Rastered);
  ~QtCanvas() override;

  void Draw(const std::function<void(TCanvas&)>& paint);

  // The device pixels the drawings have changed since the last call, and forgets them (the whole
  // image where the raster is not used).
  std::vector<PixelRaster::Rect> TakeDamage();

  void SetPenWidth(int width) override;
  void SetPenColor(TColor color) override;
  void SetBrushColor(TColor color) override;
  void Rectangle(int x1, int y1, int x2, int y2) override;
  void MoveTo(int x, int y) override;
  void LineTo(int x, int y) override;
  void TextOut(int x, int y, const std::string& text) override;

 private:
  qreal Ratio() const;
  // Where a stroke of the current pen through the logical pixel (x, y) is centred.
  QPointF StrokePoint(int x, int y) const;
  QPen Pen() const;
  // The raster's text: the opaque box and the glyphs, by QPainter on the image the raster gives.
  void SetText(PixelRaster& raster, int x, int y, const std::string& text, TColor brush);
  void PaintText(QPainter& p, int x, int y, const std::string& text, TColor brush) const;
  PixelRaster::Rect TextArea(int x, int y, const std::string& text) const;
  void SwitchToPainter();

  QImage& image_;
  QFont font_;
  QColor textColor_;
  QPainter* painter_ = nullptr;  // open only during Draw()
  int penWidth_ = 1;
  TColor penColor_ = clBlack;
  TColor brush_ = clWhite;
  QPoint position_{0, 0};
  Shapes shapes_;
  PixelRaster raster_;
  bool rastering_ = false;        // during a drawing that goes through the raster
  qint64 drawnKey_ = 0;           // the image's cache key when the raster last wrote it
  bool paintedSince_ = true;      // whether QPainter drew since (the whole image is damaged)
  std::unique_ptr<QPainter> switched_;  // QPainter taking over a rastered drawing
};
