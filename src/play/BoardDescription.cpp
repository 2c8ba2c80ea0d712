// BoardDescription.cpp — sentences about the board.
#include "play/BoardDescription.h"

#include <vector>

#include "runtime/Decimal.h"
#include "strategy/Nim.h"

namespace {

// As "%.*f" writes it: correctly rounded, "-" for any negative value, "nan" and "inf" spelled.
std::string Fixed(Extended value, int decimals, const std::string& separator) {
  // The sign is taken here and put in front of every result, so the digits below are handled as a
  // magnitude. A small negative value keeps its minus after rounding: -0.001 at two decimals gives
  // "-0.00".
  const std::string sign = value.IsNegative() ? "-" : "";
  if (IsNaN(value)) return sign + "nan";
  if (IsInf(value)) return sign + "inf";
  std::string digits = ExtendedToFixedDigits(value, decimals);
  const std::size_t width = static_cast<std::size_t>(decimals) + 1;
  // The digits come without a point, so they are padded to at least one place before it. At two
  // decimals, "5" becomes "005" and is split into "0" and "05", giving "0.05"; without the padding
  // the substr below would start before the string.
  if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
  return sign + digits.substr(0, digits.size() - decimals) + separator +
         digits.substr(digits.size() - decimals);
}

// "a", "a and b", "a, b and c".
std::string ListOf(const std::vector<std::string>& items) {
  std::string text;
  for (std::size_t k = 0; k < items.size(); ++k) {
    if (k > 0) text += k + 1 == items.size() ? " and " : ", ";
    text += items[k];
  }
  return text;
}

// turn is 0 or 1, the side rather than the person; the mode says which side the user plays.
// TurnSentence compares the result with "You", so that word must stay the same in both.
std::string Player(Mode mode, int turn) {
  switch (mode) {
    case Mode::UserFirst:
      return turn == 0 ? "You" : "The computer";
    case Mode::UserSecond:
      return turn == 0 ? "The computer" : "You";
    case Mode::TwoPeople:
      break;
  }
  return turn == 0 ? "The first player" : "The second player";
}

// The cursor must have followed this board: its thread and loIndex are used as indexes into
// CutPoints unchecked. DescribeBoard returns before this call when there are no threads.
std::string CursorSentence(const Board& board, const KeyboardCursor& cursor) {
  const int i = cursor.thread();
  const std::string thread = "thread " + std::to_string(i + 1);
  if (!cursor.stop()) return "Cursor at " + thread + ", where nothing can be cut.";
  const CursorStop& at = *cursor.stop();
  const std::vector<double>& p = board.CutPoints[i];
  // Each number is rounded on its own, so the spoken parts need not add up to the spoken piece:
  // 5.008 cut in the middle leaves "2.50" and "2.50", though the piece is read as "5.01".
  const Extended position = at.position;
  return "Cursor at " + thread + ", piece " + std::to_string(at.loIndex + 1) + " of " +
         std::to_string(board.PointCount(i) - 1) + ", " + SpokenNumber(position) +
         " units from the left end; a cut here leaves " + SpokenNumber(position - p[at.loIndex]) +
         " and " + SpokenNumber(p[at.loIndex + 1] - position) + ".";
}

std::string ThreadSentence(const Board& board, int i) {
  const int count = board.PointCount(i) - 1;
  std::vector<std::string> lengths, live;
  for (int j = 0; j < count; ++j) {
    lengths.push_back(SpokenNumber(board.PieceLength(i, j)));
    // Tests the exact length, not the rounded text. SpokenNumber keeps the two in agreement near
    // 2.
    if (IsLive(board.PieceLength(i, j))) live.push_back(std::to_string(j + 1));
  }
  std::string text = "Thread " + std::to_string(i + 1) + ": ";
  // A single piece gets its own wording, so "all can be cut" below is said of several pieces. With
  // three pieces of which 2 and 3 are live, the ending is "pieces 2 and 3 can be cut."
  if (count == 1)
    return text + "one piece of " + lengths[0] + ", which " + (live.empty() ? "cannot" : "can") +
           " be cut.";
  text += std::to_string(count) + " pieces, " + ListOf(lengths) + "; ";
  if (live.empty()) return text + "none can be cut.";
  if (static_cast<int>(live.size()) == count) return text + "all can be cut.";
  return text + (live.size() == 1 ? "piece " : "pieces ") + ListOf(live) + " can be cut.";
}

}  // namespace

std::string TurnSentence(const Board& board, Mode mode, int sideToMove) {
  // Playing is tested before the end of the game, the other way round from CutKeyRefusal: a board
  // that is not playing and has no live piece gets "Press PLAY to start." here and "The game is
  // over." there.
  if (!board.Playing) return "Press PLAY to start.";
  if (IsGameOver(board)) return "The game is over: no piece can be cut.";
  const std::string who = Player(mode, sideToMove);
  return who == "You" ? "Your turn." : who + "'s turn.";
}

