// PlayerCut.h — turning a mouse press on the board into at most one new cut point.
#pragma once

#include <cstdint>
#include <optional>

#include "board/Board.h"

// Where a press cuts: the thread, the index of the point just below the cut in the thread's list
// (the piece it splits), and the new point's position in length units.
struct PlayerCut {
  int thread = 0;
  std::int32_t loIndex = 0;
  double position = 0;
};

// The thread whose row band holds Y (half a row spacing above and below its line, both bounds
// excluded), or -1 when none does.
int RowBand(const Board& board, int Y);

// The rule of a press at q inside the piece lo..hi. Well inside the piece (its middle: at least
// one unit from both ends) the press snaps to the nearest of 4n equal steps (n the piece's whole
// units); nearer an end it cuts one unit from the nearer end, when the piece is 2 units or longer.
class PieceRule {
 public:
  PieceRule(double lo, double hi);

  bool InMiddle(double q) const { return q - lo_ >= 1 && hi_ - q >= 1; }
  bool Live() const { return hi_ - lo_ >= 2; }
  // The grid: positions 0 .. Steps() - 1. The snap interval of position k runs from LowerBound(k)
  // (excluded) to UpperBound(k) (included); LowerBound(k) equals UpperBound(k - 1) bit for bit.
  std::int32_t Steps() const { return 4 * n_; }
  Extended LowerBound(std::int32_t k) const;
  Extended UpperBound(std::int32_t k) const;
  double GridPosition(std::int32_t k) const;
  // The end rule: one unit from the nearer end.
  double EndPosition(double q) const;

 private:
  Extended lo_, hi_;
  std::int32_t n_ = 0;
  double w_ = 0;
};

// Finds the row band that holds Y and the piece under X, and the cut on the snap grid (interior
// rule) or one unit from the nearer end (end rule); nothing when the press cuts nothing. Does not
// look at Playing or Turn, and changes nothing.
std::optional<PlayerCut> FindPlayerCut(const Board& board, int X, int Y);

// Makes the cut FindPlayerCut finds; returns it, or nothing when no point was inserted.
std::optional<PlayerCut> ApplyPlayerCut(Board& board, int X, int Y);
