// ComputerMove.cpp — the first move to position value 0 in board order, read from a table of
// each piece's first winning move, else a pin off the left end of the first biggest piece.
#include "strategy/ComputerMove.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <vector>

#include "strategy/Nim.h"

namespace {

constexpr Extended kOneAndHalf = 1.5;

struct LivePiece {
  std::int32_t pins;    // trunc(length) - 1, at least 1
  std::int32_t thread;  // index of its thread
  std::int32_t start;   // index of its left point in the thread's list
};

// L + factor * w, where the share w = d / (pins + 1) is rounded to a double but d is not, and
// the position is rounded to a double once.
double PinPosition(const Board& board, const LivePiece& piece, Extended factor) {
  const double left = board.CutPoints[piece.thread][piece.start];
  const Extended d = board.PieceLength(piece.thread, piece.start);
  const double share = static_cast<double>(d / (piece.pins + 1));
  return static_cast<double>(left + factor * share);
}

// The pin count of a piece of at least 1.5 units by its double difference d = hi - lo; the
// piece's length is the difference taken in extended precision. Where the double subtraction
// made no rounding error (its two-sum error is 0) the extended difference is d itself. Kept out of
// line so that the scans below inline LivePins' quick test for short pieces (GCC does so anyway;
// Clang would otherwise inline this into LivePins and then call LivePins for every piece).
[[gnu::noinline]] std::int32_t PinsOfLongPiece(double lo, double hi, double d) {
  const double hiPart = d + lo, loPart = d - hiPart;
  const double error = (hi - hiPart) - (lo + loPart);
  const std::int32_t n = error == 0 && d < 2147483647.0
                             ? static_cast<std::int32_t>(d)
                             : Trunc(static_cast<Extended>(hi) - static_cast<Extended>(lo));
  return n > 1 ? n - 1 : 0;
}

// The pin count of the piece from lo to hi when it is live (trunc(length) - 1), else 0. A double
// difference below 1.5 means an exact difference, and so an extended one, below 2.
inline std::int32_t LivePins(double lo, double hi) {
  const double d = hi - lo;
  return d < 1.5 ? 0 : PinsOfLongPiece(lo, hi, d);
}

// The first move of a row of A pins that brings the nim-sum of the others, `others`, to 0: the
// one-pin moves m = 0 .. A - 1 first, then the two-pin moves a = 0 .. A - 2. Encoded as m + 1,
// -(a + 1), or 0 when there is none.
std::int32_t ScanFirstMove(const std::array<std::int32_t, kNimTableSize>& nim, std::int32_t A,
                           std::int32_t others) {
  // Removing pin m + 1 leaves rows of m and A - 1 - m pins.
  for (std::int32_t m = 0; m < A; ++m)
    if (NimSum(NimSum(others, nim[m]), nim[A - 1 - m]) == 0) return m + 1;
  // Removing pins a + 1 and a + 2 leaves rows of a and A - 2 - a pins.
  for (std::int32_t a = 0; a + 2 <= A; ++a)
    if (NimSum(NimSum(others, nim[a]), nim[A - 2 - a]) == 0) return -(a + 1);
  return 0;
}

// Which move wins depends only on the piece's pin count and the nim-sum of the others, so it is
// worked out once for every pair. Nim values are 0..8, so the others' sum is one of 0..15.
constexpr int kTargets = 16;

struct FirstMoveTable {
  std::array<std::int32_t, kNimTableSize> nim = BuildNimTable();
  std::array<std::array<std::int16_t, kTargets>, kNimTableSize> move{};
  FirstMoveTable() {
    for (std::int32_t A = 1; A < kNimTableSize; ++A) {
      for (std::int32_t t = 0; t < kTargets; ++t)
        move[A][t] = static_cast<std::int16_t>(ScanFirstMove(nim, A, t));
      // The mex rule: no move keeps a row's own nim value, so on a position of value 0 no move
      // reaches 0 and the search goes straight to the fallback.
      assert(nim[A] < kTargets && move[A][nim[A]] == 0);
    }
  }
};

const FirstMoveTable& Table() {
  static const FirstMoveTable table;
  return table;
}

}  // namespace

std::optional<ComputerMove> FindComputerMove(const Board& board) {
  const auto& nim = board.NimTable;
  // The position value, and the first piece with the most pins for the fallback.
  std::int32_t total = 0;
  LivePiece biggest{0, 0, 0};
  for (int i = 0; i < board.ThreadCount; ++i) {
    const std::vector<double>& p = board.CutPoints[i];
    for (std::size_t j = 0; j + 1 < p.size(); ++j)
      if (const std::int32_t pins = LivePins(p[j], p[j + 1]); pins > 0) {
        total = NimSum(total, nim[pins]);
        if (pins > biggest.pins) biggest = {pins, i, static_cast<std::int32_t>(j)};
      }
  }
  if (biggest.pins == 0) return std::nullopt;

  // The board's table is always the game's own (SET never builds another): its first moves are
  // read from the table made once, and a position of value 0 has none.
  const FirstMoveTable& table = Table();
  assert(std::equal(nim.begin(), nim.end(), table.nim.begin()) && "a nim table not the game's");
  if (total != 0) {
    for (int i = 0; i < board.ThreadCount; ++i) {
      const std::vector<double>& p = board.CutPoints[i];
      for (std::size_t j = 0; j + 1 < p.size(); ++j) {
        const LivePiece piece{LivePins(p[j], p[j + 1]), i, static_cast<std::int32_t>(j)};
        if (piece.pins == 0) continue;
        // The nim-sum of every other piece is the total with this piece's value taken out.
        const std::int32_t others = NimSum(total, nim[piece.pins]);
        assert(others < kTargets);
        const std::int32_t first = table.move[piece.pins][others];
        if (first > 0) return ComputerMove{i, PinPosition(board, piece, first)};
        if (first < 0)
          return ComputerMove{i, PinPosition(board, piece, (-first - 1) + kOneAndHalf)};
      }
    }
  }

  // No move reaches 0, so the value already is 0: take pin 1 of the first biggest piece.
  return ComputerMove{biggest.thread, PinPosition(board, biggest, 1)};
}

std::optional<ComputerMove> ApplyComputerMove(Board& board) {
  const std::optional<ComputerMove> move = FindComputerMove(board);
  if (!move) return std::nullopt;
  const Bracket b = board.FindBracket(move->thread, move->position);
  board.InsertCutPoint(move->thread, b.loIndex, move->position);
  return move;
}
