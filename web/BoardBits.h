// BoardBits.h — the board as one line of text for comparing two front ends: playing, turn, then
// each thread's cut points as the hex bits of their doubles, threads separated by "|".
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "board/Board.h"

inline std::string BoardBits(const Board& b) {
  std::string text = std::to_string(b.Playing ? 1 : 0) + " " + std::to_string(b.Turn);
  char buffer[24];
  for (int i = 0; i < b.ThreadCount; ++i) {
    text += "|";
    for (const double p : b.CutPoints[i]) {
      std::uint64_t bits;
      std::memcpy(&bits, &p, sizeof bits);
      std::snprintf(buffer, sizeof buffer, "%016llx ", static_cast<unsigned long long>(bits));
      text += buffer;
    }
  }
  return text;
}
