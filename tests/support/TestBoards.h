// TestBoards.h — boards for tests: as SET builds them from the edit boxes' texts, or straight
// from point lists.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "board/Configure.h"
#include "strategy/Nim.h"

using EditTexts = std::array<std::string, 8>;  // Edit1 .. Edit8

// What the edit boxes hold at start-up.
inline const EditTexts kDefaultTexts = {"5", "7.5", "4.5", "6.5", "11.5", "13.5", "9.5", "5.5"};

inline EditTextReader ReaderOf(const EditTexts& texts) {
  return [texts](int number) { return texts.at(number - 1); };
}

// A board with its nim table, configured from texts that SET must accept.
inline Board ConfiguredBoard(const EditTexts& texts) {
  Board b;
  b.NimTable = BuildNimTable();
  EXPECT_TRUE(Configure(b, ReaderOf(texts)).accepted) << texts[0] << " " << texts[1];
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
