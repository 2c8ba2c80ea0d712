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

int RowBand(const Board& board, int Y) {
  for (int i = 0; i < board.ThreadCount; ++i)
    if (BandContains(board, i, Y)) return i;
  return -1;
}

// q, w and the positions are held as doubles; each comparison is evaluated in extended precision.
PieceRule::PieceRule(double lo, double hi)
    : lo_(lo), hi_(hi), n_(Trunc(hi_ - lo_)), w_(static_cast<double>((hi_ - lo_) / (4 * n_))) {}

Extended PieceRule::LowerBound(std::int32_t k) const { return lo_ + (k - kHalf) * w_; }

Extended PieceRule::UpperBound(std::int32_t k) const { return lo_ + (k + kHalf) * w_; }

double PieceRule::GridPosition(std::int32_t k) const {
  return static_cast<double>(lo_ + k * static_cast<Extended>(w_));
}

double PieceRule::EndPosition(double q) const {
  return static_cast<double>(hi_ - q > q - lo_ ? lo_ + 1 : hi_ - 1);
}

std::optional<PlayerCut> FindPlayerCut(const Board& board, int X, int Y) {
  const int i = RowBand(board, Y);
  if (i < 0) return std::nullopt;
  const double q = board.PositionAt(X);
  if (OnInteriorPoint(board, i, q)) return std::nullopt;
  const Bracket b = board.FindBracket(i, q);
  const PieceRule rule(b.lo, b.hi);
  double value;
  if (rule.InMiddle(q)) {
    // A press on the bound shared by two snap intervals takes the lower position.
    std::int32_t k = 0;
    while (k < rule.Steps() && !(rule.LowerBound(k) < q && q <= rule.UpperBound(k))) ++k;
    if (k == rule.Steps()) return std::nullopt;
    value = rule.GridPosition(k);
  } else if (rule.Live()) {
    value = rule.EndPosition(q);
  } else {
    return std::nullopt;  // a piece shorter than 2 units cannot be cut
  }
  return PlayerCut{i, b.loIndex, value};
}

std::optional<PlayerCut> ApplyPlayerCut(Board& board, int X, int Y) {
  const std::optional<PlayerCut> cut = FindPlayerCut(board, X, Y);
  if (cut) board.InsertCutPoint(cut->thread, cut->loIndex, cut->position);
  return cut;
}
