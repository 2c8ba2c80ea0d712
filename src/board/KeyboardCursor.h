// KeyboardCursor.h — playing from the keyboard: the places on a thread where a press can cut,
// each with a pixel whose press cuts exactly there, and a cursor that moves between them.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "board/Board.h"

// One place a press can cut a thread.
struct CursorStop {
  double position = 0;       // the point a press at (x, y) inserts, bit for bit
  std::int32_t loIndex = 0;  // the piece it splits: the index of the point just below it
  int x = 0, y = 0;          // a pixel whose press cuts there
};

// Every place a press anywhere on the thread's row can cut, in ascending order of position, each
// once. Found by trying every pixel of the row, so a position that no whole pixel reaches (a snap
// interval whose part inside the piece's middle holds no pixel) is not among them. The pixel kept
// for a place is the one nearest to the place itself (the leftmost of two as near).
std::vector<CursorStop> ReachableCuts(const Board& board, int thread);

enum class CursorMove {
  PreviousThread,  // Up
  NextThread,      // Down
  Left,            // the next place to the left
  Right,           // the next place to the right
  ThreadStart,     // Home: the leftmost place of the thread
  ThreadEnd,       // End: the rightmost place
  PreviousPiece,   // PageUp: the leftmost place of the nearest piece to the left that has one
  NextPiece,       // PageDown: the leftmost place of the nearest piece to the right that has one
};

// A thread and a place on it. The cursor remembers how far along the threads it was put by the
// last move along a thread (Left, Right, Home, End, a page key); moving to another thread or a
// change of the board puts it on the place nearest to that. On a thread with no place to cut it
// keeps its thread and has no place.
class KeyboardCursor {
 public:
  // After the board changed: the same thread (the last one if it is gone), and the place
  // nearest to where the cursor was put (the left one of two as near).
  void Follow(const Board& board);
  // Returns true when the cursor moved. Moves stop at the first and last thread and at the
  // thread's first and last place.
  bool Move(const Board& board, CursorMove move);

  int thread() const { return thread_; }
  const std::optional<CursorStop>& stop() const { return stop_; }

 private:
  void Land(const std::vector<CursorStop>& stops);

  int thread_ = 0;
  double along_ = 0;  // where along the threads the cursor was put, in length units
  std::optional<CursorStop> stop_;
};
