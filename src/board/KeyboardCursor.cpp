// KeyboardCursor.cpp — the places a press can cut, swept along a thread's row, and the cursor's
// moves between them.
#include "board/KeyboardCursor.h"

#include <algorithm>
#include <cassert>

#include "board/Geometry.h"
#include "board/PlayerCut.h"

namespace {

// The position of every pixel column of the client area, as a press reads it.
std::vector<double> ColumnPositions(const Board& board) {
  std::vector<double> columns(kClientWidth);
  for (int x = 0; x < kClientWidth; ++x) columns[x] = board.PositionAt(x);
  return columns;
}

// What a press at one pixel of the row cuts.
struct Hit {
  double position;
  std::int32_t loIndex;
  int x;
};

// What FindPlayerCut does for each pixel of the row, in one pass from left to right: the
// positions of the columns only grow, so the piece under a pixel, and the snap interval within
// it, only move right, and each is looked up once instead of being searched for every pixel.
// Bit for bit the same comparisons as FindPlayerCut, on the same values. The point list must be
// strictly ascending, as a board's always is.
std::vector<Hit> SweepRow(const Board& board, int thread, const std::vector<double>& columns) {
  const std::vector<double>& p = board.CutPoints[thread];
  const std::size_t last = p.size() - 1;
  std::vector<Hit> hits;
  std::size_t j = 0;  // the piece p[j] .. p[j + 1] that FindBracket gives for the pixel
  std::optional<PieceRule> rule;
  std::size_t ruleOf = last;
  std::int32_t k = 0;  // the first snap interval whose upper bound the pixel does not pass
  Extended upper;
  std::int32_t gridOf = -1;  // the grid position last computed, and its value
  double grid = 0;
  for (int x = 0; x < kClientWidth; ++x) {
    const double q = columns[x];
    // Left of the thread's start, or right of its end, FindBracket gives an empty piece.
    if (q < p.front()) continue;
    if (q > p.back()) break;
    while (j + 1 < last && p[j + 1] < q) ++j;
    if (j + 1 < last && q == p[j + 1]) continue;  // exactly on an interior point: not a move
    if (ruleOf != j) {
      rule.emplace(p[j], p[j + 1]);
      ruleOf = j;
      k = 0;
      upper = rule->UpperBound(0);
      gridOf = -1;
    }
    double position;
    if (rule->InMiddle(q)) {
      // The first k with q <= UpperBound(k); q is then above LowerBound(k) = UpperBound(k - 1).
      while (k < rule->Steps() && !(q <= upper)) upper = rule->UpperBound(++k);
      if (k == rule->Steps() || (k == 0 && !(rule->LowerBound(0) < q))) continue;
      if (gridOf != k) {
        grid = rule->GridPosition(k);
        gridOf = k;
      }
      position = grid;
    } else if (rule->Live()) {
      position = rule->EndPosition(q);
    } else {
      continue;
    }
    hits.push_back({position, static_cast<std::int32_t>(j), x});
  }
  return hits;
}

std::vector<CursorStop> StopsOfRow(const Board& board, int thread,
                                   const std::vector<double>& columns) {
  std::vector<CursorStop> stops;
  if (thread < 0 || thread >= board.ThreadCount) return stops;
  const int y = board.RowY(thread);
  if (RowBand(board, y) != thread) return stops;
  const std::vector<double>& p = board.CutPoints[thread];
  if (p.size() < 2) return stops;
  // A board's points are always strictly ascending (SET and every cut keep them so).
  assert(std::adjacent_find(p.begin(), p.end(), [](double a, double b) { return !(a < b); }) ==
         p.end());
  std::vector<Hit> hits = SweepRow(board, thread, columns);
  // One stop per position, at the pixel nearest to the position's own x (the leftmost of two as
  // near: the sort keeps the pixels of a position in their order).
  std::stable_sort(hits.begin(), hits.end(),
                   [](const Hit& a, const Hit& b) { return a.position < b.position; });
  for (std::size_t first = 0; first < hits.size();) {
    const Extended at = board.PixelX(hits[first].position);
    std::size_t best = first;
    Extended nearest = Abs(hits[first].x - at);
    std::size_t next = first + 1;
    for (; next < hits.size() && hits[next].position == hits[first].position; ++next) {
      const Extended distance = Abs(hits[next].x - at);
      if (distance < nearest) {
        best = next;
        nearest = distance;
      }
    }
    stops.push_back({hits[first].position, hits[first].loIndex, hits[best].x, y});
    first = next;
  }
  return stops;
}

// The stop nearest to a position along the thread; the left one of two as near. The stops are in
// ascending order, so their distances fall up to the position and rise after it.
std::size_t NearestStop(const std::vector<CursorStop>& stops, double along) {
  const auto distance = [&](std::size_t k) {
    return Abs(static_cast<Extended>(stops[k].position) - along);
  };
  const std::size_t above =
      std::lower_bound(stops.begin(), stops.end(), along,
                       [](const CursorStop& s, double a) { return s.position < a; }) -
      stops.begin();
  std::size_t best = above;
  if (above == stops.size() || (above > 0 && distance(above - 1) <= distance(above)))
    best = above - 1;
  while (best > 0 && distance(best - 1) == distance(best)) --best;
  return best;
}

}  // namespace

std::vector<CursorStop> ReachableCuts(const Board& board, int thread) {
  return StopsOfRow(board, thread, ColumnPositions(board));
}

const std::vector<CursorStop>& KeyboardCursor::Stops(const Board& board, int thread) {
  static const std::vector<CursorStop> kNone;
  if (thread < 0 || thread >= kMaxThreads) return kNone;
  const std::array<std::int32_t, 5> geometry = {board.ThreadCount, board.OriginX, board.OriginY,
                                                board.RowSpacing, board.UnitPixels};
  if (columns_.empty() || geometry != geometry_) {
    geometry_ = geometry;
    columns_ = ColumnPositions(board);
    for (Places& places : places_) places.known = false;
  }
  Places& places = places_[thread];
  if (!places.known || places.points != board.CutPoints[thread]) {
    places.points = board.CutPoints[thread];
    places.stops = StopsOfRow(board, thread, columns_);
    places.known = true;
  }
  return places.stops;
}

void KeyboardCursor::Prepare(const Board& board) {
  for (int i = 0; i < board.ThreadCount; ++i) Stops(board, i);
}

void KeyboardCursor::Land(const std::vector<CursorStop>& stops) {
  if (stops.empty())
    stop_.reset();
  else
    stop_ = stops[NearestStop(stops, along_)];
}

void KeyboardCursor::Follow(const Board& board) {
  thread_ = std::clamp(thread_, 0, std::max(board.ThreadCount - 1, 0));
  Land(Stops(board, thread_));
}

bool KeyboardCursor::Move(const Board& board, CursorMove move) {
  if (move == CursorMove::PreviousThread || move == CursorMove::NextThread) {
    const int next = thread_ + (move == CursorMove::NextThread ? 1 : -1);
    if (next < 0 || next >= board.ThreadCount) return false;
    thread_ = next;
    Land(Stops(board, thread_));
    return true;
  }

  const std::vector<CursorStop>& stops = Stops(board, thread_);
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
