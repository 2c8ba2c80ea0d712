// ReferenceComputerMove.h — the computer's search written the plain way: every one-pin and
// two-pin move of every live piece in board order, then the fallback. Tests hold the table-driven
// search to this one, move for move.
#pragma once

#include <optional>
#include <vector>

#include "strategy/ComputerMove.h"
#include "strategy/Nim.h"

namespace reference {

struct LivePiece {
  std::int32_t pins;
  std::int32_t thread;
  std::int32_t start;
};

inline double PinPosition(const Board& board, const LivePiece& piece, Extended factor) {
  const double left = board.CutPoints[piece.thread][piece.start];
  const Extended d = board.PieceLength(piece.thread, piece.start);
  const double share = static_cast<double>(d / (piece.pins + 1));
  return static_cast<double>(left + factor * share);
}

inline std::optional<ComputerMove> FindComputerMove(const Board& board) {
  std::vector<LivePiece> pieces;
  for (int i = 0; i < board.ThreadCount; ++i)
    for (int j = 0; j + 1 < board.PointCount(i); ++j) {
      const std::int32_t n = Trunc(board.PieceLength(i, j));
      if (n - 1 > 0) pieces.push_back({n - 1, i, j});
    }
  if (pieces.empty()) return std::nullopt;

  const auto& nim = board.NimTable;
  // The nim-sum of every other piece is the total with this piece's value taken out again.
  std::int32_t total = 0;
  for (const LivePiece& p : pieces) total = NimSum(total, nim[p.pins]);

  for (const LivePiece& piece : pieces) {
    const std::int32_t A = piece.pins;
    const std::int32_t others = NimSum(total, nim[A]);
    // Removing pin m + 1 leaves rows of m and A - 1 - m pins.
    for (std::int32_t m = 0; m < A; ++m)
      if (NimSum(NimSum(others, nim[m]), nim[A - 1 - m]) == 0)
        return ComputerMove{piece.thread, PinPosition(board, piece, m + 1)};
    // Removing pins a + 1 and a + 2 leaves rows of a and A - 2 - a pins.
    for (std::int32_t a = 0; a + 2 <= A; ++a)
      if (NimSum(NimSum(others, nim[a]), nim[A - 2 - a]) == 0)
        return ComputerMove{piece.thread, PinPosition(board, piece, a + Extended(1.5))};
  }

  // No move reaches 0: take pin 1 of the first biggest piece.
  const LivePiece* biggest = &pieces.front();
  for (const LivePiece& p : pieces)
    if (p.pins > biggest->pins) biggest = &p;
  return ComputerMove{biggest->thread, PinPosition(board, *biggest, 1)};
}

}  // namespace reference
