// Configure.h — SET: read the thread count and lengths, check them, rebuild the threads.
#pragma once

#include <functional>
#include <string>

#include "board/Board.h"

// The text of edit box Edit<number>: 1 holds the thread count, 2 to 8 the lengths.
using EditTextReader = std::function<std::string(int number)>;

struct ConfigureOutcome {
  bool accepted = false;
  std::string message;  // shown to the user when not accepted
};

// A longest length whose scale would exceed this many pixels per unit is refused: every pixel
// coordinate the board draws must stay inside 32-bit integers.
inline constexpr std::int32_t kMaxUnitPixels = 2'000'000'000;

// Reads and checks everything first and changes the board only when all is valid: a rejected
// SET leaves the board exactly as it was. On success every thread 0..count-1 is rebuilt as
// [0, L] and the geometry is recomputed; Playing, Turn and drawing are the caller's.
// Throws EConvertError when a text is not a number (the board is then untouched too).
ConfigureOutcome Configure(Board& board, const EditTextReader& editText);
