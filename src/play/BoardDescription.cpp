// BoardDescription.cpp — sentences about the board.
#include "play/BoardDescription.h"

#include <vector>

#include "runtime/Decimal.h"
#include "strategy/Nim.h"

namespace {

// "a", "a and b", "a, b and c".
std::string ListOf(const std::vector<std::string>& items) {
  std::string text;
  for (std::size_t k = 0; k < items.size(); ++k) {
    if (k > 0) text += k + 1 == items.size() ? " and " : ", ";
    text += items[k];
  }
  return text;
}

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

std::string StateSentence(const Board& board, Mode mode, int sideToMove) {
  if (!board.Playing) return "Press PLAY to start.";
  if (IsGameOver(board)) return "The game is over: no piece can be cut.";
  const std::string who = Player(mode, sideToMove);
  return who == "You" ? "Your turn." : who + "'s turn.";
}

std::string CursorSentence(const Board& board, const KeyboardCursor& cursor) {
  const int i = cursor.thread();
  const std::string thread = "thread " + std::to_string(i + 1);
  if (!cursor.stop()) return "Cursor at " + thread + ", where nothing can be cut.";
  const CursorStop& at = *cursor.stop();
  const std::vector<double>& p = board.CutPoints[i];
  const Extended position = at.position;
  return "Cursor at " + thread + ", piece " + std::to_string(at.loIndex + 1) + " of " +
         std::to_string(board.PointCount(i) - 1) + ", " + TwoDecimals(position) +
         " units from the left end; a cut here leaves " + TwoDecimals(position - p[at.loIndex]) +
         " and " + TwoDecimals(p[at.loIndex + 1] - position) + ".";
}

std::string ThreadSentence(const Board& board, int i) {
  const int count = board.PointCount(i) - 1;
  std::vector<std::string> lengths, live;
  for (int j = 0; j < count; ++j) {
    lengths.push_back(TwoDecimals(board.PieceLength(i, j)));
    if (IsLive(board.PieceLength(i, j))) live.push_back(std::to_string(j + 1));
  }
  std::string text = "Thread " + std::to_string(i + 1) + ": ";
  if (count == 1)
    return text + "one piece of " + lengths[0] + ", which " + (live.empty() ? "cannot" : "can") +
           " be cut.";
  text += std::to_string(count) + " pieces, " + ListOf(lengths) + "; ";
  if (live.empty()) return text + "none can be cut.";
  if (static_cast<int>(live.size()) == count) return text + "all can be cut.";
  return text + (live.size() == 1 ? "piece " : "pieces ") + ListOf(live) + " can be cut.";
}

}  // namespace

std::string TwoDecimals(Extended value) {
  // As "%.2f" writes it: correctly rounded, "-" for any negative value, "nan" and "inf" spelled.
  const std::string sign = value.IsNegative() ? "-" : "";
  if (IsNaN(value)) return sign + "nan";
  if (IsInf(value)) return sign + "inf";
  std::string digits = ExtendedToFixedDigits(value, 2);
  if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
  return sign + digits.substr(0, digits.size() - 2) + "." + digits.substr(digits.size() - 2);
}

std::string CutAnnouncement(Mode mode, bool byComputer, int turn, int thread, double position) {
  // A press is always a person's, whatever the mode says of the side that made it.
  const std::string who = byComputer                ? "Computer"
                          : mode != Mode::TwoPeople ? "You"
                          : turn == 0               ? "First player"
                                                    : "Second player";
  return who + " cut thread " + std::to_string(thread + 1) + " at " + TwoDecimals(position);
}

std::string DescribeBoard(const Board& board, Mode mode, int sideToMove,
                          const KeyboardCursor& cursor) {
  if (board.ThreadCount == 0)
    return "No threads yet. Type the number of threads and their lengths, then press SET.";
  std::string text = StateSentence(board, mode, sideToMove) + " " + CursorSentence(board, cursor);
  text +=
      " " + std::to_string(board.ThreadCount) + (board.ThreadCount == 1 ? " thread." : " threads.");
  for (int i = 0; i < board.ThreadCount; ++i) text += " " + ThreadSentence(board, i);
  return text;
}
