// The keyboard cursor: the places it visits are exactly the places a press can cut, each with a
// pixel whose press cuts exactly there; and its moves.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <map>
#include <random>

#include "board/KeyboardCursor.h"
#include "board/PlayerCut.h"
#include "runtime/BitCast.h"
#include "support/TestBoards.h"

namespace {

std::uint64_t Bits(double v) { return BitCast<std::uint64_t>(v); }

// Every cut a press on thread i's band can make, by the bits of its position, from presses at
// every x of the window and along the whole height of the band, each on a fresh copy.
std::map<std::uint64_t, std::int32_t> CutsOfAllPresses(const Board& board, int i) {
  std::map<std::uint64_t, std::int32_t> cuts;
  const int y = board.RowY(i);
  const int half = board.RowSpacing / 2;
  for (int dy : {-half + 1, -1, 0, 1, half - 1}) {
    for (int x = -3; x < 903; ++x) {
      Board copy = board;
      const std::optional<PlayerCut> cut = ApplyPlayerCut(copy, x, y + dy);
      if (cut && cut->thread == i) cuts[Bits(cut->position)] = cut->loIndex;
    }
  }
  return cuts;
}

// The stops are those cuts, in ascending order, and each stop's own pixel cuts exactly there.
void ExpectStopsAreThePressesCuts(const Board& board, int i) {
  const std::vector<CursorStop> stops = ReachableCuts(board, i);
  const std::map<std::uint64_t, std::int32_t> cuts = CutsOfAllPresses(board, i);
  ASSERT_EQ(stops.size(), cuts.size()) << "thread " << i;
  for (std::size_t k = 0; k < stops.size(); ++k) {
    const CursorStop& s = stops[k];
    if (k > 0) {
      EXPECT_LT(stops[k - 1].position, s.position);
    }
    const auto found = cuts.find(Bits(s.position));
    ASSERT_NE(found, cuts.end()) << "thread " << i << " stop " << s.position;
    EXPECT_EQ(found->second, s.loIndex);
    Board copy = board;
    const std::optional<PlayerCut> cut = ApplyPlayerCut(copy, s.x, s.y);
    ASSERT_TRUE(cut) << s.x << "," << s.y;
    EXPECT_EQ(cut->thread, i);
    EXPECT_EQ(Bits(cut->position), Bits(s.position));
    EXPECT_EQ(Bits(copy.CutPoints[i][s.loIndex + 1]), Bits(s.position));
  }
}

// The places as first defined: a press tried at every pixel of the row, the stops merged in order
// of first appearance and sorted, each keeping the pixel nearest to it (the leftmost of equals).
std::vector<CursorStop> ReachableCutsByProbing(const Board& board, int thread) {
  std::vector<CursorStop> stops;
  if (thread < 0 || thread >= board.ThreadCount) return stops;
  const int y = board.RowY(thread);
  std::vector<Extended> nearest;
  for (int x = 0; x < 900; ++x) {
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

// The sweep gives exactly the probing's stops: positions bit for bit, pieces and pixels.
void ExpectSameAsProbing(const Board& board, int i) {
  const std::vector<CursorStop> swept = ReachableCuts(board, i);
  const std::vector<CursorStop> probed = ReachableCutsByProbing(board, i);
  ASSERT_EQ(swept.size(), probed.size()) << "thread " << i;
  for (std::size_t k = 0; k < swept.size(); ++k) {
    EXPECT_EQ(Bits(swept[k].position), Bits(probed[k].position)) << "thread " << i << " stop " << k;
    EXPECT_EQ(swept[k].loIndex, probed[k].loIndex) << "thread " << i << " stop " << k;
    EXPECT_EQ(swept[k].x, probed[k].x) << "thread " << i << " stop " << k;
    EXPECT_EQ(swept[k].y, probed[k].y) << "thread " << i << " stop " << k;
  }
}

}  // namespace

TEST(KeyboardCursor, PlacesOfAnUncutThread) {
  // 7.5 units at 54 pixels a unit: 28 steps of 7.5 / 28; the grid positions 4 to 24 lie in the
  // middle part, and the end rule adds 1 and 6.5.
  const Board b = DefaultBoard();
  const std::vector<CursorStop> stops = ReachableCuts(b, 0);
  ASSERT_EQ(stops.size(), 23u);
  EXPECT_EQ(stops.front().position, 1);
  EXPECT_EQ(stops.back().position, 6.5);
  const double w = 7.5 / 28;
  for (int k = 4; k <= 24; ++k)
    EXPECT_EQ(stops[k - 3].position, static_cast<double>(k * static_cast<Extended>(w))) << k;
  for (const CursorStop& s : stops) {
    EXPECT_EQ(s.y, 142);
    EXPECT_EQ(s.loIndex, 0);
  }
  // The pixel kept is the one nearest the place that cuts there. 1 and 6.5 lie on the pixels 84
  // and 381, but a press there is in the middle part and snaps to the grid; the end rule's
  // nearest pixels are 83 and 382.
  EXPECT_EQ(stops.front().x, 83);
  EXPECT_EQ(stops.back().x, 382);
  ExpectStopsAreThePressesCuts(b, 0);
}

TEST(KeyboardCursor, ASnapCanLeaveThePlaceCloserThanAUnitToTheEnd) {
  // The piece 1..4.5: a press at q = 2 snaps to 1.875, which the end rule's 2 does not hide.
  Board b = DefaultBoard();
  ASSERT_TRUE(ApplyPlayerCut(b, 40, 213));
  const std::vector<CursorStop> stops = ReachableCuts(b, 1);
  bool found = false;
  for (const CursorStop& s : stops) found = found || s.position == 1.875;
  EXPECT_TRUE(found);
  ExpectStopsAreThePressesCuts(b, 1);
}

TEST(KeyboardCursor, PlacesOfManyBoardsAreExactlyThePressesCuts) {
  std::mt19937 random(15);
  for (int round = 0; round < 60; ++round) {
    const int count = 1 + static_cast<int>(random() % 7);
    std::vector<double> lengths;
    for (int i = 0; i < count; ++i)
      lengths.push_back(static_cast<double>(2 + random() % 9800) / 100);  // 0.02 .. 100
    if (round % 3 == 0) lengths[0] = 100;  // 7 pixels a unit, the smallest scale
    Board b = ConfiguredBoard(TextsForLengths(lengths));
    b.Playing = true;
    const int presses = static_cast<int>(random() % 12);
    for (int p = 0; p < presses; ++p) {
      const int i = static_cast<int>(random() % count);
      ApplyPlayerCut(b, b.OriginX + static_cast<int>(random() % 760), b.RowY(i));
    }
    for (int i = 0; i < count; ++i) ExpectStopsAreThePressesCuts(b, i);
    if (HasFailure()) return;
  }
}

TEST(KeyboardCursor, APlaceNoWholePixelReachesIsNoStop) {
  // At 7 pixels a unit the piece 72.097..74.1 (2.0027 long) keeps a middle part of 0.0027 units
  // for the snap grid, and no pixel falls in it: its grid position 4 (73.0986) is cut by no
  // press, so the cursor skips it too. The end rule's two places remain.
  Board b = ConfiguredBoard(TextsForLengths({97.9, 74.1}));
  ASSERT_EQ(b.UnitPixels, 7);
  b.CutPoints[1] = {0, 57.327364864864855, 72.097297297297288, 74.1};
  const double lo = 72.097297297297288, hi = 74.1;
  const double w = static_cast<double>((static_cast<Extended>(hi) - lo) / 8);
  const double middle = static_cast<double>(lo + 4 * static_cast<Extended>(w));
  EXPECT_GE(middle, static_cast<double>(lo + Extended(1)));
  EXPECT_LE(middle, static_cast<double>(hi - Extended(1)));
  std::vector<double> inPiece;
  for (const CursorStop& s : ReachableCuts(b, 1))
    if (s.loIndex == 2) inPiece.push_back(s.position);
  EXPECT_EQ(inPiece, (std::vector<double>{static_cast<double>(lo + Extended(1)),
                                          static_cast<double>(hi - Extended(1))}));
  EXPECT_EQ(CutsOfAllPresses(b, 1).count(Bits(middle)), 0u);
  ExpectStopsAreThePressesCuts(b, 1);
}

TEST(KeyboardCursor, NoPlacesOnAFinishedThreadOrBeforeSet) {
  EXPECT_TRUE(ReachableCuts(Board{}, 0).empty());
  EXPECT_TRUE(ReachableCuts(DefaultBoard(), 5).empty());
  EXPECT_TRUE(ReachableCuts(DefaultBoard(), -1).empty());
  // 3.5 cut at 1.75: two pieces shorter than 2.
  const Board done = BoardWithCuts({3.5}, {{0, 1.75}});
  EXPECT_TRUE(ReachableCuts(done, 0).empty());
  KeyboardCursor cursor;
  cursor.Follow(done);
  EXPECT_FALSE(cursor.stop());
  for (CursorMove m : {CursorMove::Left, CursorMove::Right, CursorMove::ThreadStart,
                       CursorMove::ThreadEnd, CursorMove::PreviousPiece, CursorMove::NextPiece,
                       CursorMove::PreviousThread, CursorMove::NextThread})
    EXPECT_FALSE(cursor.Move(done, m));
}

TEST(KeyboardCursor, MovesStopAtTheFirstAndLastThreadAndAtTheEnds) {
  const Board b = DefaultBoard();
  KeyboardCursor cursor;
  cursor.Follow(b);
  EXPECT_EQ(cursor.thread(), 0);
  ASSERT_TRUE(cursor.stop());
  EXPECT_EQ(cursor.stop()->position, 1);  // the place nearest the thread's start
  EXPECT_FALSE(cursor.Move(b, CursorMove::PreviousThread));
  EXPECT_FALSE(cursor.Move(b, CursorMove::Left));
  EXPECT_FALSE(cursor.Move(b, CursorMove::ThreadStart));
  EXPECT_TRUE(cursor.Move(b, CursorMove::Right));
  EXPECT_EQ(cursor.stop()->position, ReachableCuts(b, 0)[1].position);
  EXPECT_TRUE(cursor.Move(b, CursorMove::ThreadEnd));
  EXPECT_EQ(cursor.stop()->position, 6.5);
  EXPECT_FALSE(cursor.Move(b, CursorMove::Right));
  EXPECT_FALSE(cursor.Move(b, CursorMove::ThreadEnd));
  EXPECT_FALSE(cursor.Move(b, CursorMove::NextPiece));  // one piece only
  EXPECT_FALSE(cursor.Move(b, CursorMove::PreviousPiece));
  for (int k = 1; k < 5; ++k) EXPECT_TRUE(cursor.Move(b, CursorMove::NextThread)) << k;
  EXPECT_EQ(cursor.thread(), 4);
  EXPECT_FALSE(cursor.Move(b, CursorMove::NextThread));
  EXPECT_EQ(cursor.thread(), 4);
  // Up and down keep the cursor near the length from the left end where Left, Right, Home, End
  // or a page key last put it, across shorter threads: 6.5 on 13.5.
  const std::vector<CursorStop> last = ReachableCuts(b, 4);
  EXPECT_NEAR(cursor.stop()->position, 6.5, 13.5 / 52 / 2 + 1e-9);
  EXPECT_EQ(cursor.stop()->y, 426);
  const auto at = std::find_if(last.begin(), last.end(), [&](const CursorStop& s) {
    return s.position == cursor.stop()->position;
  });
  EXPECT_NE(at, last.end());
}

TEST(KeyboardCursor, PageKeysJumpBetweenPieces) {
  // 13.5 cut at 1 and near 7: the pieces 0..1 (no place to cut), 1..7 and 7..13.5.
  Board b = DefaultBoard();
  ASSERT_TRUE(ApplyPlayerCut(b, 57, 426));   // q = 0.5: the end rule cuts at 1
  ASSERT_TRUE(ApplyPlayerCut(b, 408, 426));  // q = 7: the grid of the piece 1..13.5
  const std::vector<double>& p = b.CutPoints[4];
  ASSERT_EQ(p.size(), 4u);
  KeyboardCursor cursor;
  cursor.Follow(b);
  for (int k = 0; k < 4; ++k) cursor.Move(b, CursorMove::NextThread);
  ASSERT_EQ(cursor.thread(), 4);
  EXPECT_FALSE(cursor.Move(b, CursorMove::ThreadStart));  // Down kept it nearest to 0
  const std::int32_t first = cursor.stop()->loIndex;
  EXPECT_TRUE(cursor.Move(b, CursorMove::Right));
  EXPECT_TRUE(cursor.Move(b, CursorMove::NextPiece));
  EXPECT_EQ(first, 1);
  EXPECT_EQ(cursor.stop()->loIndex, 2);
  const std::vector<CursorStop> stops = ReachableCuts(b, 4);
  const auto firstOfNext =
      std::find_if(stops.begin(), stops.end(), [](const CursorStop& s) { return s.loIndex == 2; });
  EXPECT_EQ(cursor.stop()->position, firstOfNext->position);  // its leftmost place
  EXPECT_GT(cursor.stop()->position, p[2]);
  EXPECT_FALSE(cursor.Move(b, CursorMove::NextPiece));
  EXPECT_TRUE(cursor.Move(b, CursorMove::Right));
  EXPECT_TRUE(cursor.Move(b, CursorMove::PreviousPiece));
  EXPECT_EQ(cursor.stop()->loIndex, first);
  EXPECT_EQ(cursor.stop()->position, ReachableCuts(b, 4).front().position);
  EXPECT_FALSE(cursor.Move(b, CursorMove::PreviousPiece));
}

TEST(KeyboardCursor, AfterACutTheCursorStaysOnItsThreadAtTheNearestPlace) {
  Board b = DefaultBoard();
  KeyboardCursor cursor;
  cursor.Follow(b);
  for (int k = 0; k < 3; ++k) cursor.Move(b, CursorMove::NextThread);
  for (int k = 0; k < 12; ++k) cursor.Move(b, CursorMove::Right);
  const CursorStop before = *cursor.stop();
  ASSERT_TRUE(ApplyPlayerCut(b, before.x, before.y));
  cursor.Follow(b);
  EXPECT_EQ(cursor.thread(), 3);
  ASSERT_TRUE(cursor.stop());
  EXPECT_NE(cursor.stop()->position, before.position);  // that place is a cut point now
  Extended nearest = 1e9;
  for (const CursorStop& s : ReachableCuts(b, 3))
    nearest = std::min(nearest, Abs(static_cast<Extended>(s.position) - before.position));
  EXPECT_EQ(Abs(static_cast<Extended>(cursor.stop()->position) - before.position), nearest);

  // A SET with fewer threads leaves the cursor on the last one.
  const Board two = ConfiguredBoard(TextsForLengths({5, 6}));
  cursor.Follow(two);
  EXPECT_EQ(cursor.thread(), 1);
  ASSERT_TRUE(cursor.stop());
}

TEST(KeyboardCursor, TheSweepFindsWhatProbingEveryPixelFinds) {
  // Random boards at every scale, cut by presses and by positions no press makes (as the
  // computer's cuts are), the end rule's places merged with grid places (whole-unit pieces), a
  // piece with a middle no pixel reaches, the fully cut and the every-other-unit board.
  std::mt19937 random(20);
  std::vector<Board> boards;
  for (int round = 0; round < 120; ++round) {
    const int count = 1 + static_cast<int>(random() % 7);
    std::vector<double> lengths;
    for (int i = 0; i < count; ++i)
      lengths.push_back(round % 4 == 1 ? static_cast<double>(2 + random() % 99)
                                       : static_cast<double>(2 + random() % 9800) / 100);
    if (round % 3 == 0) lengths[0] = 100;
    Board b = ConfiguredBoard(TextsForLengths(lengths));
    const int cuts = static_cast<int>(random() % 40);
    for (int c = 0; c < cuts; ++c) {
      const int i = static_cast<int>(random() % count);
      if (c % 2 == 0) {
        ApplyPlayerCut(b, b.OriginX + static_cast<int>(random() % 760), b.RowY(i));
      } else {
        const double at = b.ThreadLength[i] * static_cast<double>(random() % 1000) / 1000;
        const Bracket br = b.FindBracket(i, at);
        if (br.lo < at && at < br.hi) b.InsertCutPoint(i, br.loIndex, at);
      }
    }
    boards.push_back(b);
  }
  Board narrow = ConfiguredBoard(TextsForLengths({97.9, 74.1}));
  narrow.CutPoints[1] = {0, 57.327364864864855, 72.097297297297288, 74.1};
  boards.push_back(narrow);
  const std::vector<double> seven(7, 100);
  Board everyUnit = ConfiguredBoard(TextsForLengths(seven));
  Board everyOther = everyUnit;
  boards.push_back(everyUnit);
  for (int i = 0; i < 7; ++i) {
    everyUnit.CutPoints[i].clear();
    everyOther.CutPoints[i].clear();
    for (int u = 0; u <= 100; ++u) {
      everyUnit.CutPoints[i].push_back(u);
      if (u % 2 == 0) everyOther.CutPoints[i].push_back(u);
    }
  }
  boards.push_back(everyUnit);
  boards.push_back(everyOther);
  for (const Board& b : boards) {
    for (int i = -1; i <= b.ThreadCount; ++i) ExpectSameAsProbing(b, i);
    if (HasFailure()) return;
  }
}

TEST(KeyboardCursor, KeptPlacesFollowTheBoardWithoutAFollow) {
  // The cursor keeps each thread's places, but a move on a board that changed since sees the
  // places of the board as it is.
  Board b = DefaultBoard();
  KeyboardCursor cursor;
  cursor.Prepare(b);
  cursor.Follow(b);
  ASSERT_TRUE(cursor.Move(b, CursorMove::ThreadEnd));
  EXPECT_EQ(cursor.stop()->position, 6.5);
  ASSERT_TRUE(ApplyPlayerCut(b, 340, 142));  // thread 1 cut near its right end
  EXPECT_TRUE(cursor.Move(b, CursorMove::ThreadStart));
  EXPECT_TRUE(cursor.Move(b, CursorMove::ThreadEnd));
  EXPECT_EQ(cursor.stop()->position, ReachableCuts(b, 0).back().position);
  EXPECT_NE(cursor.stop()->position, 6.5);
  // A new geometry (another SET) drops every kept place.
  const Board other = ConfiguredBoard(TextsForLengths({20, 3}));
  cursor.Follow(other);
  EXPECT_TRUE(cursor.Move(other, CursorMove::ThreadEnd));
  EXPECT_EQ(cursor.stop()->position, ReachableCuts(other, 0).back().position);
  EXPECT_EQ(cursor.stop()->position, 19);
  EXPECT_EQ(cursor.stop()->y, other.RowY(0));
}
