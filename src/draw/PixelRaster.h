// PixelRaster.h — the board's canvas as whole device pixels in an image of its own, drawn by this
// code alone, the way the desktop's QPainter draws them without antialiasing: strokes as runs of
// pixels per device row (StrokeShapes), rectangle fills, and texts set by the front end's own
// fonts through TextSetter.
//
// The image is persistent and retained, and only this raster writes it. Each drawing (Draw) is
// recorded in device space (runs per row, fills, text boxes) and compared with the previous one;
// only the device pixels that can differ are written, and the pixels are always exactly those a
// fresh rasterization of the drawing would give. TakeDamage() says which device pixels changed
// since the front end last asked.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "draw/Canvas.h"
#include "draw/DeviceRegion.h"
#include "draw/StrokeShapes.h"

class PixelRaster : public TCanvas {
 public:
  // How a pixel is stored: RGBA bytes in memory (R, G, B, A), or a uint32 0xffRRGGBB.
  enum class Packing { Rgba, Xrgb };

  using Rect = DeviceRect;

  // Writes a text's opaque box and its glyphs into the image: top-left corner (x, y) in logical
  // pixels, on the brush colour, at the raster's ratio, into data() (width() × height() pixels,
  // bytesPerLine() bytes a row), over what was drawn before it, within the text's area.
  using TextSetter =
      std::function<void(PixelRaster&, int x, int y, const std::string& text, TColor brush)>;

  // The device pixels a TextSetter may write for a text: its box and whatever its glyphs reach.
  using TextArea = std::function<Rect(const PixelRaster&, int x, int y, const std::string& text)>;

  // Rasters that share their shapes (a scratch raster beside the player's) pass the same cache.
  // Without a TextArea no text is set.
  PixelRaster(TextSetter text, Packing packing, TextArea area,
              std::shared_ptr<StrokeShapes> shapes = nullptr);
  ~PixelRaster() override;
  PixelRaster(const PixelRaster&) = delete;
  PixelRaster& operator=(const PixelRaster&) = delete;

  // An image of its own for this many device pixels per logical pixel (the board's logical area,
  // rounded up), in the given colour; the next drawing writes every pixel.
  void Fit(double ratio, TColor fill);
  // The window system lost what these areas showed (logical pixels, x1 and y1 exclusive): they
  // are filled with the colour now, as a fill covers them, and the next drawing writes them again.
  void Clear(const std::vector<Rect>& areas, TColor fill);

  // One drawing, the only time the canvas may be drawn on: the calls paint makes, written when
  // it returns. A drawing paints the whole image (its first call fills it), as the board does.
  void Draw(const std::function<void(TCanvas&)>& paint);

  double ratio() const { return ratio_; }
  int width() const { return width_; }    // device pixels
  int height() const { return height_; }  // device pixels
  std::ptrdiff_t bytesPerLine() const { return stride_; }
  Packing packing() const { return packing_; }
  // The pixels, row by row.
  std::uint8_t* data() { return bits_; }
  const std::uint8_t* data() const { return bits_; }
  // The device pixels changed since the last call (at most a few rectangles), and forgets them.
  std::vector<Rect> TakeDamage();

  void SetPenWidth(int width) override { penWidth_ = width; }
  void SetPenColor(TColor color) override { penColor_ = color; }
  void SetBrushColor(TColor color) override { brush_ = color; }
  void Rectangle(int x1, int y1, int x2, int y2) override;
  void MoveTo(int x, int y) override {
    penX_ = x;
    penY_ = y;
  }
  void LineTo(int x, int y) override;
  void TextOut(int x, int y, const std::string& text) override;

 private:
  // The pen's width in device pixels: the logical width at the ratio, rounded, at least 1.
  int DeviceWidth() const;
  struct Op;        // one recorded operation in device space
  struct TextItem;  // a text, its place and its box

  void Stroke(int x0, int y0, int x1, int y1);
  void Record(const Op& op);
  void Flush();
  void WriteAll();
  void WriteChanges();
  void WriteOp(const Op& op, const DeviceRegion* clip);
  void FillRow(int y, int x0, int x1, std::uint32_t value);
  bool PaintsWholeImage() const;
  std::uint32_t Pack(TColor c) const;
  std::uint32_t* Row(int y) { return reinterpret_cast<std::uint32_t*>(bits_ + y * stride_); }

  TextSetter text_;
  Packing packing_;
  TextArea area_;
  double ratio_ = 1;
  int width_ = 0, height_ = 0;
  std::ptrdiff_t stride_ = 0;
  std::uint8_t* bits_ = nullptr;
  std::vector<std::uint32_t> owned_;

  int penWidth_ = 1;
  TColor penColor_ = clBlack;
  TColor brush_ = clWhite;
  int penX_ = 0, penY_ = 0;

  // The drawing being recorded, the last one written, and whether that one is on the image.
  std::vector<Op> ops_, previous_;
  std::vector<TextItem> texts_, previousTexts_;
  bool recording_ = false;
  bool previousValid_ = false;
  std::vector<Rect> lost_;  // cleared since the last drawing: written again by the next
  std::shared_ptr<StrokeShapes> shapes_;
  std::uint64_t previousShapes_ = 0;  // the cache's generation of the last drawing's strokes
  DeviceRegion region_;
  std::vector<char> matchedNew_, matchedOld_;
  std::vector<Rect> damage_;
};
