// KeyboardCursor.h — playing from the keyboard: the places on a thread where a press can cut,
// each with a pixel whose press cuts exactly there, and a cursor that moves between them.
#pragma once

#include <array>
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
// once: what a press at each pixel of the row would cut, so a position that no whole pixel
// reaches (a snap interval whose part inside the piece's middle holds no pixel) is not among
// them. The pixel kept for a place is the one nearest to the place itself (the leftmost of two as
// near). Presses elsewhere on the row's band land on the same positions and cut the same.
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
//
// The places of each thread are kept from one call to the next and found again only for a thread
// whose points or whose geometry changed, so a move costs a search among the places, not a sweep
// of the row.
class KeyboardCursor {
 public:
  // After the board changed: the same thread (the last one if it is gone), and the place
  // nearest to where the cursor was put (the left one of two as near).
  void Follow(const Board& board);
  // Returns true when the cursor moved. Moves stop at the first and last thread and at the
  // thread's first and last place.
  bool Move(const Board& board, CursorMove move);
  // Finds now the places of every thread that changed, so that no later move has to.
  void Prepare(const Board& board);

  int thread() const { return thread_; }
  const std::optional<CursorStop>& stop() const { return stop_; }

 private:
  // What the places of a thread were found from, and the places.
  struct Places {
    bool known = false;
    std::vector<double> points;
    std::vector<CursorStop> stops;
  };

  const std::vector<CursorStop>& Stops(const Board& board, int thread);
  void Land(const std::vector<CursorStop>& stops);

  int thread_ = 0;
  double along_ = 0;  // where along the threads the cursor was put, in length units
  std::optional<CursorStop> stop_;

  // The geometry the places were found for, and each pixel column's position in it.
  std::array<std::int32_t, 5> geometry_{};
  std::vector<double> columns_;
  std::array<Places, kMaxThreads> places_;
};
