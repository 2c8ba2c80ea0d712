// PlayerCut.cpp — row bands, the snap grid and the end rule of a player's press.
#include "board/PlayerCut.h"

#include <algorithm>

namespace {

constexpr Extended kHalf = 0.5;
constexpr Extended kOneAndHalf = 1.5;

// The band of thread i: half a row spacing above and below its line, both bounds excluded.
bool BandContains(const Board& board, int i, int Y) {
  const Extended top = (i + kHalf) * board.RowSpacing + board.OriginY;
  const Extended bottom = (i + kOneAndHalf) * board.RowSpacing + board.OriginY;
  return top < Y && Y < bottom;
}

// A press exactly on an interior cut point would split nothing; it is not a move.
bool OnInteriorPoint(const Board& board, int thread, double q) {
  const std::vector<double>& p = board.CutPoints[thread];
  return p.size() > 2 && std::find(p.begin() + 1, p.end() - 1, q) != p.end() - 1;
}

}  // namespace

std::optional<PlayerCut> FindPlayerCut(const Board& board, int X, int Y) {
  for (int i = 0; i < board.ThreadCount; ++i) {
    if (!BandContains(board, i, Y)) continue;

    // q, w and value are held as doubles; each comparison is evaluated in extended precision.
    const double q =
        static_cast<double>((static_cast<Extended>(X) - board.OriginX) / board.UnitPixels);
    if (OnInteriorPoint(board, i, q)) return std::nullopt;
    const Bracket b = board.FindBracket(i, q);
    const Extended lo = b.lo;
    const Extended hi = b.hi;

    double value;
    if (q - lo >= 1 && hi - q >= 1) {
      const std::int32_t n = Trunc(hi - lo);
      const double w = static_cast<double>((hi - lo) / (4 * n));
      // The snap interval of grid position k runs from lo + (k - 0.5)w to lo + (k + 0.5)w; a
      // press on the bound shared by two intervals takes the lower position.
      std::int32_t k = 0;
      while (k < 4 * n && !(lo + (k - kHalf) * w < q && q <= lo + (k + kHalf) * w)) ++k;
      if (k == 4 * n) return std::nullopt;
      value = static_cast<double>(lo + k * static_cast<Extended>(w));
    } else if (hi - lo >= 2) {
      value = static_cast<double>(hi - q > q - lo ? lo + 1 : hi - 1);
    } else {
      return std::nullopt;  // a piece shorter than 2 units cannot be cut; no other band holds Y
    }
    return PlayerCut{i, b.loIndex, value};
  }
  return std::nullopt;
}

std::optional<PlayerCut> ApplyPlayerCut(Board& board, int X, int Y) {
  const std::optional<PlayerCut> cut = FindPlayerCut(board, X, Y);
  if (cut) board.InsertCutPoint(cut->thread, cut->loIndex, cut->position);
  return cut;
}
