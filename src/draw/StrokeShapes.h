// StrokeShapes.h — the device pixels of one stroke as runs per row, as QPainter draws it without
// antialiasing: made once for each shape (its length each way, width and ends) at a ratio, and
// kept for every stroke of that shape.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "draw/DeviceRegion.h"

struct StrokeShape {
  struct Run {
    int dy, x0, x1;  // x1 exclusive; relative to the stroke's origin pixel
  };
  std::vector<Run> runs;
  DeviceRect bounds;  // relative to the origin pixel
};

class StrokeShapes {
 public:
  // Beyond this many shapes the cache starts again.
  static constexpr std::size_t kMaxShapes = 1024;

  // The shape of a stroke from the centre of its start to (dx, dy) device pixels further, width
  // device pixels wide, with round ends or (for a one-pixel pen) square ones; made at first use.
  std::uint32_t Get(int dx, int dy, int width, bool round);
  const StrokeShape& operator[](std::uint32_t index) const { return shapes_[index]; }
  std::size_t size() const { return shapes_.size(); }

  // Round ends are flattened for a ratio: another one starts the cache again. True when it did.
  bool UseRatio(double ratio);
  void Clear();
  // Changes whenever the cache starts again: shapes of an older generation are gone.
  std::uint64_t generation() const { return generation_; }

 private:
  static StrokeShape Make(int dx, int dy, int width, bool round, double ratio);

  std::unordered_map<std::uint64_t, std::uint32_t> index_;
  std::vector<StrokeShape> shapes_;
  std::uint64_t lastKey_ = ~0ull;
  std::uint32_t last_ = 0;
  double ratio_ = 1;
  std::uint64_t generation_ = 0;
};
