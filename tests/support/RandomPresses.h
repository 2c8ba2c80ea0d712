// RandomPresses.h — seeded random numbers that are the same on every platform, and presses like
// a player's drawn from them.
#pragma once

#include <cstdint>
#include <vector>

#include "board/Board.h"

// SplitMix64: the same numbers on every platform, unlike the standard distributions.
class Rng {
 public:
  explicit Rng(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  int Uniform(int lo, int hi) {  // lo..hi inclusive
    return lo + static_cast<int>(Next() % static_cast<std::uint64_t>(hi - lo + 1));
  }

 private:
  std::uint64_t state_;
};

struct Pixel {
  int x, y;
};

// A press like a player's on a drawn board: on a random row, mostly inside a random piece of it,
// sometimes anywhere along the thread, a little off either end or off the row now and then.
inline Pixel PlayerLikePress(Rng& rng, const Board& board) {
  const int i = rng.Uniform(0, board.ThreadCount - 1);
  const std::vector<double>& p = board.CutPoints[i];
  double lo = 0, hi = board.ThreadLength[i];
  if (rng.Uniform(0, 4) != 0) {
    const int j = rng.Uniform(0, static_cast<int>(p.size()) - 2);
    lo = p[j];
    hi = p[j + 1];
  }
  const double left = board.OriginX + board.UnitPixels * lo;
  const double right = board.OriginX + board.UnitPixels * hi;
  const int x = static_cast<int>(left) + rng.Uniform(-2, static_cast<int>(right - left) + 2);
  const int y = board.RowY(i) + rng.Uniform(-board.RowSpacing / 3, board.RowSpacing / 3);
  return {x, y};
}
