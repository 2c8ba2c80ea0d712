// BoardInvariants.h — what must hold of the board after any event, worked out here without the
// game's own helpers (nim values, pin counts, the end test), so that a fault in them shows up as
// a disagreement. Shared by the random-play tests and the fuzz targets: no test framework here.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "board/Board.h"
#include "board/Geometry.h"
#include "runtime/BitCast.h"
#include "strategy/ComputerMove.h"
#include "strategy/Nim.h"
#include "support/MexRule.h"

namespace hardening {

// Pins of a piece: its length rounded down, less one; 0 for a piece shorter than 2 units.
inline int PinsOf(double left, double right) {
  const Extended length = static_cast<Extended>(right) - static_cast<Extended>(left);
  if (!(length >= 2)) return 0;
  return Trunc(length) - 1;
}

// Sum of the pins of every piece on the board.
inline long TotalPins(const Board& board) {
  long pins = 0;
  for (int i = 0; i < board.ThreadCount; ++i) {
    const std::vector<double>& p = board.CutPoints[i];
    for (std::size_t j = 0; j + 1 < p.size(); ++j) pins += PinsOf(p[j], p[j + 1]);
  }
  return pins;
}

inline std::size_t TotalPoints(const Board& board) {
  std::size_t points = 0;
  for (int i = 0; i < board.ThreadCount && i < kMaxThreads; ++i)
    points += board.CutPoints[i].size();
  return points;
}

// Exclusive or of the row values of every live piece.
inline std::int32_t ExpectedPositionValue(const Board& board) {
  std::int32_t value = 0;
  for (int i = 0; i < board.ThreadCount; ++i) {
    const std::vector<double>& p = board.CutPoints[i];
    for (std::size_t j = 0; j + 1 < p.size(); ++j) {
      const int pins = PinsOf(p[j], p[j + 1]);
      if (pins > 0) value ^= NimValuesByMexRule()[pins];
    }
  }
  return value;
}

inline bool AnyLivePiece(const Board& board) {
  for (int i = 0; i < board.ThreadCount; ++i) {
    const std::vector<double>& p = board.CutPoints[i];
    for (std::size_t j = 0; j + 1 < p.size(); ++j)
      if (PinsOf(p[j], p[j + 1]) > 0) return true;
  }
  return false;
}

inline std::string ListText(const std::vector<double>& p) {
  std::ostringstream out;
  out.precision(17);
  out << '[';
  for (std::size_t k = 0; k < p.size(); ++k) out << (k ? ", " : "") << p[k];
  out << ']';
  return out.str();
}

// The first broken invariant of a board that the game has been playing on (the nim table filled
// at creation), or "" when every one holds.
inline std::string BoardViolation(const Board& board) {
  std::ostringstream why;
  why.precision(17);
  const int n = board.ThreadCount;
  if (n < 0 || n > kMaxThreads) {
    why << "ThreadCount " << n << " outside 0..7";
    return why.str();
  }
  if (board.Turn != 0 && board.Turn != 1) {
    why << "Turn " << board.Turn << " is neither 0 nor 1";
    return why.str();
  }
  for (int k = 0; k < kNimTableSize; ++k)
    if (board.NimTable[k] != NimValuesByMexRule()[k]) {
      why << "NimTable[" << k << "] = " << board.NimTable[k] << ", the mex rule gives "
          << NimValuesByMexRule()[k];
      return why.str();
    }

  if (n > 0) {
    double longest = board.ThreadLength[0];
    for (int i = 1; i < n; ++i) longest = std::max(longest, board.ThreadLength[i]);
    const std::int32_t scale = Trunc(static_cast<Extended>(kScaleWidth) / longest);
    if (board.RowSpacing != kClientHeight / (n + 2) || board.OriginY != board.RowSpacing ||
        board.OriginX != kOriginX || board.UnitPixels < 1 || board.UnitPixels != scale) {
      why << "geometry RowSpacing " << board.RowSpacing << " OriginY " << board.OriginY
          << " OriginX " << board.OriginX << " UnitPixels " << board.UnitPixels << " for " << n
          << " threads, longest " << longest;
      return why.str();
    }
  }

  for (int i = 0; i < n; ++i) {
    const std::vector<double>& p = board.CutPoints[i];
    const double length = board.ThreadLength[i];
    if (!(length > 0 && length <= 100)) {
      why << "thread " << i << " length " << length << " outside (0, 100]";
      return why.str();
    }
    if (board.PointCount(i) != static_cast<std::int32_t>(p.size())) {
      why << "thread " << i << " PointCount " << board.PointCount(i) << " but " << p.size()
          << " points";
      return why.str();
    }
    if (p.size() < 2 || p.front() != 0 || p.back() != length) {
      why << "thread " << i << " of length " << length << " has the list " << ListText(p)
          << ": it must start at 0 and end at the length";
      return why.str();
    }
    for (std::size_t k = 1; k < p.size(); ++k)
      if (!(p[k - 1] < p[k])) {
        why << "thread " << i << " list " << ListText(p) << " not strictly ascending at " << k;
        return why.str();
      }
  }

  const std::int32_t value = PositionValue(board);
  const std::int32_t expected = ExpectedPositionValue(board);
  if (value < 0 || value > 15 || value != expected) {
    why << "PositionValue " << value << ", expected " << expected << " (0..15)";
    return why.str();
  }
  const bool live = AnyLivePiece(board);
  if (IsGameOver(board) == live) {
    why << "IsGameOver " << IsGameOver(board) << " but a live piece is " << (live ? "" : "not ")
        << "left";
    return why.str();
  }

  // The computer's choice: nothing on a finished board, else a position inside a live piece at
  // least one unit from both of its ends.
  const std::optional<ComputerMove> move = FindComputerMove(board);
  if (move.has_value() != live) {
    why << "FindComputerMove " << (move ? "chose a cut" : "found nothing") << " with a live piece "
        << (live ? "" : "not ") << "left";
    return why.str();
  }
  if (move) {
    if (move->thread < 0 || move->thread >= n) {
      why << "FindComputerMove chose thread " << move->thread;
      return why.str();
    }
    const std::vector<double>& p = board.CutPoints[move->thread];
    const auto above = std::upper_bound(p.begin(), p.end(), move->position);
    const bool inside = above != p.begin() && above != p.end() && *(above - 1) < move->position &&
                        PinsOf(*(above - 1), *above) > 0 &&
                        static_cast<Extended>(move->position) - *(above - 1) >= 1 &&
                        static_cast<Extended>(*above) - move->position >= 1;
    if (!inside) {
      why << "FindComputerMove chose " << move->position << " on thread " << move->thread << " "
          << ListText(p) << ", not a unit or more inside a live piece";
      return why.str();
    }
  }
  return {};
}

// Every field that differs between two boards, or "" when they are the same bit for bit.
inline std::string BoardDifference(const Board& before, const Board& after) {
  std::ostringstream why;
  why.precision(17);
  auto same = [](double a, double b) {
    return BitCast<std::uint64_t>(a) == BitCast<std::uint64_t>(b);
  };
  if (before.ThreadCount != after.ThreadCount)
    why << "ThreadCount " << before.ThreadCount << " -> " << after.ThreadCount << "; ";
  for (int i = 0; i < kMaxThreads; ++i) {
    if (!same(before.ThreadLength[i], after.ThreadLength[i]))
      why << "ThreadLength[" << i << "] " << before.ThreadLength[i] << " -> "
          << after.ThreadLength[i] << "; ";
    const std::vector<double>& p = before.CutPoints[i];
    const std::vector<double>& q = after.CutPoints[i];
    if (p.size() != q.size() || !std::equal(p.begin(), p.end(), q.begin(), same))
      why << "CutPoints[" << i << "] " << ListText(p) << " -> " << ListText(q) << "; ";
  }
  if (before.OriginX != after.OriginX || before.OriginY != after.OriginY ||
      before.RowSpacing != after.RowSpacing || before.UnitPixels != after.UnitPixels)
    why << "geometry changed; ";
  if (before.Playing != after.Playing) why << "Playing changed; ";
  if (before.Turn != after.Turn) why << "Turn " << before.Turn << " -> " << after.Turn << "; ";
  if (before.NimTable != after.NimTable) why << "NimTable changed; ";
  return why.str();
}

}  // namespace hardening
