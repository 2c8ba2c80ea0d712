// Board.h — the whole game state: threads, their cut points, geometry, turn and nim table.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "runtime/Extended.h"

inline constexpr int kMaxThreads = 7;
inline constexpr int kNimTableSize = 480;

// Where a position falls on a thread: the nearest points strictly below and above it.
struct Bracket {
  double lo = 0;
  std::int32_t loIndex = 0;
  double hi = 0;
};

struct Board {
  std::int32_t ThreadCount = 0;
  std::array<double, kMaxThreads> ThreadLength{};
  std::int32_t OriginX = 0;
  std::int32_t OriginY = 0;
  std::int32_t RowSpacing = 0;
  std::int32_t UnitPixels = 0;
  // Cut points of each thread in length units, ascending from 0 to the thread's length.
  std::array<std::vector<double>, kMaxThreads> CutPoints;
  bool Playing = false;
  std::int32_t Turn = 0;
  std::array<std::int32_t, kNimTableSize> NimTable{};

  std::int32_t PointCount(int thread) const {
    return static_cast<std::int32_t>(CutPoints[thread].size());
  }

  // y of a thread's row in client pixels.
  std::int32_t RowY(int thread) const { return (thread + 1) * RowSpacing + OriginY; }

  // The board's horizontal geometry both ways. PixelX: the client x of a position along a thread
  // (length units from the thread's left end), unrounded; callers truncate it where they need a
  // pixel. PositionAt: the position a pixel column stands for, as a press reads it.
  Extended PixelX(Extended position) const {
    return OriginX + static_cast<Extended>(UnitPixels) * position;
  }
  double PositionAt(int x) const {
    return static_cast<double>((static_cast<Extended>(x) - OriginX) / UnitPixels);
  }

  // Length of piece j of a thread, unrounded: callers compare it with 2 or truncate it.
  Extended PieceLength(int thread, int j) const {
    const std::vector<double>& p = CutPoints[thread];
    return static_cast<Extended>(p[j + 1]) - static_cast<Extended>(p[j]);
  }

  Bracket FindBracket(int thread, double q) const;
  void InsertCutPoint(int thread, std::int32_t loIndex, double value);
};

// A piece of 2 units or more can still be cut.
inline bool IsLive(Extended pieceLength) { return pieceLength >= 2; }
