// PixelRaster.h — the board's canvas as whole device pixels, drawn by this code alone, the way the
// desktop's QPainter draws them without antialiasing: strokes as runs of pixels per device row,
// rectangle fills, and texts set by the front end's own fonts through TextSetter.
//
// The surface is persistent and retained. A drawing that begins with a rectangle over the whole
// image is recorded (in device space: runs per row, fills, text boxes) and compared with the
// previous drawing; only the device pixels that can differ are written, and the pixels are always
// exactly those a fresh rasterization of the drawing would give. TakeDamage() says which device
// pixels changed since the front end last asked. Anything else is drawn at once, with the whole
// image damaged.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "draw/Canvas.h"

class PixelRaster : public TCanvas {
 public:
  // How a pixel is stored: RGBA bytes in memory (R, G, B, A), or a uint32 0xffRRGGBB.
  enum class Packing { Rgba, Xrgb };

  // A rectangle of device pixels, right and bottom exclusive.
  struct Rect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool Empty() const { return x1 <= x0 || y1 <= y0; }
    friend bool operator==(const Rect&, const Rect&) = default;
  };

  // Writes a text's opaque box into the image: top-left corner (x, y) in logical pixels, on the
  // brush colour, at the raster's ratio, into data() (width() × height() pixels, bytesPerLine()
  // bytes a row). Without a TextArea it must write one solid box and nothing outside it.
  using TextSetter =
      std::function<void(PixelRaster&, int x, int y, const std::string& text, TColor brush)>;

  // The device pixels a TextSetter may write for a text, where the front end can tell: its texts
  // are then set straight into the image, over what was drawn before them, and may reach past
  // their boxes. Without it, each text is set on an empty image and its box found there.
  using TextArea = std::function<Rect(int x, int y, const std::string& text)>;

  explicit PixelRaster(TextSetter text = nullptr, Packing packing = Packing::Rgba,
                       TextArea area = nullptr);
  ~PixelRaster() override;
  PixelRaster(const PixelRaster&) = delete;
  PixelRaster& operator=(const PixelRaster&) = delete;

  // An image of its own for this many device pixels per logical pixel (the board's logical area,
  // rounded up), in the given colour; the pen, brush and pen position carry over.
  void Fit(double ratio, TColor fill);
  // Draws into memory it does not own from now on. Memory, size or ratio other than the last
  // ones, or Invalidate(), make the next drawing write every pixel.
  void Attach(void* bits, int width, int height, std::ptrdiff_t bytesPerLine, double ratio);
  // The image was changed by someone else: the next drawing writes every pixel.
  void Invalidate();

  // One drawing: the calls paint makes, written when it returns. A front end may also call the
  // canvas directly: a drawing is then written when its pixels are next read (data(), Pixel(),
  // TakeDamage()) or the next one begins.
  void Draw(const std::function<void(TCanvas&)>& paint);

  double ratio() const { return ratio_; }
  int width() const { return width_; }    // device pixels
  int height() const { return height_; }  // device pixels
  std::ptrdiff_t bytesPerLine() const { return stride_; }
  Packing packing() const { return packing_; }
  // The pixels, row by row, every pending drawing written.
  std::uint8_t* data();
  // One device pixel's colour.
  TColor Pixel(int x, int y);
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

  // The pen's width in device pixels: the logical width at the ratio, rounded, at least 1.
  int DeviceWidth() const;

 private:
  struct Run {
    int dy, x0, x1;  // x1 exclusive; relative to a stroke's origin pixel
  };
  struct Shape;     // a stroke's runs, made once for each (dx, dy, width, cap)
  struct Op;        // one recorded operation in device space
  struct TextItem;  // a text, its place and, once written, its box
  class Region;     // device pixels as intervals per row
  struct ShapeCache;

  void UseRatio(double ratio);
  void Stroke(int x0, int y0, int x1, int y1);
  void Record(const Op& op);
  void Flush();
  void WriteAll();
  void WriteChanges();
  void WriteOp(const Op& op, const Region* clip);
  void WriteText(TextItem& text);
  void FillRow(int y, int x0, int x1, std::uint32_t value);
  void AddDamage(const std::vector<Rect>& rects);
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
  // Where texts are set, to find their boxes: all zero but while a text is set there. Taken
  // from calloc, so that only the pages texts touch are ever written.
  struct FreeScratch {
    void operator()(std::uint32_t* p) const;
  };
  std::unique_ptr<std::uint32_t[], FreeScratch> scratch_;
  std::size_t scratchSize_ = 0;
  std::uint8_t* textTarget_ = nullptr;  // what data() gives a TextSetter while it writes

  int penWidth_ = 1;
  TColor penColor_ = clBlack;
  TColor brush_ = clWhite;
  int penX_ = 0, penY_ = 0;

  // The drawing being recorded, the last one written, and whether that one is on the image.
  std::vector<Op> ops_, previous_;
  std::vector<TextItem> texts_, previousTexts_;
  bool recording_ = false;
  bool previousValid_ = false;
  bool flushing_ = false;
  std::unique_ptr<ShapeCache> shapes_;
  std::unique_ptr<Region> region_;
  std::vector<char> matchedNew_, matchedOld_;
  std::vector<Rect> damage_;
};
