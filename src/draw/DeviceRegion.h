// DeviceRegion.h — rectangles and regions of device pixels: what a drawing may have changed, and
// the few rectangles a front end is told to show again.
#pragma once

#include <algorithm>
#include <vector>

// A rectangle of device pixels, right and bottom exclusive.
struct DeviceRect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool Empty() const { return x1 <= x0 || y1 <= y0; }
  friend bool operator==(const DeviceRect&, const DeviceRect&) = default;
};

inline DeviceRect Intersect(DeviceRect a, DeviceRect b) {
  return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}
inline DeviceRect Unite(DeviceRect a, DeviceRect b) {
  if (a.Empty()) return b;
  if (b.Empty()) return a;
  return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

// Device pixels as sorted, disjoint intervals per row.
class DeviceRegion {
 public:
  struct Interval {
    int x0, x1;
  };

  void Reset(int width, int height) {
    for (int y : touched_) rows_[y].clear();
    touched_.clear();
    rows_.resize(height);
    width_ = width;
    height_ = height;
    bounds_ = {};
  }

  void Add(int y, int x0, int x1) {
    if (y < 0 || y >= height_) return;
    x0 = std::max(x0, 0);
    x1 = std::min(x1, width_);
    if (x0 >= x1) return;
    std::vector<Interval>& row = rows_[y];
    if (row.empty()) touched_.push_back(y);
    // Merged with every interval it overlaps or touches.
    auto first =
        std::find_if(row.begin(), row.end(), [&](const Interval& i) { return i.x1 >= x0; });
    auto last = first;
    while (last != row.end() && last->x0 <= x1) {
      x0 = std::min(x0, last->x0);
      x1 = std::max(x1, last->x1);
      ++last;
    }
    first = row.erase(first, last);
    row.insert(first, {x0, x1});
    bounds_ = Unite(bounds_, {x0, y, x1, y + 1});
  }
  void AddRect(DeviceRect r) {
    for (int y = std::max(r.y0, 0); y < std::min(r.y1, height_); ++y) Add(y, r.x0, r.x1);
  }

  bool Intersects(DeviceRect r) const {
    r = Intersect(r, bounds_);
    if (r.Empty()) return false;
    for (int y = r.y0; y < r.y1; ++y)
      for (const Interval& i : rows_[y])
        if (i.x0 < r.x1 && r.x0 < i.x1) return true;
    return false;
  }

  const std::vector<Interval>& Row(int y) const { return rows_[y]; }
  DeviceRect Bounds() const { return bounds_; }

  // DeviceRectangles covering the region: runs of rows whose extents overlap go together.
  std::vector<DeviceRect> Rects() {
    std::sort(touched_.begin(), touched_.end());
    std::vector<DeviceRect> rects;
    for (int y : touched_) {
      const DeviceRect row{rows_[y].front().x0, y, rows_[y].back().x1, y + 1};
      if (!rects.empty() && rects.back().y1 == y && rects.back().x0 <= row.x1 &&
          row.x0 <= rects.back().x1)
        rects.back() = Unite(rects.back(), row);
      else
        rects.push_back(row);
    }
    return rects;
  }

 private:
  std::vector<std::vector<Interval>> rows_;
  std::vector<int> touched_;
  int width_ = 0, height_ = 0;
  DeviceRect bounds_;
};

// Adds rects to damage: rectangles that overlap go together; beyond a few, the pair that grows
// least.
void AddDamage(std::vector<DeviceRect>& damage, const std::vector<DeviceRect>& rects);
