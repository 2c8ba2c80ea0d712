// Canvas.h — the drawing surface the board is painted on: exactly the operations it needs.
#pragma once

#include <cstdint>
#include <string>

// An RGB colour.
struct TColor {
  std::uint8_t r = 0, g = 0, b = 0;
  friend bool operator==(const TColor&, const TColor&) = default;
};

inline constexpr TColor clRed{255, 0, 0};
inline constexpr TColor clBlue{0, 0, 255};
inline constexpr TColor clBlack{0, 0, 0};
inline constexpr TColor clWhite{255, 255, 255};
inline constexpr TColor clYellow{255, 255, 0};

// A persistent surface with a pen (width, colour), a brush colour and a pen position. Lines and
// rectangles land on whole pixels; text is drawn in the surface's own font on the brush colour.
class TCanvas {
 public:
  virtual ~TCanvas() = default;
  virtual void SetPenWidth(int width) = 0;
  virtual void SetPenColor(TColor color) = 0;
  virtual void SetBrushColor(TColor color) = 0;
  // Fills the rectangle from (x1, y1) to (x2, y2), right and bottom exclusive, with the brush
  // and outlines it with the pen.
  virtual void Rectangle(int x1, int y1, int x2, int y2) = 0;
  virtual void MoveTo(int x, int y) = 0;
  // A line with the pen from the pen position to (x, y), which becomes the pen position.
  virtual void LineTo(int x, int y) = 0;
  // UTF-8 text with its top-left corner at (x, y), on an opaque background of the brush colour.
  virtual void TextOut(int x, int y, const std::string& text) = 0;
};