std::string CursorPlace(const Board& board, const KeyboardCursor& cursor) {
  const std::string thread = "Thread " + std::to_string(cursor.thread() + 1);
  if (!cursor.stop()) return thread + ", nothing to cut.";
  const CursorStop& at = *cursor.stop();
  return thread + ", piece " + std::to_string(at.loIndex + 1) + " of " +
         std::to_string(board.PointCount(cursor.thread()) - 1) + ", at " +
         SpokenNumber(at.position) + ".";
}

// Plain rounding, without SpokenNumber's care near 2: 1.999 gives "2.00".
std::string TwoDecimals(Extended value) { return Fixed(value, 2, "."); }

std::string SpokenNumber(Extended value) {
  // 1.9996 gives "200", then "2000", then "19996", and is spoken as "1.9996". The strict bound
  // matters: 2 itself matches at every number of decimals, so the loop would never end.
  int decimals = 2;
  // Below 2, rounding can reach 2 only as "2.00…0"; one more decimal at a time tells them apart,
  // and a value of the extended format has a finite expansion, so this ends.
  if (value >= 0 && value < 2)
    while (ExtendedToFixedDigits(value, decimals) == "2" + std::string(decimals, '0')) ++decimals;
  return Fixed(value, decimals, ".");
}

// turn is the side that cut: BoardNarration passes 1 - sideToMove. It is read only with two
// people.
std::string CutAnnouncement(Mode mode, bool byComputer, int turn, int thread, double position) {
  // A press is always a person's, whatever the mode says of the side that made it.
  const std::string who = byComputer                ? "Computer"
                          : mode != Mode::TwoPeople ? "You"
                          : turn == 0               ? "First player"
                                                    : "Second player";
  // No full stop at the end, because BoardNarration joins several cuts with ". " and closes the
  // text itself.
  return who + " cut thread " + std::to_string(thread + 1) + " at " + SpokenNumber(position);
}

std::string CutKeyRefusal(const Board& board, const KeyboardCursor& cursor) {
  if (board.ThreadCount == 0) return "No threads yet.";
  if (IsGameOver(board)) return "The game is over.";
  if (!board.Playing) return "Press PLAY to start.";
  // Reached only in a running game with a live piece left on some other thread.
  return "Nothing to cut on thread " + std::to_string(cursor.thread() + 1) + ".";
}

// Call it only after the cursor's Move has returned false for this move; the sentences take the
// failure as given and do not check it.
std::string MoveRefusal(const Board& board, const KeyboardCursor& cursor, CursorMove move) {
  if (board.ThreadCount == 0) return "No threads yet.";
  const std::string thread = "thread " + std::to_string(cursor.thread() + 1);
  switch (move) {
    case CursorMove::PreviousThread:
      return "Already on the first thread.";
    case CursorMove::NextThread:
      return "Already on the last thread.";
    case CursorMove::Left:
    case CursorMove::ThreadStart:
    case CursorMove::PreviousPiece:
      // Without a stop the thread has no first or last place to name, so this is asked before the
      // wording about places.
      if (!cursor.stop()) return "Nothing to cut on " + thread + ".";
      return "Already at the first place of " + thread + ".";
    case CursorMove::Right:
    case CursorMove::ThreadEnd:
    case CursorMove::NextPiece:
      if (!cursor.stop()) return "Nothing to cut on " + thread + ".";
      return "Already at the last place of " + thread + ".";
  }
  return {};
}

std::string BoardSummary(const Board& board, Mode mode, int sideToMove,
                         const KeyboardCursor& cursor) {
  if (board.ThreadCount == 0)
    return "No threads yet. Type the number of threads and their lengths, then press SET.";
  return TurnSentence(board, mode, sideToMove) + " " + CursorPlace(board, cursor);
}

// sideToMove is passed in rather than read from board.Turn, because during an event BoardNarration
// gives the side recorded with the last cut, and Turn may not have caught up.
std::string DescribeBoard(const Board& board, Mode mode, int sideToMove,
                          const KeyboardCursor& cursor) {
  if (board.ThreadCount == 0)
    return "No threads yet. Type the number of threads and their lengths, then press SET.";
  std::string text = TurnSentence(board, mode, sideToMove) + " " + CursorSentence(board, cursor);
  text +=
      " " + std::to_string(board.ThreadCount) + (board.ThreadCount == 1 ? " thread." : " threads.");
  for (int i = 0; i < board.ThreadCount; ++i) text += " " + ThreadSentence(board, i);
  return text;
}
