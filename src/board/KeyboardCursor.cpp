// KeyboardCursor.cpp — the places a press can cut, found pixel by pixel, and the cursor's moves.
#include "board/KeyboardCursor.h"

#include <algorithm>
#include <cmath>

#include "board/Geometry.h"
#include "board/PlayerCut.h"

std::vector<CursorStop> ReachableCuts(const Board& board, int thread) {
  std::vector<CursorStop> stops;
  if (thread < 0 || thread >= board.ThreadCount) return stops;
  const int y = board.RowY(thread);
  std::vector<Extended> nearest;  // each stop's pixel's distance from the stop's own x
  // Every pixel of the client area along the row: presses elsewhere on the row band land on the
  // same q and cut the same.
  for (int x = 0; x < kClientWidth; ++x) {
    const std::optional<PlayerCut> cut = FindPlayerCut(board, x, y);
    if (!cut || cut->thread != thread) continue;
    const Extended distance =
        Abs(x - (board.OriginX + static_cast<Extended>(board.UnitPixels) * cut->position));
    const auto same = std::find_if(stops.begin(), stops.end(), [&](const CursorStop& s) {
      return s.position == cut->position;
    });
    if (same == stops.end()) {
      stops.push_back({cut->position, cut->loIndex, x, y});
      nearest.push_back(distance);
    } else if (distance < nearest[same - stops.begin()]) {
      same->x = x;
      nearest[same - stops.begin()] = distance;
    }
  }
  std::stable_sort(stops.begin(), stops.end(), [](const CursorStop& a, const CursorStop& b) {
    return a.position < b.position;
  });
  return stops;
}

namespace {

// The stop nearest to a position along the thread; the left one of two as near.
std::size_t NearestStop(const std::vector<CursorStop>& stops, double along) {
  std::size_t best = 0;
  for (std::size_t k = 1; k < stops.size(); ++k)
    if (Abs(static_cast<Extended>(stops[k].position) - along) <
        Abs(static_cast<Extended>(stops[best].position) - along))
      best = k;
  return best;
}

}  // namespace

void KeyboardCursor::Land(const std::vector<CursorStop>& stops) {
  if (stops.empty())
    stop_.reset();
  else
    stop_ = stops[NearestStop(stops, along_)];
}

void KeyboardCursor::Follow(const Board& board) {
  thread_ = std::clamp(thread_, 0, std::max(board.ThreadCount - 1, 0));
  Land(ReachableCuts(board, thread_));
}

bool KeyboardCursor::Move(const Board& board, CursorMove move) {
  if (move == CursorMove::PreviousThread || move == CursorMove::NextThread) {
    const int next = thread_ + (move == CursorMove::NextThread ? 1 : -1);
    if (next < 0 || next >= board.ThreadCount) return false;
    thread_ = next;
    Land(ReachableCuts(board, thread_));
    return true;
  }

  const std::vector<CursorStop> stops = ReachableCuts(board, thread_);
  Land(stops);
  if (stops.empty()) return false;
  const std::size_t at = NearestStop(stops, along_);  // the stop the cursor is on
  std::size_t to = at;
  switch (move) {
    case CursorMove::Left:
      if (at > 0) to = at - 1;
      break;
    case CursorMove::Right:
      if (at + 1 < stops.size()) to = at + 1;
      break;
    case CursorMove::ThreadStart:
      to = 0;
      break;
    case CursorMove::ThreadEnd:
      to = stops.size() - 1;
      break;
    case CursorMove::PreviousPiece: {
      std::size_t k = at;
      while (k > 0 && stops[k - 1].loIndex == stops[at].loIndex) --k;
      if (k == 0) break;  // no piece to the left has a place to cut
      const std::int32_t piece = stops[k - 1].loIndex;
      to = k - 1;
      while (to > 0 && stops[to - 1].loIndex == piece) --to;
      break;
    }
    case CursorMove::NextPiece: {
      std::size_t k = at;
      while (k < stops.size() && stops[k].loIndex == stops[at].loIndex) ++k;
      if (k < stops.size()) to = k;
      break;
    }
    case CursorMove::PreviousThread:
    case CursorMove::NextThread:
      break;
  }
  if (to == at) return false;
  stop_ = stops[to];
  along_ = stop_->position;
  return true;
}
