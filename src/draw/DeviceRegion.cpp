// DeviceRegion.cpp — the damage a front end is told: a few rectangles around what changed.
#include "draw/DeviceRegion.h"

#include <cstddef>
#include <limits>

namespace {

long long Area(DeviceRect r) {
  return r.Empty() ? 0 : static_cast<long long>(r.x1 - r.x0) * (r.y1 - r.y0);
}

}  // namespace

void AddDamage(std::vector<DeviceRect>& damage_, const std::vector<DeviceRect>& rects) {
  constexpr std::size_t kMaxRects = 8;
  for (const DeviceRect& r : rects)
    if (!r.Empty()) damage_.push_back(r);
  // Rectangles that overlap go together; beyond a few, the pair that grows least.
  for (bool merged = true; merged;) {
    merged = false;
    for (std::size_t i = 0; i < damage_.size() && !merged; ++i)
      for (std::size_t j = i + 1; j < damage_.size() && !merged; ++j)
        if (!Intersect(damage_[i], damage_[j]).Empty()) {
          damage_[i] = Unite(damage_[i], damage_[j]);
          damage_.erase(damage_.begin() + static_cast<std::ptrdiff_t>(j));
          merged = true;
        }
  }
  while (damage_.size() > kMaxRects) {
    std::size_t bi = 0, bj = 1;
    long long best = std::numeric_limits<long long>::max();
    for (std::size_t i = 0; i < damage_.size(); ++i)
      for (std::size_t j = i + 1; j < damage_.size(); ++j) {
        const long long growth =
            Area(Unite(damage_[i], damage_[j])) - Area(damage_[i]) - Area(damage_[j]);
        if (growth < best) best = growth, bi = i, bj = j;
      }
    damage_[bi] = Unite(damage_[bi], damage_[bj]);
    damage_.erase(damage_.begin() + static_cast<std::ptrdiff_t>(bj));
  }
}
