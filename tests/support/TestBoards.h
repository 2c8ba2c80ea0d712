// TestBoards.h — boards for tests and benchmarks: as SET builds them from the edit boxes' texts,
// as a player's presses cut them, or straight from point lists. No test framework here: a board
// that cannot be built as asked throws, which fails a test and stops a benchmark.
#pragma once

#include <array>
#include <stdexcept>
#include <string>
#include <vector>

#include "board/Configure.h"
#include "board/PlayerCut.h"
#include "play/FormConstants.h"
#include "play/Game.h"
#include "runtime/Conversions.h"
#include "strategy/Nim.h"

// What the edit boxes hold at start-up.
inline const EditTexts kDefaultTexts = [] {
  EditTexts texts;
  for (std::size_t e = 0; e < texts.size(); ++e) texts[e] = kDefaultEditTexts[e];
  return texts;
}();

inline EditTextReader ReaderOf(const EditTexts& texts) {
  return [texts](int number) { return texts.at(number - 1); };
}

// A board with its nim table, configured from texts that SET must accept.
inline Board ConfiguredBoard(const EditTexts& texts) {
  Board b;
  b.NimTable = BuildNimTable();
  const ConfigureOutcome outcome = Configure(b, ReaderOf(texts));
  if (!outcome.accepted)
    throw std::invalid_argument("SET refused '" + texts[0] + "', '" + texts[1] +
                                "'...: " + outcome.message);
  return b;
}

// Five threads of 7.5, 4.5, 6.5, 11.5 and 13.5 at y 142, 213, 284, 355, 426; 54 pixels a unit.
inline Board DefaultBoard() { return ConfiguredBoard(kDefaultTexts); }

// A board with its nim table whose threads hold exactly these point lists.
inline Board BoardWithThreads(const std::vector<std::vector<double>>& lists) {
  Board b;
  b.NimTable = BuildNimTable();
  b.ThreadCount = static_cast<int>(lists.size());
  for (std::size_t i = 0; i < lists.size(); ++i) {
    b.ThreadLength[i] = lists[i].back();
    b.CutPoints[i] = lists[i];
  }
  return b;
}

// The texts of a SET of these lengths (at most seven); the boxes past them hold "1".
inline EditTexts TextsForLengths(const std::vector<double>& lengths) {
  EditTexts texts;
  texts.fill("1");
  texts[0] = IntToStr(static_cast<std::int64_t>(lengths.size()));
  for (std::size_t i = 0; i < lengths.size() && i + 1 < texts.size(); ++i)
    texts[i + 1] = FloatToStr(lengths[i]);
  return texts;
}

// A cut a player makes: the thread and the position on it in length units.
struct Cut {
  int thread;
  double position;
};

// The pixel a player presses to cut a thread at a position. A position on the quarter-unit snap
// grid and on a whole pixel is cut exactly there.
inline int PressX(const Board& board, double position) {
  return board.OriginX + Trunc(static_cast<Extended>(position) * board.UnitPixels);
}
inline int PressY(const Board& board, int thread) { return board.RowY(thread); }

// SET with these lengths, then every cut pressed in order during a game.
inline Board BoardWithCuts(const std::vector<double>& lengths, const std::vector<Cut>& cuts) {
  Board board = ConfiguredBoard(TextsForLengths(lengths));
  board.Playing = true;
  for (const Cut& cut : cuts)
    if (!ApplyPlayerCut(board, PressX(board, cut.position), PressY(board, cut.thread)))
      throw std::invalid_argument("a press made no cut");
  return board;
}
