// PixelCanvas.cpp — strokes as the set of device pixels whose centres lie inside the stroke's
// outline: a rectangle along the line, widened by square caps for a one-pixel pen and by round
// caps for a thicker one.
#include "PixelCanvas.h"

#include <algorithm>
#include <cmath>

#include "board/Geometry.h"

namespace {

std::uint32_t Rgba(TColor c) {
  return static_cast<std::uint32_t>(c.r) | static_cast<std::uint32_t>(c.g) << 8 |
         static_cast<std::uint32_t>(c.b) << 16 | 0xFF000000u;
}

// The first device pixel whose centre is at or past the device coordinate v.
int FirstCentreFrom(double v) { return static_cast<int>(std::ceil(v - 0.5)); }

}  // namespace

void PixelCanvas::Fit(double ratio, TColor fill) {
  ratio_ = ratio;
  width_ = static_cast<int>(std::ceil(kClientWidth * ratio));
  height_ = static_cast<int>(std::ceil(kClientHeight * ratio));
  pixels_.assign(static_cast<std::size_t>(width_) * height_, Rgba(fill));
}

void PixelCanvas::FillDevice(int x0, int y0, int x1, int y1, TColor color) {
  x0 = std::max(x0, 0);
  y0 = std::max(y0, 0);
  x1 = std::min(x1, width_);
  y1 = std::min(y1, height_);
  const std::uint32_t value = Rgba(color);
  for (int y = y0; y < y1; ++y)
    std::fill(pixels_.begin() + static_cast<std::ptrdiff_t>(y) * width_ + x0,
              pixels_.begin() + static_cast<std::ptrdiff_t>(y) * width_ + std::max(x0, x1), value);
}

int PixelCanvas::DeviceWidth() const {
  return std::max(1, static_cast<int>(std::lround(std::max(1, penWidth_) * ratio_)));
}

double PixelCanvas::StrokeCentre(int p) const {
  const double centre = (p + 0.5) * ratio_;
  return DeviceWidth() % 2 == 0 ? std::round(centre) : std::floor(centre) + 0.5;
}

void PixelCanvas::Rectangle(int x1, int y1, int x2, int y2) {
  // The fill covers the device pixels whose centres lie inside the logical rectangle.
  FillDevice(FirstCentreFrom(x1 * ratio_), FirstCentreFrom(y1 * ratio_),
             FirstCentreFrom(x2 * ratio_), FirstCentreFrom(y2 * ratio_), brush_);
  // The outline runs through the rectangle's outermost logical pixels.
  Stroke(x1, y1, x2 - 1, y1);
  Stroke(x2 - 1, y1, x2 - 1, y2 - 1);
  Stroke(x1, y2 - 1, x2 - 1, y2 - 1);
  Stroke(x1, y1, x1, y2 - 1);
}

void PixelCanvas::LineTo(int x, int y) {
  Stroke(penX_, penY_, x, y);
  penX_ = x;
  penY_ = y;
}

void PixelCanvas::Stroke(int x0, int y0, int x1, int y1) {
  const double ax = StrokeCentre(x0), ay = StrokeCentre(y0);
  const double bx = StrokeCentre(x1), by = StrokeCentre(y1);
  const double half = DeviceWidth() / 2.0;
  const bool round = penWidth_ > 1;
  const std::uint32_t colour = Rgba(penColor_);
  const double dx = bx - ax, dy = by - ay;
  const double length = std::sqrt(dx * dx + dy * dy);
  // Square caps reach half the width past each end along the line; a one-pixel pen's point is a
  // square of its width.
  const double ux = length > 0 ? dx / length : 1, uy = length > 0 ? dy / length : 0;
  const double reach = round ? 0 : half;
  const int left = std::max(0, static_cast<int>(std::floor(std::min(ax, bx) - half)) - 1);
  const int right = std::min(width_, static_cast<int>(std::ceil(std::max(ax, bx) + half)) + 1);
  const int top = std::max(0, static_cast<int>(std::floor(std::min(ay, by) - half)) - 1);
  const int bottom = std::min(height_, static_cast<int>(std::ceil(std::max(ay, by) + half)) + 1);
  for (int py = top; py < bottom; ++py) {
    std::uint32_t* row = pixels_.data() + static_cast<std::ptrdiff_t>(py) * width_;
    for (int px = left; px < right; ++px) {
      const double cx = px + 0.5 - ax, cy = py + 0.5 - ay;
      const double along = cx * ux + cy * uy;    // from the start, along the line
      const double across = cx * -uy + cy * ux;  // from the line, square to it
      bool inside;
      if (round) {
        // A capsule: within half the width of the segment.
        const double t = std::clamp(along, 0.0, length);
        const double ex = cx - t * ux, ey = cy - t * uy;
        inside = ex * ex + ey * ey < half * half;
      } else {
        inside = along >= -reach && along < length + reach && across >= -half && across < half;
      }
      if (inside) row[px] = colour;
    }
  }
}

void PixelCanvas::TextOut(int x, int y, const std::string& text) {
  if (text_) text_(*this, x, y, text, brush_);
}
