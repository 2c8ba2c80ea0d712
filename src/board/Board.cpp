// Board.cpp — the two point-list operations shared by the player's and the computer's cut.
#include "board/Board.h"

Bracket Board::FindBracket(int thread, double q) const {
  const std::vector<double>& p = CutPoints[thread];
  Bracket b{p.front(), 0, p.back()};
  // Strict tests: a point equal to q is neither below nor above it.
  for (std::size_t k = 0; k < p.size(); ++k) {
    if (p[k] < q && p[k] > b.lo) {
      b.lo = p[k];
      b.loIndex = static_cast<std::int32_t>(k);
    }
    if (p[k] > q && p[k] < b.hi) b.hi = p[k];
  }
  return b;
}

void Board::InsertCutPoint(int thread, std::int32_t loIndex, double value) {
  std::vector<double>& p = CutPoints[thread];
  p.insert(p.begin() + loIndex + 1, value);
}
