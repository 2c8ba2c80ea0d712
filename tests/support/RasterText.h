// RasterText.h — a front end's text for the rasterizer's benchmarks and tests: an opaque box on the
// brush colour, 6 logical pixels a character wide and 12 high, as cheap as a text can be set.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "draw/PixelRaster.h"
#include "play/FormConstants.h"

namespace bench {

inline void BoxText(PixelRaster& r, int x, int y, const std::string& text, TColor brush) {
  const double ratio = r.ratio();
  const int x0 = static_cast<int>(std::ceil(x * ratio - 0.5));
  const int y0 = static_cast<int>(std::ceil(y * ratio - 0.5));
  const int x1 = std::min(r.width(), x0 + static_cast<int>(6 * ratio * text.size()));
  const int y1 = std::min(r.height(), y0 + static_cast<int>(12 * ratio));
  const std::uint32_t value = brush.r | brush.g << 8 | brush.b << 16 | 0xFF000000u;
  for (int py = y0; py < y1; ++py) {
    auto* row = reinterpret_cast<std::uint32_t*>(r.data() + py * r.bytesPerLine());
    std::fill(row + x0, row + x1, value);
  }
}

// Where BoxText writes.
inline PixelRaster::Rect BoxArea(const PixelRaster& r, int x, int y, const std::string& text) {
  const double ratio = r.ratio();
  const int x0 = static_cast<int>(std::ceil(x * ratio - 0.5));
  const int y0 = static_cast<int>(std::ceil(y * ratio - 0.5));
  return {x0, y0, x0 + static_cast<int>(6 * ratio * text.size()),
          y0 + static_cast<int>(12 * ratio)};
}

// A raster in the page's packing whose texts are BoxText's, in the form's colour at the ratio.
inline std::unique_ptr<PixelRaster> BoxTextRaster(double ratio,
                                                  std::shared_ptr<StrokeShapes> shapes = nullptr) {
  auto raster = std::make_unique<PixelRaster>(BoxText, PixelRaster::Packing::Rgba, BoxArea,
                                              std::move(shapes));
  raster->Fit(ratio, kFormColour);
  return raster;
}

}  // namespace bench
