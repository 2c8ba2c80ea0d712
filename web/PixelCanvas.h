// PixelCanvas.h — the board's canvas as an image of device pixels, drawn by this code alone: a
// browser's canvas cannot draw a path without antialiasing, so every line and rectangle is laid
// down here as whole device pixels, the way the desktop draws them, and the page only copies
// the finished image to the screen. Text is set by the page's fonts through TextSetter.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "draw/Canvas.h"

class PixelCanvas : public TCanvas {
 public:
  // Writes a text's box into the image: top-left corner (x, y) in logical pixels, on the brush
  // colour, at the canvas's ratio.
  using TextSetter =
      std::function<void(PixelCanvas&, int x, int y, const std::string& text, TColor brush)>;

  explicit PixelCanvas(TextSetter text = nullptr) : text_(std::move(text)) {}

  // A new image for this many device pixels per logical pixel, in the given colour; the pen,
  // brush and pen position carry over.
  void Fit(double ratio, TColor fill);
  double ratio() const { return ratio_; }
  int width() const { return width_; }    // device pixels
  int height() const { return height_; }  // device pixels
  // RGBA bytes, row by row.
  std::uint8_t* data() { return reinterpret_cast<std::uint8_t*>(pixels_.data()); }
  const std::vector<std::uint32_t>& pixels() const { return pixels_; }
  // Fills device pixels [x0, x1) x [y0, y1), clipped to the image.
  void FillDevice(int x0, int y0, int x1, int y1, TColor color);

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

  // The pen's width in device pixels: the logical width at the ratio, rounded, at least 1.
  int DeviceWidth() const;
  // Device coordinate of the centre line of a stroke through logical pixel p: the middle of the
  // pixel, moved by at most half a device pixel so that the stroke begins and ends on whole
  // device pixels.
  double StrokeCentre(int p) const;

 private:
  void Stroke(int x0, int y0, int x1, int y1);

  TextSetter text_;
  double ratio_ = 1;
  int width_ = 0, height_ = 0;
  std::vector<std::uint32_t> pixels_;
  int penWidth_ = 1;
  TColor penColor_ = clBlack;
  TColor brush_ = clWhite;
  int penX_ = 0, penY_ = 0;
};
